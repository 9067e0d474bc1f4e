// Promotional media for the desktop program. Loading is not built yet: no item ever arrives, so
// the panel keeps its own look.
#pragma once

#include <functional>
#include <string>

#include "game/services.h"

namespace rq {

class NoMedia : public Media {
public:
    void load(const std::string&, std::function<void(MediaItem)>) override {}
};

}  // namespace rq
