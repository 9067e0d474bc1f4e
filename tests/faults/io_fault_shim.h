// An I/O fault shim for tests of the store: this program's calls to write, sync, truncate and
// rename go through it (it defines them, so the C library's and SQLite's calls reach it first),
// and, once armed for a folder, the Nth such call on a file there fails, once or from then on.
// Linked only into the fault tests' own program.
#pragma once

#include <cerrno>
#include <string>

namespace rq::faults {

enum class Op { Write, Sync, Truncate, Rename };
inline constexpr Op all_ops[] = {Op::Write, Op::Sync, Op::Truncate, Op::Rename};
const char* name(Op op);

struct Plan {
    Op op = Op::Write;
    int nth = 1;              // counting from 1, from the moment it is armed
    bool persistent = false;  // the Nth call and every later one fail, not the Nth alone
    int error = EIO;          // what the failed calls set errno to: EIO, or ENOSPC for a full disk
};

// Counts the calls on the folder's files (the folder itself included) from zero, failing those the
// plan says; without a plan it only counts.
void arm(const std::string& folder, const Plan* plan);
void disarm();

int calls(Op op);  // on the folder's files since arm()
int failed();      // calls made to fail since arm()

}  // namespace rq::faults
