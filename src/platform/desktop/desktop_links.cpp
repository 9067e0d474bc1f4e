#include "platform/desktop/desktop_links.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace rq {
namespace {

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
    : m_check(std::move(allowed_schemes)), m_opener(std::move(opener)) {}

bool DesktopLinks::allowed(const std::string& url) const {
    return m_check.allowed(url);
}

void DesktopLinks::open_deep_link(const std::string& url) {
    m_last = open(url);
}

void DesktopLinks::open_browser(const std::string& url) {
    m_last = m_check.allowed_in_browser(url) ? open(url) : Result::Refused;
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
