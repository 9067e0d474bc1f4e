// The device's network interfaces on Linux, read from sysfs.
#pragma once

#include <string>
#include <vector>

#include "game/services.h"

namespace rq {

// Lists every interface under `<sysfs_net>` in interface-index order (unreadable indices last, by
// name). Wireless interfaces (a `wireless` or `phy80211` entry, or DEVTYPE=wlan) are named "wifi",
// cellular ones (a name starting with "wwan", or DEVTYPE=wwan) "mobile", every other keeps its
// kernel name. An interface is active when its operstate is "up", or "unknown" (drivers that do not
// track it, loopback) while it is administratively up with a carrier.
class LinuxNetwork : public Network {
public:
    explicit LinuxNetwork(std::string sysfs_net = "/sys/class/net");
    std::vector<NetInterface> interfaces() override;

private:
    std::string m_root;
};

}  // namespace rq
