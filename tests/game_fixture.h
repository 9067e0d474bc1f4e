// A fixture that plays the real game through the script driver and the recording fakes, with
// the reads that game tests share. `Base` is the GoogleTest base (::testing::Test, or
// ::testing::TestWithParam<T> for a table of cases).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/script_driver.h"

namespace rq::testing {

template <class Base = ::testing::Test>
class GameTest : public Base {
protected:
    // One driver command; a bad or failed one fails the test with the driver's reason.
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
        const std::string c = correct ? "answerNum.answerNumCorrect.answerNumCorrect"
                                      : "answerNum.answerNumWrong.answerNumWrong";
        return (frame(c + "2") - 1) * 10 + frame(c + "1") - 1;
    }
    int lives_lost() { return frame("health") - 1; }

    std::ostringstream out, err;
    ScriptDriver driver{DriverOptions{}, out, err};
    int line = 0;
};

}  // namespace rq::testing
