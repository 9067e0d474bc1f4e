// The device as the desktop program sees it: the screen saver, the back key, the stage's fit and
// the program's end.
#pragma once

#include <optional>

#include "game/services.h"

namespace rq {

class DesktopDevice : public Device {
public:
    void keep_awake() override;
    // Escape is the back key; nothing would happen to the window by default, so nothing to cancel.
    void cancel_back_key() override {}
    // The desktop front end always stretches the stage over the window; the call is recorded.
    void exact_fit_top_left() override { m_stretched = true; }
    // Ends the main loop at its next turn with this status.
    void exit(int status) override { m_exit = status; }

    std::optional<int> exit_status() const { return m_exit; }
    bool stretched() const { return m_stretched; }

private:
    std::optional<int> m_exit;
    bool m_stretched = false;
};

}  // namespace rq
