#pragma once

#include "game/services.h"

namespace rq {

// The debug log of the desktop program: one line each on standard error.
class StderrLog : public DebugLog {
public:
    void write(const std::string& line) override;
};

}  // namespace rq
