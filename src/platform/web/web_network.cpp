/*
 * Maps the browser's connection type and online flag to one interface entry; the type "none"
 * forces it down whatever `online` says.
 */
#include "platform/web/web_network.h"

#include <string>

namespace rq::web {

std::vector<NetInterface> interfaces_from(bool online, std::string_view type) {
    std::string name;
    if (type == "cellular")
        name = "mobile";
    else if (type.empty() || type == "wifi" || type == "unknown" || type == "other")
        name = "wifi";
    else if (type == "none")
        name = "wifi", online = false;
    else
        name = type;
    return {{name, online}};
}

}  // namespace rq::web
