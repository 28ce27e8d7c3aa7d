#include "SerialPorts.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_mutex;
std::vector<std::string> g_extra;

bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

// ttyS* nodes exist for every possible UART; only those with a UART type behind are real.
bool HasUart(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    serial_struct ss{};
    bool real = ::ioctl(fd, TIOCGSERIAL, &ss) == 0 && ss.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isdigit(static_cast<unsigned char>(a[i])) && isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            unsigned long long na = std::strtoull(a.substr(i, ie - i).c_str(), nullptr, 10);
            unsigned long long nb = std::strtoull(b.substr(j, je - j).c_str(), nullptr, 10);
            if (na != nb)
                return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

} // namespace

void SetExtraSerialPorts(std::vector<std::string> paths)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_extra = std::move(paths);
}

std::vector<std::string> EnumerateSerialPorts(const std::vector<std::string>& extra)
{
    std::vector<std::string> ports;
    if (DIR* dir = ::opendir("/dev")) {
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            std::string path = "/dev/" + name;
            if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) {
                ports.push_back(path);
            } else if (name.rfind("ttyS", 0) == 0 && name.size() > 4 && HasUart(path)) {
                ports.push_back(path);
            }
        }
        ::closedir(dir);
    }
    std::vector<std::string> wanted = extra;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        wanted.insert(wanted.end(), g_extra.begin(), g_extra.end());
    }
    if (const char* env = std::getenv("KV_EXTRA_PORTS")) {
        std::string s = env;
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(':', start);
            if (end == std::string::npos)
                end = s.size();
            if (end > start)
                wanted.push_back(s.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const auto& p : wanted)
        if (!p.empty() && Exists(p))
            ports.push_back(p);
    std::sort(ports.begin(), ports.end(), NaturalLess);
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace platform
