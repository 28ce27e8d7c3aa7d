#pragma once
// Writes Ethernet frames into a classic pcap file (link type 1), for reading with tshark.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace ecat {

class CPcapWriter
{
public:
    CPcapWriter() = default;
    ~CPcapWriter();
    CPcapWriter(const CPcapWriter&) = delete;
    CPcapWriter& operator=(const CPcapWriter&) = delete;

    bool Open(const std::string& path); // truncates; false when the file cannot be made
    void Close();
    bool IsOpen() const;
    void Write(const uint8_t* frame, size_t size);

private:
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
};

} // namespace ecat
