/*
 * Answers Modbus requests on a thread of its own for as long as the object lives. The constructor
 * gives libmodbus the pty's master end and starts Serve(); the destructor raises m_quit and joins
 * the thread before it frees the context and the mapping that thread uses. A test checks Ok(),
 * opens Path() as its serial port and shares the register table through Set() and Get(), under the
 * lock Serve() holds while replying.
 */
#pragma once
// libmodbus's RTU slave serving a register table on the master side of a pty: an independent
// Modbus implementation to check our master against.
#include "platform/Pty.h"

#include <modbus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class LibmodbusSlave
{
public:
    // Registers [start, start + count) are mapped; everything else answers exception 2.
    LibmodbusSlave(int slave, int start, int count)
    {
        if (!m_pty.Open())
            return;
        // The device name is never opened: no modbus_connect follows, and the pty's descriptor is
        // put in as the socket instead.
        m_ctx = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
        modbus_set_slave(m_ctx, slave);
        modbus_set_socket(m_ctx, m_pty.MasterFd());
        // With no request coming in, modbus_receive gives up after 50 ms, so Serve() looks at
        // m_quit again and the destructor's join can end.
        modbus_set_indication_timeout(m_ctx, 0, 50000);
        m_map = modbus_mapping_new_start_address(0, 0, 0, 0, static_cast<unsigned>(start),
                                                 static_cast<unsigned>(count), 0, 0);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LibmodbusSlave()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ctx) {
            modbus_set_socket(m_ctx, -1);
            modbus_free(m_ctx);
        }
        if (m_map)
            modbus_mapping_free(m_map);
    }
    bool Ok() const { return m_ctx && m_map; }
    std::string Path() const { return m_pty.SlavePath(); }
    void Set(int reg, uint16_t v)
    {
        std::lock_guard lk(m_lock);
        // The table starts at index 0 whatever its first address: with start 0x0100, register
        // 0x0105 is entry 5.
        m_map->tab_registers[reg - m_map->start_registers] = v;
    }
    uint16_t Get(int reg)
    {
        std::lock_guard lk(m_lock);
        return m_map->tab_registers[reg - m_map->start_registers];
    }

private:
    void Serve()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_quit) {
            int rc = modbus_receive(m_ctx, query);
            if (rc > 0) {
                std::lock_guard lk(m_lock);
                modbus_reply(m_ctx, query, rc, m_map);
            }
        }
    }

    platform::Pty m_pty;
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::mutex m_lock;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};
