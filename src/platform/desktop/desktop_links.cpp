#include "platform/desktop/desktop_links.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rq {
namespace {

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
    return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

// The scheme of `url` when it has a well-formed one, else empty.
std::string scheme_of(const std::string& url) {
    if (url.empty() || !is_lower(url[0])) return "";
    size_t i = 1;
    while (i < url.size() &&
           (is_lower(url[i]) || is_digit(url[i]) || url[i] == '+' || url[i] == '.' || url[i] == '-'))
        ++i;
    if (i >= url.size() || url[i] != ':') return "";
    return url.substr(0, i);
}

void spawn_detached(const char* file, char* const argv[]) {
    // Only async-signal-safe calls from here on: the game may have other threads.
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        if (null_fd > STDERR_FILENO) ::close(null_fd);
    }
    // The game's own descriptors (store, audio, window) are none of the opener's business.
    close_range(3, ~0U, 0);
    execvp(file, argv);
    _exit(127);
}

}  // namespace

DesktopLinks::DesktopLinks(std::vector<std::string> allowed_schemes, std::string opener)
    : m_opener(std::move(opener)) {
    for (std::string& scheme : allowed_schemes) {
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (scheme_of(scheme + ":") != scheme) continue;
        if (std::find(std::begin(never_allowed), std::end(never_allowed), scheme) != std::end(never_allowed))
            continue;
        m_schemes.push_back(scheme);
    }
}

bool DesktopLinks::allowed(const std::string& url) const {
    if (url.size() > max_url_length) return false;
    std::string scheme = scheme_of(url);  // also refuses a leading '-' and an empty address
    if (scheme.empty() || std::find(m_schemes.begin(), m_schemes.end(), scheme) == m_schemes.end())
        return false;
    for (size_t i = scheme.size(); i < url.size(); ++i) {
        if (url[i] == '%') {
            if (i + 2 >= url.size() || !is_hex(url[i + 1]) || !is_hex(url[i + 2])) return false;
            i += 2;
        } else if (!url_char(url[i])) {
            return false;
        }
    }
    return true;
}

void DesktopLinks::open_deep_link(const std::string& url) {
    m_last = open(url);
}

void DesktopLinks::open_browser(const std::string& url) {
    std::string scheme = scheme_of(url);
    m_last = scheme == "https" || scheme == "http" ? open(url) : Result::Refused;
}

DesktopLinks::Result DesktopLinks::open(const std::string& url) {
    if (m_opener.empty() || !allowed(url)) return Result::Refused;
    // Built before the fork: the child may not allocate.
    std::string opener = m_opener;
    std::string address = url;
    char* argv[] = {opener.data(), address.data(), nullptr};

    pid_t child = fork();
    if (child < 0) return Result::Failed;
    if (child == 0) spawn_detached(opener.c_str(), argv);
    // The middle child exits at once, handing the opener to init; reap it now.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Result::Started : Result::Failed;
}

}  // namespace rq
