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
    // The window draws the stage as the option stands at each frame; the call is recorded.
    void fit_stage(StageFit fit) override { m_fit = fit; }
    // Ends the main loop at its next turn with this status.
    void exit(int status) override { m_exit = status; }

    std::optional<int> exit_status() const { return m_exit; }
    std::optional<StageFit> fit() const { return m_fit; }

private:
    std::optional<int> m_exit;
    std::optional<StageFit> m_fit;
};

}  // namespace rq
