/*
 * Walks the system's interface list until one entry passes counts(); a list that cannot be read
 * gives the answer no.
 */
#include "platform/Connectivity.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/socket.h>

namespace platform {

bool SystemConnectivity::counts(unsigned flags, unsigned short hardwareType) {
    // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational, so both are
    // asked.
    return (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
           hardwareType != ARPHRD_LOOPBACK;
}

bool SystemConnectivity::isConnected() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    // Every interface has a link-layer entry, with or without an address;
    // it carries the hardware type.
    for (const ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
        // An entry may have no address at all, so null is tested before the family.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        connected = counts(entry->ifa_flags, link->sll_hatype);
    }
    freeifaddrs(list);
    return connected;
}

} // namespace platform
