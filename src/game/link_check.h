// The check every outgoing link passes before a front end opens it.
#pragma once

#include <string>
#include <vector>

namespace rq {

// An address is accepted when its scheme (`^[a-z][a-z0-9+.-]*:`) is in the allowed list and every
// other character is one a URL may hold unescaped (letters, digits, `-._~:/?#[]@!$&'()*+,;=`, and
// `%` before two hex digits). So spaces, control characters, quotes, backticks, backslashes and
// non-ASCII bytes are refused, as is a leading `-` (it would read as an option). `file`,
// `javascript`, `data` and `vbscript` are never allowed, whatever the list says.
class LinkCheck {
public:
    explicit LinkCheck(std::vector<std::string> allowed_schemes);

    bool allowed(const std::string& url) const;
    // A browser address must also be http or https.
    bool allowed_in_browser(const std::string& url) const;

    // The scheme of `url` when it has a well-formed one, else empty.
    static std::string scheme_of(const std::string& url);

private:
    std::vector<std::string> m_schemes;
};

}  // namespace rq
