// redoxquest-script FILE... : runs driver scripts against the real game, headless.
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
#define RQ_HAVE_RENDERER 1
#endif
#if __has_include("platform/desktop/sqlite_store.h")
#include "platform/desktop/sqlite_store.h"
#define RQ_HAVE_SQLITE 1
#endif

namespace {

int usage() {
    std::cerr << "usage: redoxquest-script [--store DIR] [FILE...]\n"
                 "Runs each script (standard input when no FILE is given) against the game.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string store_dir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--store")) {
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
        std::string pattern = (std::filesystem::temp_directory_path() / "redoxquest-script-XXXXXX").string();
        if (char* d = mkdtemp(pattern.data())) temp_dir = store_dir = d;
    }
    store = std::make_unique<rq::SqliteStore>(store_dir);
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
        rq::ScriptDriver driver(options, std::cout, std::cerr);
        if (files.empty()) {
            status = driver.run(std::cin, "-");
        } else {
            for (const std::string& f : files) {
                std::ifstream in(f);
                if (!in) {
                    std::cerr << f << ":0: cannot open the script\n";
                    status = 2;
                    break;
                }
                if ((status = driver.run(in, f))) break;
            }
        }
    }
    std::cout.flush();
#ifdef RQ_HAVE_SQLITE
    // A store the driver made for itself goes with the run; one given with --store stays.
    store.reset();
    if (!temp_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temp_dir, ignored);
    }
#endif
    return status;
}
