// launch_soak: kills the game at random moments while it starts, over a real store, and checks that
// every rating and the lives are what they were.
//
// Each round the store gets a random rating for each of the ten star records and a random lives
// state. Then the game starts on it: the script driver relaunching the game over and over
// (--driver PATH), or the desktop program in its window (--window PATH, on the DISPLAY it is given,
// with XDG_DATA_HOME pointing at the store's parent). After a random min..max delay the program
// gets SIGKILL; the store is then opened as the game opens it (nothing may be moved aside, no note)
// and every value is compared with the one it was given.
//
// usage: launch_soak (--driver PATH | --window PATH) [--rounds N] [--min-delay-ms MS]
//                    [--max-delay-ms MS] [--seed S] [--dir DIR]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../soak_options.h"
#include "platform/desktop/sqlite_store.h"
#include "progress/lives.h"
#include "progress/star_record.h"

namespace {

namespace fs = std::filesystem;

// The star record nodes, by which the game names each record and its values.
const char* const star_records[] = {
    "multichoisstarl1", "filltheblankstar", "truefalsestar",  "elcl2multiplestar", "voltastare",
    "daniellstare",     "elcl3timstar",     "elcl3wordcross", "elcl4timemodestar", "elcl4hydrogenstar"};

struct Value {
    std::string record, property, value;
};

// A rating of 0 to 3 stars for each record and one of the eight lives states.
std::vector<Value> random_progress(std::mt19937& gen) {
    std::vector<Value> values;
    for (const char* node : star_records) {
        const rq::StarRecord& r = rq::star_record(node);
        values.push_back({r.record, r.property, r.values[gen() % 4]});
    }
    values.push_back({rq::lives::record, rq::lives::property, "life" + std::to_string(gen() % 8 + 1)});
    return values;
}

pid_t start(const std::string& program, bool window, const std::string& data_home,
            const std::string& script) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int null = ::open("/dev/null", O_RDWR);
    int in = window ? null : ::open(script.c_str(), O_RDONLY);
    if (null < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (window) {
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    } else {
        const std::string store = data_home + "/redoxquest";
        execl(program.c_str(), program.c_str(), "--store", store.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
}

int usage() {
    std::fprintf(stderr,
                 "usage: launch_soak (--driver PATH | --window PATH) [--rounds N] [--min-delay-ms MS] "
                 "[--max-delay-ms MS] [--seed S] [--dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    bool window = false;
    rq::soak::Options opt(300, 30);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 == argc) return usage();
        if (arg == "--driver" || arg == "--window")
            program = argv[++i], window = arg == "--window";
        else if (!opt.take(arg, argv[++i]))
            return usage();
    }
    if (program.empty() || !opt.valid()) return usage();
    const bool own_dir = opt.make_dir("launch-soak");
    const std::string& dir = opt.dir;
    const std::string store_dir = dir + "/redoxquest";
    // The driver's script: launch after launch, for longer than any round lasts.
    const std::string script = dir + "/relaunch.rqs";
    {
        std::ofstream out(script);
        for (int i = 0; i < 100000; ++i) out << "relaunch\n";
    }
    std::printf("launch_soak: %d rounds of %s, kill after %d..%d ms, seed %u, in %s\n", opt.rounds,
                program.c_str(), opt.min_delay_ms, opt.max_delay_ms, opt.seed, dir.c_str());
    std::fflush(stdout);

    std::mt19937 gen(opt.seed);
    std::uniform_int_distribution<int> delay_us(opt.min_delay_ms * 1000, opt.max_delay_ms * 1000);
    int kills = 0, ended = 0, failures = 0, changed_rounds = 0;
    const auto began = std::chrono::steady_clock::now();

    for (int round = 0; round < opt.rounds; ++round) {
        const std::vector<Value> given = random_progress(gen);
        {
            rq::SqliteStore store(store_dir);
            for (const Value& v : given)
                if (!store.write(v.record, v.property, v.value)) {
                    std::fprintf(stderr, "round %d: cannot seed the store: %s\n", round,
                                 store.status().c_str());
                    return 1;
                }
        }
        pid_t pid = start(program, window, dir, script);
        if (pid < 0) return 1;
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(gen)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++kills;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++ended;
        } else {
            std::fprintf(stderr, "round %d: %s ended with status %d before the kill\n", round,
                         program.c_str(), status);
            ++failures;
            break;
        }

        rq::SqliteStore store(store_dir);
        if (!store.persistent() || !store.status().empty()) {
            std::fprintf(stderr, "round %d: reopening: %s\n", round, store.status().c_str());
            ++failures;
        }
        bool changed = false;
        for (const Value& v : given) {
            std::optional<std::string> now = store.read(v.record, v.property);
            if (now == v.value) continue;
            std::fprintf(stderr, "round %d: %s.%s holds %s, was %s\n", round, v.record.c_str(),
                         v.property.c_str(), now ? now->c_str() : "nothing", v.value.c_str());
            changed = true;
        }
        if (changed) ++changed_rounds, ++failures;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    for (const auto& entry : fs::directory_iterator(store_dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            std::fprintf(stderr, "a store was moved aside: %s\n", entry.path().c_str());
            ++failures;
        }
    }
    std::printf(
        "launch_soak: %d kills, %d runs ended before their kill, %d rounds changed a value, %.1f s, %s\n",
        kills, ended, changed_rounds, seconds, failures ? "FAILED" : "every rating and the lives kept");
    if (own_dir && failures == 0) fs::remove_all(dir);
    if (failures) std::fprintf(stderr, "store files left in %s\n", dir.c_str());
    return failures ? 1 : 0;
}
