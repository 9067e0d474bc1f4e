// The options that the kill soaks share, and their scratch folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace rq::soak {

struct Options {
    Options(int default_rounds, int default_max_delay_ms)
        : rounds(default_rounds), max_delay_ms(default_max_delay_ms) {}

    int rounds;
    int min_delay_ms = 0, max_delay_ms;
    unsigned seed = std::random_device{}();
    std::string dir;  // made under the system's temporary folder when empty

    // Takes `--rounds N`, `--min-delay-ms MS`, `--max-delay-ms MS`, `--seed S` or `--dir DIR`;
    // false for any other option.
    bool take(const std::string& option, const char* value) {
        if (option == "--rounds")
            rounds = std::atoi(value);
        else if (option == "--min-delay-ms")
            min_delay_ms = std::atoi(value);
        else if (option == "--max-delay-ms")
            max_delay_ms = std::atoi(value);
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (option == "--dir")
            dir = value;
        else
            return false;
        return true;
    }
    bool valid() const { return rounds > 0 && min_delay_ms >= 0 && max_delay_ms >= min_delay_ms; }

    // Makes the scratch folder when none was given; true when it is the soak's own.
    bool make_dir(const char* stem) {
        if (!dir.empty()) return false;
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        return true;
    }
};

}  // namespace rq::soak
