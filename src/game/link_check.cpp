/*
 * Decides from the text alone whether an address may be opened. The constructor reduces the
 * caller's list to usable schemes, and each check then tests length, scheme and the remaining
 * characters in that order. Nothing is repaired or decoded: an address passes as it stands or is
 * refused.
 */
#include "game/link_check.h"

#include <algorithm>
#include <cstring>

namespace rq {
namespace {

// Counted in bytes; an address of exactly this length still passes.
constexpr size_t max_url_length = 8192;

const char* const never_allowed[] = {"file", "javascript", "data", "vbscript"};

bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters a URL may hold outside a percent escape.
bool url_char(char c) {
    if (is_lower(c) || is_digit(c) || (c >= 'A' && c <= 'Z')) return true;
    // strchr also finds the terminating zero of its list, so a zero byte, which a std::string can
    // hold, has to be ruled out separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

}  // namespace

LinkCheck::LinkCheck(std::vector<std::string> allowed_schemes) {
    for (std::string& scheme : allowed_schemes) {
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        // Reading the entry back with a colon added shows whether it is a bare scheme: "http:"
        // comes back as "http", differs, and is dropped.
        if (scheme_of(scheme + ":") != scheme) continue;
        if (std::find(std::begin(never_allowed), std::end(never_allowed), scheme) != std::end(never_allowed))
            continue;
        m_schemes.push_back(scheme);
    }
}

std::string LinkCheck::scheme_of(const std::string& url) {
    if (url.empty() || !is_lower(url[0])) return "";
    size_t i = 1;
    while (i < url.size() &&
           (is_lower(url[i]) || is_digit(url[i]) || url[i] == '+' || url[i] == '.' || url[i] == '-'))
        ++i;
    // The colon must follow directly on the scheme characters: "mailto:x" gives "mailto", while
    // "a/b:c" gives nothing because the slash comes first.
    if (i >= url.size() || url[i] != ':') return "";
    return url.substr(0, i);
}

bool LinkCheck::allowed(const std::string& url) const {
    if (url.size() > max_url_length) return false;
    std::string scheme = scheme_of(url);  // also refuses a leading '-' and an empty address
    if (scheme.empty() || std::find(m_schemes.begin(), m_schemes.end(), scheme) == m_schemes.end())
        return false;
    for (size_t i = scheme.size(); i < url.size(); ++i) {
        if (url[i] == '%') {
            // The length test comes first, so an address ending in "%4" is refused without reading
            // past its end.
            if (i + 2 >= url.size() || !is_hex(url[i + 1]) || !is_hex(url[i + 2])) return false;
            // Together with the loop's own step this passes all three characters of the escape.
            i += 2;
        } else if (!url_char(url[i])) {
            return false;
        }
    }
    return true;
}

bool LinkCheck::allowed_in_browser(const std::string& url) const {
    std::string scheme = scheme_of(url);
    // Being http or https is not enough: the scheme must be in the allowed list as well.
    return (scheme == "https" || scheme == "http") && allowed(url);
}

}  // namespace rq
