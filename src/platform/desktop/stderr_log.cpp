/*
 * Prints each line on standard error behind a fixed prefix.
 */
#include "platform/desktop/stderr_log.h"

#include <cstdio>

namespace rq {

void StderrLog::write(const std::string& line) {
    std::fprintf(stderr, "redoxquest: %s\n", line.c_str());
}

}  // namespace rq
