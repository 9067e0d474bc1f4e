// redoxquest-script FILE... : runs driver scripts against the real game, headless.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "driver/script_driver.h"

#if __has_include("platform/desktop/render.h")
#include "platform/desktop/render.h"
// Defined only when the header exists, so the same source builds with or without a renderer;
// without one, options.screenshot keeps its default.
#define RQ_HAVE_RENDERER 1
#endif
#if __has_include("platform/desktop/sqlite_store.h")
#include "platform/desktop/sqlite_store.h"
#define RQ_HAVE_SQLITE 1
#endif

namespace {

// Returns 2 so that a bad command line can end with `return usage()`; --help prints the same text
// but returns 0.
int usage() {
    std::cerr << "usage: redoxquest-script [--store DIR] [FILE...]\n"
                 "Runs each script (standard input when no FILE is given) against the game.\n";
    return 2;
}

#ifdef RQ_HAVE_SQLITE
// $TMPDIR when it names a folder, else /tmp; a TMPDIR that is set but unusable is said.
std::string temp_folder() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (!tmpdir || !*tmpdir) return "/tmp";
    struct stat st;
    // stat follows symbolic links, so a TMPDIR that is a link to a folder is accepted.
    if (stat(tmpdir, &st) == 0 && S_ISDIR(st.st_mode)) return tmpdir;
    std::cerr << "redoxquest-script: TMPDIR (" << tmpdir << ") is not a folder; using /tmp\n";
    return "/tmp";
}
#endif

// Why `file` cannot be run as a script; empty when it can be opened.
std::string unreadable(const std::string& file, std::ifstream& in) {
    struct stat st;
    // Checked before opening, because on some systems opening a folder for reading succeeds and
    // only the reads fail.
    if (stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "a folder, not a script";
    in.open(file);
    if (!in) return std::string("cannot open the script: ") + std::strerror(errno);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails like any failed write instead of ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string store_dir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--store")) {
            // Steps onto the option's value; reaching argc means that --store came last with
            // nothing after it. When the option is repeated, the last folder wins.
            if (++i == argc) return usage();
            store_dir = argv[i];
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage();
            return 0;
        } else {
            files.push_back(argv[i]);
        }
    }

    rq::DriverOptions options;
#ifdef RQ_HAVE_SQLITE
    std::unique_ptr<rq::SqliteStore> store;
    std::string temp_dir;
    if (store_dir.empty()) {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string. The pointer it returns is into that string, which ends with this block, hence
        // the copies below.
        std::string pattern = temp_folder() + "/redoxquest-script-XXXXXX";
        char* d = mkdtemp(pattern.data());
        if (!d) {
            std::cerr << "redoxquest-script: cannot make a store folder in "
                      << pattern.substr(0, pattern.rfind('/')) << ": " << std::strerror(errno)
                      << " (give one with --store DIR)\n";
            return 2;
        }
        // A non-empty temp_dir marks the folder as made here, and is what allows its removal at
        // the end.
        temp_dir = store_dir = d;
    }
    auto say = [](const std::string& line) {
        std::cerr << "redoxquest-script: progress store: " << line << "\n";
    };
    store = std::make_unique<rq::SqliteStore>(store_dir, say);
    if (!store->status().empty()) say(store->status());
    // A plain pointer: `store` keeps ownership and must outlive the driver.
    options.store = store.get();
#else
    if (!store_dir.empty()) std::cerr << "redoxquest-script: --store needs the SQLite store; using memory\n";
#endif
#ifdef RQ_HAVE_RENDERER
    options.screenshot = [](rq::Stage& stage, const std::string& file, int w, int h) {
        return rq::render_png(stage, file, w, h);
    };
#endif

    int status = 0;
    {
        // The inner block destroys the driver before the store it points to is closed below.
        rq::ScriptDriver driver(options, std::cout, std::cerr);
        if (files.empty()) {
            status = driver.run(std::cin, "-");
        } else {
            for (const std::string& f : files) {
                std::ifstream in;
                if (std::string why = unreadable(f, in); !why.empty()) {
                    std::cerr << f << ":0: " << why << "\n";
                    status = 2;
                    break;
                }
                // The first non-zero status skips the remaining scripts and becomes the exit
                // status: if the second of three returns 1, the third is not run and the program
                // returns 1.
                if ((status = driver.run(in, f))) break;
            }
        }
    }
    std::cout.flush();
#ifdef RQ_HAVE_SQLITE
    // A store the driver made for itself goes with the run; one given with --store stays.
    store.reset();
    if (!temp_dir.empty()) {
        // With an error_code, remove_all reports a failed removal there instead of throwing, and
        // the run's status stands.
        std::error_code ignored;
        std::filesystem::remove_all(temp_dir, ignored);
    }
#endif
    return status;
}
