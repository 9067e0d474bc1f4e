// store_soak: kills a writer of the progress store at random moments and checks that every write
// it had seen returned is still there, and that the file is intact.
//
// Each round a child opens the store and writes increasing values to a few records, round robin,
// reporting each value through a pipe once write() has returned true. The parent sends SIGKILL
// after a random 0..max-delay ms, then checks the file with a raw connection (integrity_check),
// opens it as the game would (nothing may be moved aside) and compares every record with the last
// value the child reported for it: the stored value must be that one or a later one.
//
// usage: store_soak [--rounds N] [--min-delay-ms MS] [--max-delay-ms MS] [--seed S] [--dir DIR]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../soak_options.h"
#include "platform/desktop/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

struct Record {
    const char* record;
    const char* property;
    const char* prefix;  // the game's value for it, without the final digit
};

// The lives record and three star records, as the game names them.
const Record records[] = {
    {"myName", "playerName", "life"},
    {"mltuchoisl1star", "playerName1", "mltuchoisl1star"},
    {"elcl1filltheblankstar", "playerName111", "elcl1filltheblankstar"},
    {"elcl1filltheblankstar15fg", "playerName11115fg", "elcl1filltheblankstar15fg"},
};
constexpr uint32_t record_count = sizeof records / sizeof records[0];

// "life3.1234": a value the game could store, then the write's sequence number.
std::string value_for(uint32_t seq) {
    const Record& r = records[seq % record_count];
    uint32_t digit = seq / record_count % (r.prefix[0] == 'l' ? 8 : 4) + 1;
    return std::string(r.prefix) + std::to_string(digit) + "." + std::to_string(seq);
}

// The sequence number in a stored value, or -1 when it is not one of ours.
long long seq_of(const std::string& value) {
    size_t dot = value.rfind('.');
    if (dot == std::string::npos || dot + 1 == value.size()) return -1;
    char* end = nullptr;
    long long seq = std::strtoll(value.c_str() + dot + 1, &end, 10);
    if (*end != '\0' || seq < 0 || value_for(static_cast<uint32_t>(seq)) != value) return -1;
    return seq;
}

[[noreturn]] void child(const std::string& dir, uint32_t first, int report_fd) {
    rq::SqliteStore store(dir);
    if (!store.persistent() || !store.status().empty()) {
        std::fprintf(stderr, "child: store opened badly: %s\n", store.status().c_str());
        _exit(3);
    }
    for (uint32_t seq = first;; ++seq) {
        const Record& r = records[seq % record_count];
        if (!store.write(r.record, r.property, value_for(seq))) {
            std::fprintf(stderr, "child: write %u failed\n", seq);
            _exit(4);
        }
        if (::write(report_fd, &seq, sizeof seq) != sizeof seq) _exit(5);
    }
}

std::string integrity(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            result.clear();
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result += std::string(result.empty() ? "" : "; ") +
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: store_soak [--rounds N] [--min-delay-ms MS] [--max-delay-ms MS] [--seed S] [--dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rq::soak::Options opt(250, 20);
    for (int i = 1; i < argc; ++i) {
        if (i + 1 == argc || !opt.take(argv[i], argv[i + 1])) return usage();
        ++i;
    }
    if (!opt.valid()) return usage();
    const bool own_dir = opt.make_dir("store-soak");
    const std::string& dir = opt.dir;
    std::printf("store_soak: %d rounds, kill after %d..%d ms, seed %u, in %s\n", opt.rounds, opt.min_delay_ms,
                opt.max_delay_ms, opt.seed, dir.c_str());
    std::fflush(stdout);

    std::mt19937 gen(opt.seed);
    std::uniform_int_distribution<int> delay_us(opt.min_delay_ms * 1000, opt.max_delay_ms * 1000);
    std::vector<long long> reported(record_count, -1);  // last reported sequence number per record
    uint32_t next = 0;
    long long total_reports = 0;
    int kills = 0, before_first_write = 0, failures = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int round = 0; round < opt.rounds && failures == 0; ++round) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return 1;
        pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            close(fds[0]);
            child(dir, next, fds[1]);
        }
        close(fds[1]);

        // Collect reports while the child runs, so a full pipe never slows it down.
        long long round_reports = 0;
        auto read_reports = [&](int timeout_ms) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeout_ms) <= 0) return false;
            uint32_t batch[1024];
            ssize_t n = read(fds[0], batch, sizeof batch);
            if (n <= 0) return false;
            for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof(uint32_t)); ++k) {
                reported[batch[k] % record_count] = batch[k];
                next = std::max(next, batch[k] + 1);
                ++round_reports;
            }
            return true;
        };
        const auto kill_at = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us(gen));
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                kill_at - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            read_reports(static_cast<int>(left.count()));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read_reports(0)) {
        }
        close(fds[0]);
        total_reports += round_reports;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            std::fprintf(stderr, "round %d: the writer ended on its own (status %d)\n", round, status);
            ++failures;
            break;
        }
        ++kills;
        if (round_reports == 0) ++before_first_write;

        const std::string file = dir + "/" + rq::SqliteStore::file_name;
        if (fs::exists(file)) {
            std::string check = integrity(file);
            if (check != "ok") {
                std::fprintf(stderr, "round %d: integrity_check says: %s\n", round, check.c_str());
                ++failures;
            }
        }
        rq::SqliteStore store(dir);
        if (!store.status().empty()) {
            std::fprintf(stderr, "round %d: reopening: %s\n", round, store.status().c_str());
            ++failures;
        }
        for (uint32_t i = 0; i < record_count; ++i) {
            std::optional<std::string> value = store.read(records[i].record, records[i].property);
            long long seq = value ? seq_of(*value) : -1;
            if ((value && seq < 0) || seq < reported[i] ||
                seq >= next + static_cast<long long>(record_count)) {
                std::fprintf(
                    stderr, "round %d: %s.%s holds %s, but %s was reported written\n", round,
                    records[i].record, records[i].property, value ? value->c_str() : "nothing",
                    reported[i] < 0 ? "nothing" : value_for(static_cast<uint32_t>(reported[i])).c_str());
                ++failures;
            }
            // The next writer carries on after whatever is stored, reported or not.
            if (seq >= 0) next = std::max(next, static_cast<uint32_t>(seq) + 1);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            std::fprintf(stderr, "a store was moved aside: %s\n", entry.path().c_str());
            ++failures;
        }
    }
    std::printf(
        "store_soak: %d kills (%d before the first write returned), %lld writes reported, "
        "%.1f s, %s\n",
        kills, before_first_write, total_reports, seconds, failures ? "FAILED" : "every reported write kept");
    if (own_dir && failures == 0) fs::remove_all(dir);
    if (failures) std::fprintf(stderr, "store files left in %s\n", dir.c_str());
    return failures ? 1 : 0;
}
