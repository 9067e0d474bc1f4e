/*
 * Walks the sysfs network directory afresh on each call, turns its subdirectories into named
 * entries with an active flag, sorts them, then drops the sort keys. The small readers reduce a
 * missing or unreadable attribute to an empty string, so one odd interface does not end the scan.
 * A root that cannot be opened gives an empty list.
 */
#include "platform/desktop/linux_network.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned long iff_up = 0x1;

// The first line of a sysfs attribute, empty when it cannot be read (some attributes refuse
// reads while the interface is down).
std::string attribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::string devtype(const fs::path& dir) {
    std::ifstream in(dir / "uevent");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("DEVTYPE=", 0) == 0) return line.substr(8);
    return "";
}

// Looks at the entry itself without following it, so a dangling link still counts; an error while
// looking counts as absent.
bool entry_exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool is_active(const fs::path& dir) {
    std::string state = attribute(dir / "operstate");
    if (state == "up") return true;
    if (state != "unknown") return false;
    // Base 16 accepts the 0x prefix: "0x1003" parses to 4099, whose lowest bit is set. An empty
    // string parses to 0 and so reads as down.
    unsigned long flags = std::strtoul(attribute(dir / "flags").c_str(), nullptr, 16);
    return (flags & iff_up) && attribute(dir / "carrier") == "1";
}

}  // namespace

LinuxNetwork::LinuxNetwork(std::string sysfs_net) : m_root(std::move(sysfs_net)) {}

std::vector<NetInterface> LinuxNetwork::interfaces() {
    struct Entry {
        long index;
        std::string kernel_name;
        NetInterface shown;
    };
    std::vector<Entry> found;
    std::error_code ec;
    for (fs::directory_iterator it(m_root, ec), end; !ec && it != end; it.increment(ec)) {
        // Entries are links to the devices; plain files such as bonding_masters are not interfaces.
        if (!it->is_directory(ec)) continue;
        const fs::path dir = it->path();
        std::string name = dir.filename().string();
        std::string type = devtype(dir);

        Entry e;
        std::string index = attribute(dir / "ifindex");
        char* stop = nullptr;
        e.index = std::strtol(index.c_str(), &stop, 10);
        // Empty text, trailing characters as in "3x", and zero or negative numbers all take the
        // largest key.
        if (index.empty() || *stop != '\0' || e.index <= 0) e.index = LONG_MAX;
        e.kernel_name = name;
        // "wl" and "ww" begin udev's names for wireless and cellular interfaces.
        if (entry_exists(dir / "wireless") || entry_exists(dir / "phy80211") || type == "wlan" ||
            name.rfind("wl", 0) == 0)
            e.shown.name = "wifi";
        else if (name.rfind("ww", 0) == 0 || type == "wwan")
            e.shown.name = "mobile";
        else
            e.shown.name = name;
        e.shown.active = is_active(dir);
        found.push_back(std::move(e));
    }
    // Directory order is unspecified, so the name, unique within the directory, settles equal
    // indices and keeps the result repeatable.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.index != b.index ? a.index < b.index : a.kernel_name < b.kernel_name;
    });
    std::vector<NetInterface> out;
    out.reserve(found.size());
    for (Entry& e : found) out.push_back(std::move(e.shown));
    return out;
}

}  // namespace rq
