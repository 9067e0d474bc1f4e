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

// Lays out small imitations of the kernel's network tree in a temporary folder, points the reader
// at them and compares what it lists as "name:up" or "name:down" strings, in order. Rows of
// attribute texts go through add, which turns them into files and links. The net folder must exist
// before add runs, because add links into it without creating it. The last test reads the running
// machine's own tree instead.
struct FakeInterface {
    std::string name;
    // Kept as text so that a row can hold a malformed index such as "junk"; empty means the file
    // is not made at all.
    std::string ifindex;
    std::string operstate;
    std::string flags;
    // Empty leaves the file out, which is a different case from a file that reads "0".
    std::string carrier;
    std::string uevent = "";
    bool wireless_dir = false;
    bool phy_link = false;
    std::string unreadable = "";  // attributes that cannot be read, by name
};

// Builds the interface as the kernel shows it: a folder elsewhere, linked from the net folder.
void add(const TempDir& dir, const FakeInterface& f) {
    const std::string device = dir / ("devices/" + f.name);
    fs::create_directories(device);
    // An attribute that cannot be read is a link to nothing (the tests may run as root, who reads
    // any file whatever its mode).
    auto attribute = [&](const std::string& name, const std::string& text) {
        // A substring search, so one string can list several attributes: "operstate uevent" makes
        // both unreadable. The names used here do not contain one another, so a wrong one cannot
        // match.
        if (f.unreadable.find(name) != std::string::npos)
            fs::create_symlink(dir / "gone", device + "/" + name);
        else
            spit(device + "/" + name, text);
    };
    if (!f.ifindex.empty()) attribute("ifindex", f.ifindex + "\n");
    attribute("operstate", f.operstate + "\n");
    attribute("flags", f.flags + "\n");
    if (!f.carrier.empty()) attribute("carrier", f.carrier + "\n");
    attribute("uevent", "INTERFACE=" + f.name + "\n" + f.uevent);
    if (f.wireless_dir) fs::create_directory(device + "/wireless");
    if (f.phy_link) {
        fs::create_directories(dir / "phy/phy0");
        fs::create_directory_symlink(dir / "phy/phy0", device + "/phy80211");
    }
    fs::create_directory_symlink(device, dir / ("net/" + f.name));
}

// mlan0 shows itself as wireless only by its DEVTYPE, and usb0 as cellular only by its own,
// whereas wwan0 and wwp0s20 have nothing but their names to go by.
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
    // A plain file among the interface links, as the bonding driver leaves there; it must not be
    // listed.
    spit(dir / "net/bonding_masters", "\n");

    std::vector<std::string> got;
    for (const NetInterface& i : LinuxNetwork(dir / "net").interfaces())
        got.push_back(i.name + (i.active ? ":up" : ":down"));
    // Indexes compare as numbers: docker0 (8) precedes tun0 (10), where text order would put "10"
    // before "2". veth1 with "junk" and veth9 with no index come last, by name. For the state
    // "unknown", tun0 has flags 0x1091, whose lowest bit means up, and carrier 1, so it is active;
    // tun1 has 0x1090 and no carrier, so it is not.
    const std::vector<std::string> expected = {
        "lo:up",        "eth0:up", "wifi:up",   "wifi:down", "mobile:up",  "mobile:up", "mobile:down",
        "docker0:down", "tun0:up", "tun1:down", "wifi:down", "veth1:down", "veth9:up",
    };
    EXPECT_EQ(got, expected);
}

// What the connectivity check makes of a device: online only through an active "wifi" or "mobile".
struct Tree {
    const char* device;
    std::vector<FakeInterface> interfaces;
    std::vector<std::string> expected;
};

// Rows stop at the last field they need, and the rest take their defaults. In the unreadable row,
// wlan1 and wwan0 say "unknown", and losing flags or carrier is enough to make them inactive;
// wlan2 says "up" and stays active without an index.
TEST(LinuxNetwork, TableOfDevices) {
    const Tree trees[] = {
        {"a laptop on wireless, its cable out",
         {{"lo", "1", "unknown", "0x9", "1"},
          {"enp3s0", "2", "down", "0x1003", "0"},
          {"wlp2s0", "3", "up", "0x1003", "1", "DEVTYPE=wlan\n", true, true}},
         {"lo:up", "enp3s0:down", "wifi:up"}},
        {"wireless on but not associated",
         {{"lo", "1", "unknown", "0x9", "1"}, {"wlan0", "2", "dormant", "0x1003", "1", "", true}},
         {"lo:up", "wifi:down"}},
        {"a cellular modem, named the old way and the udev way",
         {{"wwan0", "4", "up", "0x1091", "1", "DEVTYPE=wwan\n"},
          {"wwp0s20f0u2i12", "5", "up", "0x1091", "1"},
          {"rmnet0", "6", "up", "0x1091", "1", "DEVTYPE=wwan\n"}},
         {"mobile:up", "mobile:up", "mobile:up"}},
        {"a modem not yet connected", {{"wwan0", "3", "down", "0x1090", ""}}, {"mobile:down"}},
        {"bridges and containers only (wired)",
         {{"lo", "1", "unknown", "0x9", "1"},
          {"br0", "2", "up", "0x1003", "1", "DEVTYPE=bridge\n"},
          {"eno1", "3", "up", "0x1003", "1"},
          {"docker0", "4", "down", "0x1003", "0", "DEVTYPE=bridge\n"},
          {"vethab12", "5", "up", "0x1003", "1"}},
         {"lo:up", "br0:up", "eno1:up", "docker0:down", "vethab12:up"}},
        {"a wireless card as a bridge's port",
         {{"br-lan", "2", "up", "0x1003", "1", "DEVTYPE=bridge\n"},
          {"wlan0", "3", "up", "0x1003", "1", "", true}},
         {"br-lan:up", "wifi:up"}},
        {"loopback only", {{"lo", "1", "unknown", "0x9", "1"}}, {"lo:up"}},
        {"loopback taken down", {{"lo", "1", "down", "0x8", "0"}}, {"lo:down"}},
        {"attributes that cannot be read",
         {{"wlan0", "2", "up", "0x1003", "1", "DEVTYPE=wlan\n", false, false, "operstate uevent"},
          {"wlan1", "3", "unknown", "0x1003", "1", "", true, false, "flags"},
          {"wwan0", "4", "unknown", "0x1091", "1", "", false, false, "carrier"},
          {"wlan2", "5", "up", "0x1003", "1", "", false, true, "ifindex"}},
         // wlan0 is still known for wireless by its name alone, and is not active.
         {"wifi:down", "wifi:down", "mobile:down", "wifi:up"}},
    };
    for (const Tree& t : trees) {
        // A fresh folder for each row, since names such as lo and wlan0 recur and would collide
        // with links left by an earlier row.
        TempDir dir;
        fs::create_directories(dir / "net");
        for (const FakeInterface& f : t.interfaces) add(dir, f);
        std::vector<std::string> got;
        for (const NetInterface& i : LinuxNetwork(dir / "net").interfaces())
            got.push_back(i.name + (i.active ? ":up" : ":down"));
        EXPECT_EQ(got, t.expected) << t.device;
    }
}

// A folder that does not exist and one with nothing in it both give an empty list.
TEST(LinuxNetwork, MissingOrEmptyTreeGivesNoInterfaces) {
    TempDir dir;
    EXPECT_TRUE(LinuxNetwork(dir / "absent").interfaces().empty());
    EXPECT_TRUE(LinuxNetwork(dir.path()).interfaces().empty());
}

TEST(LinuxNetwork, ReadsThisMachinesInterfaces) {
    if (!fs::exists("/sys/class/net/lo")) GTEST_SKIP() << "no sysfs network tree here";
    std::vector<NetInterface> list = LinuxNetwork().interfaces();
    // Stops the test on an empty list, because front() below needs an element.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().name, "lo");  // loopback always has index 1
}

}  // namespace
}  // namespace rq
