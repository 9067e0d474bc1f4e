// Outgoing links of the desktop program, handed to the desktop's opener (xdg-open).
#pragma once

#include <string>
#include <vector>

#include "game/link_check.h"
#include "game/services.h"

namespace rq {

// Starts `opener URL` for addresses that pass a strict check, with fork and execvp: no shell ever
// sees the address, and it reaches the opener as one argument, unchanged. The opener runs
// detached (double fork), so the game neither waits for it nor leaves a zombie behind.
//
// Addresses are checked by LinkCheck (game/link_check.h). Refusals are silent.
class DesktopLinks : public Links {
public:
    enum class Result { Started, Refused, Failed };

    explicit DesktopLinks(std::vector<std::string> allowed_schemes, std::string opener = "xdg-open");

    void open_deep_link(const std::string& url) override;
    // Browser addresses must also be http or https.
    void open_browser(const std::string& url) override;

    // What happened to the last address: started, refused by the check, or the fork failed.
    Result last_result() const { return m_last; }
    // The check alone.
    bool allowed(const std::string& url) const;

private:
    Result open(const std::string& url);

    LinkCheck m_check;
    std::string m_opener;
    Result m_last = Result::Refused;
};

}  // namespace rq
