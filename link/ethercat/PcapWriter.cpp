#include "link/ethercat/PcapWriter.h"

#include <ctime>

namespace ecat {

namespace {
void Put32(std::FILE* f, uint32_t v)
{
    std::fwrite(&v, 4, 1, f);
} // host order, as the magic says
void Put16(std::FILE* f, uint16_t v)
{
    std::fwrite(&v, 2, 1, f);
}
} // namespace

CPcapWriter::~CPcapWriter()
{
    Close();
}

bool CPcapWriter::Open(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    Put32(m_file, 0xA1B2C3D4);
    Put16(m_file, 2);
    Put16(m_file, 4);
    Put32(m_file, 0); // time zone
    Put32(m_file, 0); // accuracy
    Put32(m_file, 65535);
    Put32(m_file, 1); // Ethernet
    std::fflush(m_file);
    return true;
}

void CPcapWriter::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool CPcapWriter::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file != nullptr;
}

void CPcapWriter::Write(const uint8_t* frame, size_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file)
        return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    Put32(m_file, uint32_t(ts.tv_sec));
    Put32(m_file, uint32_t(ts.tv_nsec / 1000));
    Put32(m_file, uint32_t(size));
    Put32(m_file, uint32_t(size));
    std::fwrite(frame, 1, size, m_file);
    std::fflush(m_file);
}

} // namespace ecat
