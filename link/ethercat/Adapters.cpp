#include "link/ethercat/Adapters.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ecat {

namespace {
std::mutex g_simLock;
std::vector<std::pair<std::string, std::string>> g_simulated;
std::atomic<bool> g_hostListed{true};
} // namespace

void SetHostAdaptersListed(bool listed)
{
    g_hostListed = listed;
}

void SetSimulatedAdapters(std::vector<std::pair<std::string, std::string>> adapters)
{
    std::lock_guard<std::mutex> lock(g_simLock);
    g_simulated = std::move(adapters);
}

ec_adaptert* ec_find_adapters()
{
    struct if_nameindex* names = g_hostListed ? if_nameindex() : nullptr;
    const int fd = names ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;
    ec_adaptert* head = nullptr;
    ec_adaptert** tail = &head;
    for (struct if_nameindex* n = names; n && fd >= 0 && n->if_index != 0; ++n) {
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, n->if_name, IFNAMSIZ - 1);
        if (::ioctl(fd, SIOCGIFFLAGS, &ifr) != 0)
            continue;
        if (!(ifr.ifr_flags & IFF_UP) || (ifr.ifr_flags & IFF_LOOPBACK))
            continue;
        auto* a = new ec_adaptert{};
        std::snprintf(a->name, sizeof a->name, "%s", n->if_name);
        ifreq hw{};
        std::strncpy(hw.ifr_name, n->if_name, IFNAMSIZ - 1);
        if (::ioctl(fd, SIOCGIFHWADDR, &hw) == 0 && hw.ifr_hwaddr.sa_family == ARPHRD_ETHER) {
            const auto* m = reinterpret_cast<const unsigned char*>(hw.ifr_hwaddr.sa_data);
            std::snprintf(a->desc, sizeof a->desc, "%s (%02x:%02x:%02x:%02x:%02x:%02x)", n->if_name, m[0],
                          m[1], m[2], m[3], m[4], m[5]);
        } else {
            std::snprintf(a->desc, sizeof a->desc, "%s", n->if_name);
        }
        *tail = a;
        tail = &a->next;
    }
    if (fd >= 0)
        ::close(fd);
    if (names)
        if_freenameindex(names);
    std::lock_guard<std::mutex> lock(g_simLock);
    for (const auto& [name, desc] : g_simulated) {
        auto* a = new ec_adaptert{};
        std::snprintf(a->name, sizeof a->name, "%s", name.c_str());
        std::snprintf(a->desc, sizeof a->desc, "%s", desc.c_str());
        *tail = a;
        tail = &a->next;
    }
    return head;
}

void ec_free_adapters(ec_adaptert* adapters)
{
    while (adapters) {
        ec_adaptert* next = adapters->next;
        delete adapters;
        adapters = next;
    }
}

} // namespace ecat
