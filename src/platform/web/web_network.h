// What the browser says about the connection, as the game's list of network interfaces.
#pragma once

#include <string_view>
#include <vector>

#include "game/services.h"

namespace rq::web {

// `online` is navigator.onLine; `type` is navigator.connection.type, empty where the browser
// does not tell it. Wi-Fi and cellular become "wifi" and "mobile"; a connection of unknown kind
// while online counts as "wifi"; other kinds keep their names (so a wired one counts as no
// connection, as on the desktop). Offline, the one interface is down.
std::vector<NetInterface> interfaces_from(bool online, std::string_view type);

}  // namespace rq::web
