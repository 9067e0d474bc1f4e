// Network interfaces from sysfs: names mapped to "wifi" / "mobile" / kernel name, in index order.
#include "platform/desktop/linux_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter_test_util.h"

namespace rq {
namespace {

using testing::spit;
using testing::TempDir;
namespace fs = std::filesystem;

struct FakeInterface {
    std::string name;
    std::string ifindex;
    std::string operstate;
    std::string flags;
    std::string carrier;
    std::string uevent;
    bool wireless_dir = false;
    bool phy_link = false;
};

// Builds the interface as the kernel shows it: a folder elsewhere, linked from the net folder.
void add(const TempDir& dir, const FakeInterface& f) {
    const std::string device = dir / ("devices/" + f.name);
    fs::create_directories(device);
    if (!f.ifindex.empty()) spit(device + "/ifindex", f.ifindex + "\n");
    spit(device + "/operstate", f.operstate + "\n");
    spit(device + "/flags", f.flags + "\n");
    if (!f.carrier.empty()) spit(device + "/carrier", f.carrier + "\n");
    spit(device + "/uevent", "INTERFACE=" + f.name + "\n" + f.uevent);
    if (f.wireless_dir) fs::create_directory(device + "/wireless");
    if (f.phy_link) {
        fs::create_directories(dir / "phy/phy0");
        fs::create_directory_symlink(dir / "phy/phy0", device + "/phy80211");
    }
    fs::create_directory_symlink(device, dir / ("net/" + f.name));
}

TEST(LinuxNetwork, MapsWirelessAndCellularNamesAndKeepsIndexOrder) {
    TempDir dir;
    fs::create_directories(dir / "net");
    const FakeInterface tree[] = {
        // name      ifindex operstate         flags     carrier uevent           wireless/ phy80211
        {"wwan0", "5", "up", "0x1003", "1", "", false, false},
        {"eth0", "2", "up", "0x1003", "1", "", false, false},
        {"lo", "1", "unknown", "0x9", "1", "", false, false},
        {"wlan0", "3", "up", "0x1003", "1", "", true, false},
        {"wlp2s0", "4", "down", "0x1003", "1", "", false, true},
        {"mlan0", "12", "dormant", "0x1003", "1", "DEVTYPE=wlan\n", false, false},
        {"usb0", "6", "up", "0x1003", "1", "DEVTYPE=wwan\n", false, false},
        {"wwp0s20", "7", "lowerlayerdown", "0x1003", "1", "", false, false},
        {"tun0", "10", "unknown", "0x1091", "1", "", false, false},
        {"tun1", "11", "unknown", "0x1090", "", "", false, false},
        {"docker0", "8", "down", "0x1002", "", "", false, false},
        {"veth9", "", "up", "0x1003", "1", "", false, false},
        {"veth1", "junk", "down", "0x1002", "", "", false, false},
    };
    // Created out of index order on purpose.
    for (const FakeInterface& f : tree) add(dir, f);
    spit(dir / "net/bonding_masters", "\n");

    std::vector<std::string> got;
    for (const NetInterface& i : LinuxNetwork(dir / "net").interfaces())
        got.push_back(i.name + (i.active ? ":up" : ":down"));
    const std::vector<std::string> expected = {
        "lo:up",        "eth0:up", "wifi:up",   "wifi:down", "mobile:up",  "mobile:up", "wwp0s20:down",
        "docker0:down", "tun0:up", "tun1:down", "wifi:down", "veth1:down", "veth9:up",
    };
    EXPECT_EQ(got, expected);
}

TEST(LinuxNetwork, MissingOrEmptyTreeGivesNoInterfaces) {
    TempDir dir;
    EXPECT_TRUE(LinuxNetwork(dir / "absent").interfaces().empty());
    EXPECT_TRUE(LinuxNetwork(dir.path()).interfaces().empty());
}

TEST(LinuxNetwork, ReadsThisMachinesInterfaces) {
    if (!fs::exists("/sys/class/net/lo")) GTEST_SKIP() << "no sysfs network tree here";
    std::vector<NetInterface> list = LinuxNetwork().interfaces();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().name, "lo");  // loopback always has index 1
}

}  // namespace
}  // namespace rq
