/*
 * Stands in for the C library's write, sync, truncate and rename calls and makes chosen ones fail
 * on demand. Each wrapper asks whether its call touches the armed folder; if so the call is
 * counted and checked against the plan, and either returns -1 with errno set or goes on to the
 * real function. One shared state holds the folder, the plan and the counts, so arm() comes before
 * the calls to be counted, and a second arm() starts the counts again.
 */
#include "io_fault_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace rq::faults {

namespace {

struct State {
    std::atomic<bool> armed{false};
    std::string folder;
    bool has_plan = false;
    Plan plan;
    std::array<int, 4> calls{};
    int failed = 0;
};

// Built on first use, so a wrapper called during another file's static initialization still finds
// it constructed.
State& state() {
    static State s;
    return s;
}

// Compares text only and needs a separator after the prefix: for folder "/tmp/a", "/tmp/a" and
// "/tmp/a/db" match but "/tmp/ab" does not.
bool within(const char* path) {
    const std::string& folder = state().folder;
    return path && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
           (path[folder.size()] == '\0' || path[folder.size()] == '/');
}

bool fd_within(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    // readlink adds no terminator; the size passed above leaves room for this one.
    target[n] = '\0';
    return within(target);
}

// Counts the call; true when it is to fail (errno is set then).
bool fails(Op op) {
    State& s = state();
    // Counted before the plan is looked at, so a run without a plan still gives totals.
    const int n = ++s.calls[static_cast<size_t>(op)];
    if (!s.has_plan || s.plan.op != op) return false;
    // With nth 3, calls 1 and 2 pass and 3 fails; call 4 fails only if the plan is persistent.
    if (n != s.plan.nth && !(s.plan.persistent && n > s.plan.nth)) return false;
    ++s.failed;
    errno = s.plan.error;
    return true;
}

bool fails_on_fd(Op op, int fd) {
    // fails() must come last, as it counts: calls made while unarmed or outside the folder must
    // not advance the count.
    return state().armed.load(std::memory_order_relaxed) && fd_within(fd) && fails(op);
}

bool fails_on_paths(const char* from, const char* to) {
    return state().armed.load(std::memory_order_relaxed) && (within(from) || within(to)) && fails(Op::Rename);
}

template <typename F>
F next(const char* symbol) {
    // RTLD_NEXT skips this program's own definition; finding that one would make the wrapper call
    // itself forever.
    void* f = dlsym(RTLD_NEXT, symbol);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

}  // namespace

const char* name(Op op) {
    switch (op) {
        case Op::Write: return "write";
        case Op::Sync: return "sync";
        case Op::Truncate: return "truncate";
        case Op::Rename: return "rename";
    }
    return "?";
}

void arm(const std::string& folder, const Plan* plan) {
    State& s = state();
    // Off while the fields change and on again last, so that a plan takes effect only once
    // complete.
    s.armed = false;
    s.folder = folder;
    s.has_plan = plan != nullptr;
    if (plan) s.plan = *plan;
    s.calls = {};
    s.failed = 0;
    s.armed = true;
}

void disarm() {
    // Counts stay readable until the next arm().
    state().armed = false;
}

int calls(Op op) {
    return state().calls[static_cast<size_t>(op)];
}

int failed() {
    return state().failed;
}

}  // namespace rq::faults

using rq::faults::fails_on_fd;
using rq::faults::fails_on_paths;
using rq::faults::next;
using rq::faults::Op;

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return fails_on_fd(Op::Write, fd) ? -1 : real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return fails_on_fd(Op::Write, fd) ? -1 : real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    // Shares one count with write, pwrite and writev: a write followed by a pwrite64 makes this
    // call number 2.
    return fails_on_fd(Op::Write, fd) ? -1 : real(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return fails_on_fd(Op::Write, fd) ? -1 : real(fd, iov, count);
}

int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    return fails_on_fd(Op::Sync, fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    return fails_on_fd(Op::Sync, fd) ? -1 : real(fd);
}

int ftruncate(int fd, off_t size) {
    static auto real = next<int (*)(int, off_t)>("ftruncate");
    return fails_on_fd(Op::Truncate, fd) ? -1 : real(fd, size);
}

int ftruncate64(int fd, off64_t size) {
    static auto real = next<int (*)(int, off64_t)>("ftruncate64");
    return fails_on_fd(Op::Truncate, fd) ? -1 : real(fd, size);
}

int rename(const char* from, const char* to) {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return fails_on_paths(from, to) ? -1 : real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    // The paths are matched as given, without resolving them against the directory descriptors.
    return fails_on_paths(from, to) ? -1 : real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return fails_on_paths(from, to) ? -1 : real(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
