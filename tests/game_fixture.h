// The fixture of game tests: the real game under the script driver, with helpers to act, tick and
// read nodes, and a per-tick trace of the paths a test watches, printed when an expectation fails.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/script_driver.h"

namespace rq::testing {

class GameTest : public ::testing::Test {
protected:
    GameTest() = default;
    explicit GameTest(DriverOptions options) : driver{std::move(options), out, m_err} {}

    // Runs driver lines; a failed expect or a bad line fails the test with the driver's message.
    void run(const std::string& script) {
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) {
            m_err.str("");
            if (driver.run_line(line, "test", ++m_line) != 0) ADD_FAILURE() << line << "\n" << m_err.str();
        }
    }
    void tap(const std::string& path) { run("tap " + path); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            driver.game().tick();
            record();
        }
    }
    void relaunch() { run("relaunch"); }

    Stage& stage() { return driver.game().stage(); }
    Clip* find(const std::string& path) { return stage().find(path); }
    // A node the test needs: a missing one fails the test here, not with a crash later.
    Clip& node(const std::string& path) {
        Clip* c = find(path);
        if (!c) throw std::runtime_error("no node at " + path);
        return *c;
    }
    int frame(const std::string& path) { return node(path).current_frame(); }
    bool playing(const std::string& path) { return node(path).playing(); }
    bool shown(const std::string& path) { return node(path).on_screen(); }
    std::string label(const std::string& path) { return std::string(node(path).current_label()); }
    // A two-digit counter of answerNum; the tens digit counts on past 9.
    int count(bool correct) {
        const std::string c = correct ? "answerNum.answerNumCorrect.answerNumCorrect"
                                      : "answerNum.answerNumWrong.answerNumWrong";
        return (frame(c + "2") - 1) * 10 + frame(c + "1") - 1;
    }
    int lives_lost() { return frame("health") - 1; }

    std::string stored(const std::string& record, const std::string& property) {
        auto v = driver.fakes().memory_store.read(record, property);
        return v ? *v : "-";
    }
    void store(const std::string& record, const std::string& property, const std::string& value) {
        driver.fakes().memory_store.write(record, property, value);
    }
    std::vector<std::string> calls() { return driver.fakes().calls.take(); }

    // Watch these paths: each tick after which one of them changed frame is kept in the trace.
    void watch(std::vector<std::string> paths) {
        m_watched = std::move(paths);
        record();
    }
    std::string trace() const { return m_trace.str(); }

    void TearDown() override {
        if (HasFailure() && !m_trace.str().empty())
            std::cerr << "Trace of the watched nodes:\n" << m_trace.str();
    }

    std::ostringstream out, m_err;
    ScriptDriver driver{DriverOptions{}, out, m_err};

private:
    void record() {
        if (m_watched.empty()) return;
        std::string line;
        bool changed = false;
        for (const std::string& p : m_watched) {
            Clip* c = find(p);
            const int f = c ? c->current_frame() : 0;
            auto [it, fresh] = m_last.try_emplace(p, f);
            if (!fresh && it->second != f) changed = true;
            it->second = f;
            line += " " + p + "=" + (c ? std::to_string(f) : "absent");
        }
        if (changed || m_trace.str().empty())
            m_trace << "tick " << stage().tick_count() << ":" << line << "\n";
    }

    int m_line = 0;
    std::vector<std::string> m_watched;
    std::map<std::string, int> m_last;
    std::ostringstream m_trace;
};

}  // namespace rq::testing
