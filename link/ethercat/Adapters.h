#pragma once
// The network adapters an EtherCAT master can open: interfaces that are up and not loopback,
// in the kernel's interface order. Device name = interface name; description "<ifname> (<MAC>)".
#include <string>
#include <utility>
#include <vector>

namespace ecat {

constexpr int EC_MAXLEN_ADAPTERNAME = 128;

struct ec_adaptert
{
    char name[EC_MAXLEN_ADAPTERNAME];
    char desc[EC_MAXLEN_ADAPTERNAME];
    ec_adaptert* next;
};

// A linked list of the adapters, null when there are none; free it with ec_free_adapters.
ec_adaptert* ec_find_adapters();
void ec_free_adapters(ec_adaptert* adapters);

// Adapters listed after the real ones, as (name, description): in-process simulated lines whose
// name the transport factory knows (tests and demo runs).
void SetSimulatedAdapters(std::vector<std::pair<std::string, std::string>> adapters);
// False: the host's own interfaces are left out of the list, so a test or a demo run on a
// simulated line never sends frames out of the machine's network cards. True by default.
void SetHostAdaptersListed(bool listed);

} // namespace ecat
