// The script driver: runs the real game headless against the recording fakes, one command a line.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/fakes.h"
#include "shell/game.h"

namespace rq {

struct DriverOptions {
    Store* store = nullptr;  // the store every launch uses; the driver keeps a memory store if null
    // Renders the stage to a PNG; returns an empty string or the reason it failed.
    std::function<std::string(Stage&, const std::string& file, int width, int height)> screenshot;
    // The scene to run; the game's root scene when empty.
    std::function<ClipDefPtr()> scene;
};

class ScriptDriver {
public:
    ScriptDriver(DriverOptions options, std::ostream& out, std::ostream& err);
    ~ScriptDriver();

    // Runs every line; returns 0 when every expect held, 1 at the first failed expect, 2 for a bad
    // script. `file` names the script in messages.
    int run(std::istream& script, const std::string& file);
    int run_line(const std::string& line, const std::string& file, int line_number);
    // One line, neither kept in the history nor reported: the status as above, the reason in `why`.
    int run_command(const std::string& line, std::string& why);

    // The lines run so far by run_line, comments left out: where a reproduction starts from.
    const std::vector<std::string>& history() const { return m_history; }
    const DriverOptions& options() const { return m_options; }

    Game& game() { return *m_game; }
    FakePlatform& fakes() { return m_fakes; }

private:
    struct Failure {
        int status;
        std::string message;
    };
    using Words = std::vector<std::string>;
    void relaunch();
    // One command, by its first word; each step below takes the commands its comment lists.
    void execute(const Words& words);
    void run_ticks(const Words& w);
    void run_monkey_play(const Words& w);
    void pointer_command(const Words& w);
    void device_command(const Words& w);
    void platform_command(const Words& w);
    void store_command(const Words& w);
    void node_command(const Words& w);
    void report_command(const Words& w);
    void expect(const Words& w);
    void expect_of_node(const Words& w);
    Clip& node(const std::string& path);
    std::pair<float, float> centre(Clip& c);
    void tap_at(float x, float y);

    DriverOptions m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    FakePlatform m_fakes;
    std::map<std::string, ClipDefPtr> m_scenes;  // by language, each built at its first launch
    std::unique_ptr<Game> m_game;
    std::vector<std::pair<std::string, std::pair<float, float>>> m_remembered;
    std::vector<std::string> m_history;
};

}  // namespace rq
