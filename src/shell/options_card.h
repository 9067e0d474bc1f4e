// The options card: the access options (game/a11y.h), opened by the gear on the main menu.
#pragma once

#include "runtime/scene.h"

namespace rq {

// Chemistrybarnch.optionscard: hidden at rest; `open_options` shows it with every control
// showing the options as they are.
ClipDefPtr options_card_node();
void open_options(Clip& from);

}  // namespace rq
