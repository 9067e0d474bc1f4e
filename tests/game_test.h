// A fixture that plays the real game through the script driver and the recording fakes, with
// the questions tests ask of it: a node's frame, whether it plays or is on screen, the counters.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "driver/script_driver.h"
#include "game/paths.h"

namespace rq {

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(DriverOptions options = {}) : driver{std::move(options), out, err} {}

    // One driver command; a failed one fails the test with the driver's reason.
    void run(const std::string& command) {
        if (driver.run_line(command, "test", ++line) != 0) ADD_FAILURE() << command << ": " << err.str();
    }
    void tap(const std::string& path) { run("tap " + path); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) driver.game().tick();
    }

    Clip* node(const std::string& path) {
        Clip* c = driver.game().stage().find(path);
        if (!c) ADD_FAILURE() << "no node " << path;
        return c;
    }
    bool exists(const std::string& path) { return driver.game().stage().find(path) != nullptr; }
    int frame(const std::string& path) {
        Clip* c = node(path);
        return c ? c->current_frame() : 0;
    }
    bool playing(const std::string& path) {
        Clip* c = node(path);
        return c && c->playing();
    }
    bool shown(const std::string& path) {
        Clip* c = node(path);
        return c && c->on_screen();
    }
    std::string label(const std::string& path) {
        Clip* c = node(path);
        return c ? std::string(c->current_label()) : "";
    }
    // A two-digit counter of answerNum; the tens digit counts on past 9.
    int count(bool correct) {
        return correct ? (frame(paths::correct_tens) - 1) * 10 + frame(paths::correct_units) - 1
                       : (frame(paths::wrong_tens) - 1) * 10 + frame(paths::wrong_units) - 1;
    }

    std::ostringstream out, err;
    ScriptDriver driver;
    int line = 0;
};

}  // namespace rq
