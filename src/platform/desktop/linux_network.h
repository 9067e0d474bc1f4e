// The device's network interfaces on Linux, read from sysfs.
#pragma once

#include <string>
#include <vector>

#include "game/services.h"

namespace rq {

// Lists every interface under `<sysfs_net>` in interface-index order (unreadable indices last, by
// name). Wireless interfaces (a `wireless` or `phy80211` entry, DEVTYPE=wlan, or a name starting
// with "wl" as udev names them) are named "wifi", cellular ones (DEVTYPE=wwan, or a name starting
// with "ww": wwan0, wwp0s20f0u2i12) "mobile", every other keeps its kernel name (wired, bridges,
// tunnels, loopback).
// An interface is active when its operstate is "up", or "unknown" (drivers that do not track it,
// loopback) while it is administratively up with a carrier; an attribute that cannot be read
// counts as absent.
class LinuxNetwork : public Network {
public:
    explicit LinuxNetwork(std::string sysfs_net = "/sys/class/net");
    std::vector<NetInterface> interfaces() override;

private:
    std::string m_root;
};

}  // namespace rq
