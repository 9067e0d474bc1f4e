/*
 * Turns a text script into actions on a Game whose platform services are fakes. Control goes from
 * run to run_line to run_command, which splits a line into words and lets execute pick the handler
 * for the first one. Handlers and their helpers report trouble by throwing, and run_command turns
 * that into a status: 1 for an expectation that did not hold, 2 for a script that cannot be
 * carried out. The game is replaced on relaunch, while the fakes, the store, the remembered
 * positions and the scene definition stay. The monkey drives this same class through run_command,
 * below the level at which history is kept.
 */
#include "driver/script_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "driver/controls.h"
#include "driver/monkey.h"
#include "game/root_nodes.h"
#include "game/settings.h"

namespace rq {

namespace {

// Thrown by bad and failed, and caught in run_command, so a check deep inside a handler can
// abandon the command without passing a status back through its callers.
struct ScriptError {
    int status;  // 1 failed expect, 2 bad script
    std::string message;
};

// Being noreturn, it can stand as a guard: node dereferences its pointer straight after calling
// this for null.
[[noreturn]] void bad(const std::string& why) {
    throw ScriptError{2, why};
}
[[noreturn]] void failed(const std::string& why) {
    throw ScriptError{1, why};
}

// Runs of blanks collapse and a trailing carriage return is dropped, so an argument can neither
// contain a blank nor be empty.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The word must be used up to its end: "12x" stops at the x and is not a whole number, while
// "99999999999" is consumed fully and is reported as out of range. A leading minus is accepted, so
// callers that need a count check the sign themselves.
int whole(const std::string& word) {
    int v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec == std::errc::result_out_of_range && end == word.data() + word.size())
        bad("number out of range: " + word);
    if (ec != std::errc() || end != word.data() + word.size()) bad("not a whole number: " + word);
    return v;
}

constexpr size_t max_line_bytes = 1 << 20;

// Reads one line without its newline; false at the end of the script. A line longer than
// max_line_bytes is cut there and `too_long` set (the run stops at it, so the rest is not read).
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    // Reading through the buffer leaves the stream's own state flags alone, so the caller must go
    // by the return value to notice the end.
    std::streambuf* buf = in.rdbuf();
    // The int keeps the end marker distinct from a byte of value 255, which a char could confuse
    // with it.
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        // Tested after the newline, so a line of exactly the limit still passes; it is the next
        // byte that makes it too long.
        if (line.size() == max_line_bytes) {
            too_long = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts, whereas an empty remainder after the final
    // newline does not.
    return !line.empty();
}

float number(const std::string& word) {
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    // The test for an empty word is needed because strtof would leave end on the terminator there
    // and look successful. Infinities and NaN parse, and so are refused separately.
    if (word.empty() || *end != '\0' || !std::isfinite(v)) bad("not a number: " + word);
    return v;
}

std::string coord(float v) {
    // The qualifier reaches the formatter declared in rq; a bare name would find the parser above,
    // which takes a string.
    return rq::number(v);
}

std::string join(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

// Matches whole leading words: the text "open a" fits the call "open a b" but not "open ab".
bool call_matches(const std::string& call, const std::string& text) {
    return call == text ||
           (call.size() > text.size() && call.compare(0, text.size(), text) == 0 && call[text.size()] == ' ');
}

}  // namespace

ScriptDriver::ScriptDriver(DriverOptions options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err) {
    // Must come before relaunch, which hands the store to the game. The default lives inside this
    // driver's own fakes, so it lasts across relaunches but not beyond the driver.
    if (!m_options.store) m_options.store = &m_fakes.memory_store;
    m_fakes.promo_content_url = settings::promo_content_url;
    relaunch();
}

ScriptDriver::~ScriptDriver() = default;

void ScriptDriver::relaunch() {
    // The old game is destroyed before its successor is built, so two games do not use the same
    // fakes and store at once. References into the old stage end here and must be looked up again.
    m_game.reset();
    // A scene is an immutable definition, so every launch of this run can share one; each
    // launch builds its live tree afresh.
    if (!m_scene) m_scene = m_options.scene ? m_options.scene() : root_scene();
    m_game = std::make_unique<Game>(m_fakes.services(m_options.store), m_scene);
    m_game->launch();
}

int ScriptDriver::run(std::istream& script, const std::string& file) {
    std::string line;
    bool too_long = false;
    for (int n = 1; read_line(script, line, too_long); ++n) {
        if (too_long) {
            // Flushing first keeps the script's output ahead of the error when both streams end up
            // in the same place.
            m_out.flush();
            m_err << file << ":" << n << ": line longer than " << max_line_bytes << " bytes\n";
            return 2;
        }
        if (int status = run_line(line, file, n)) return status;
    }
    return 0;
}

int ScriptDriver::run_line(const std::string& line, const std::string& file, int line_number) {
    std::string why;
    const int status = run_command(line, why);
    if (status) {
        m_out.flush();
        m_err << file << ":" << line_number << ": " << why << "\n";
    } else if (line.find_first_not_of(" \t\r") != std::string::npos &&
               line[line.find_first_not_of(" \t\r")] != '#') {
        // Lines that succeeded are kept, without blanks and comments, as the set-up a monkey
        // reproduction replays. The line is added after it has run, so a running monkey command
        // does not find itself in its own set-up.
        m_history.push_back(line);
    }
    return status;
}

int ScriptDriver::run_command(const std::string& line, std::string& why) {
    std::vector<std::string> words = split(line);
    // A # opens a comment as the first character of the first word; later in the line it is an
    // ordinary argument. Such lines succeed and leave `why` untouched.
    if (words.empty() || words[0][0] == '#') return 0;
    try {
        execute(words);
    } catch (const ScriptError& e) {
        why = e.message;
        return e.status;
    }
    return 0;
}

Clip& ScriptDriver::node(const std::string& path) {
    Clip* c = m_game->stage().find(path);
    // A missing node is a fault of the script (status 2), not a failed expectation; expect_of_node
    // therefore handles "absent" before it calls this.
    if (!c) bad("no node at path " + path);
    return *c;
}

void ScriptDriver::tap_at(float x, float y) {
    // No tick passes between the press and the release.
    m_game->pointer_down(x, y);
    m_game->pointer_up(x, y);
}

namespace {

// The count includes the command word: need(w, 3) asks for two arguments.
void need(const std::vector<std::string>& w, size_t n) {
    if (w.size() != n) bad(w[0] + ": expected " + std::to_string(n - 1) + " argument(s)");
}

}  // namespace

std::pair<float, float> ScriptDriver::centre(Clip& c) {
    // Whether the node is on screen is not asked here; the monkey's Runner checks that itself
    // before running a line.
    art::Rect b = m_game->stage().bounds(c);
    if (b.empty()) bad(c.path() + " has no on-screen area");
    return std::pair{b.cx(), b.cy()};
}

void ScriptDriver::execute(const Words& w) {
    using Step = void (ScriptDriver::*)(const Words&);
    // Commands that share a handler are told apart there by w[0] again, and several handlers end
    // in a plain else. A new name added to this table needs its own branch in the handler, or it
    // would act as that last case: in device_command, a relaunch.
    static const std::pair<std::string_view, Step> steps[] = {
        {"tick", &ScriptDriver::run_ticks},
        {"monkey", &ScriptDriver::run_monkey_play},
        {"tap", &ScriptDriver::pointer_command},
        {"tapat", &ScriptDriver::pointer_command},
        {"press", &ScriptDriver::pointer_command},
        {"move", &ScriptDriver::pointer_command},
        {"release", &ScriptDriver::pointer_command},
        {"drag", &ScriptDriver::pointer_command},
        {"key", &ScriptDriver::device_command},
        {"background", &ScriptDriver::device_command},
        {"foreground", &ScriptDriver::device_command},
        {"relaunch", &ScriptDriver::device_command},
        {"net", &ScriptDriver::platform_command},
        {"ads", &ScriptDriver::platform_command},
        {"media", &ScriptDriver::platform_command},
        {"store", &ScriptDriver::store_command},
        {"show", &ScriptDriver::node_command},
        {"hide", &ScriptDriver::node_command},
        {"play", &ScriptDriver::node_command},
        {"stop", &ScriptDriver::node_command},
        {"goto", &ScriptDriver::node_command},
        {"print", &ScriptDriver::report_command},
        {"remember", &ScriptDriver::report_command},
        {"controls", &ScriptDriver::report_command},
        {"calls", &ScriptDriver::report_command},
        {"screenshot", &ScriptDriver::report_command},
        {"expect", &ScriptDriver::expect},
    };
    for (const auto& [name, step] : steps)
        if (w[0] == name) return (this->*step)(w);
    bad("unknown command " + w[0]);
}

void ScriptDriver::run_ticks(const Words& w) {
    need(w, 2);
    int n = whole(w[1]);
    // Without this a negative count would run no ticks and pass silently. Zero is allowed.
    if (n < 0) bad("tick: a negative count");
    for (int i = 0; i < n; ++i) m_game->tick();
}

void ScriptDriver::run_monkey_play(const Words& w) {
    need(w, 3);
    MonkeyOptions o{
        .seed = static_cast<std::uint64_t>(whole(w[1])), .ticks = whole(w[2]), .menus = game_menus()};
    // A negative seed has already wrapped to a huge unsigned value above, so the sign is tested on
    // the word itself, before the options are used. Both numbers go through an int, which caps
    // them at 2147483647.
    if (whole(w[1]) < 0 || o.ticks < 0) bad("monkey: expected SEED TICKS, both whole and not negative");
    // The stream plays on this driver, so the lines after this one find the game and store as it
    // left them. A fault it finds counts as a failed expectation, status 1.
    if (std::string fault = run_monkey(*this, o, m_out); !fault.empty()) failed(fault);
}

// tap, tapat, press, move, release, drag.
void ScriptDriver::pointer_command(const Words& w) {
    const std::string& cmd = w[0];
    if (cmd == "tap") {
        need(w, 2);
        auto [x, y] = centre(node(w[1]));
        tap_at(x, y);
    } else if (cmd == "tapat") {
        need(w, 3);
        tap_at(number(w[1]), number(w[2]));
    } else if (cmd == "press") {
        // The word count picks the form: a node path, or a pair of coordinates.
        if (w.size() == 2) {
            auto [x, y] = centre(node(w[1]));
            m_game->pointer_down(x, y);
        } else {
            need(w, 3);
            m_game->pointer_down(number(w[1]), number(w[2]));
        }
    } else if (cmd == "move") {
        need(w, 3);
        m_game->pointer_move(number(w[1]), number(w[2]));
    } else if (cmd == "release") {
        need(w, 1);
        // The command carries no position, so the pointer goes up where the stage last had it.
        m_game->pointer_up(m_game->stage().pointer_x(), m_game->stage().pointer_y());
    } else if (w.size() == 4 && w[2] == "onto") {
        Clip& piece = node(w[1]);
        auto [px, py] = centre(piece);
        // Both centres are taken before the pointer goes down, so a target that moves in answer to
        // the press is still aimed at where it was.
        auto [tx, ty] = centre(node(w[3]));
        m_game->pointer_down(px, py);
        // Four even steps, the last one on the target: from x 100 to 300 the moves go to 150, 200,
        // 250 and 300, so the piece has arrived before the release.
        for (int i = 1; i <= 4; ++i) m_game->pointer_move(px + (tx - px) * i / 4, py + (ty - py) * i / 4);
        m_game->pointer_up(tx, ty);
    } else if (w.size() == 5 && w[2] == "by") {
        auto [px, py] = centre(node(w[1]));
        float dx = number(w[3]), dy = number(w[4]);
        m_game->pointer_down(px, py);
        // The same four steps, relative to the start: a DX of 40 moves to 10, 20, 30 and 40 beyond
        // the centre.
        for (int i = 1; i <= 4; ++i) m_game->pointer_move(px + dx * i / 4, py + dy * i / 4);
        m_game->pointer_up(px + dx, py + dy);
    } else {
        bad("drag: use 'drag PATH onto TARGET' or 'drag PATH by DX DY'");
    }
}

// key, background, foreground, relaunch.
void ScriptDriver::device_command(const Words& w) {
    const std::string& cmd = w[0];
    if (cmd == "key") {
        need(w, 2);
        static const std::pair<const char*, Key> keys[] = {
            {"back", Key::Back}, {"tab", Key::Tab}, {"shift-tab", Key::ShiftTab}, {"enter", Key::Enter}};
        const auto* k = std::find_if(std::begin(keys), std::end(keys),
                                     [&](const auto& named) { return w[1] == named.first; });
        if (k == std::end(keys)) bad("key: expected back, tab, shift-tab or enter");
        m_game->key_down(k->second);
        // Leaves before the check below, which holds the remaining commands to no arguments.
        return;
    }
    need(w, 1);
    if (cmd == "background")
        m_game->deactivate();
    else if (cmd == "foreground")
        m_game->activate();
    else
        relaunch();
}

// What the fakes report: net, ads, media.
void ScriptDriver::platform_command(const Words& w) {
    const std::string& cmd = w[0];
    if (cmd == "net") {
        // Built completely before it replaces the fake's list, so a bad argument leaves the old
        // one in place. A bare "net" sets an empty list.
        std::vector<NetInterface> list;
        for (size_t i = 1; i < w.size(); ++i) {
            // The last colon splits, so a name may contain colons itself: "eth0:1:up" is the
            // interface "eth0:1", up. A colon in first place would leave no name and is refused.
            size_t colon = w[i].rfind(':');
            if (colon == std::string::npos || colon == 0)
                bad("net: expected NAME:up or NAME:down, got " + w[i]);
            std::string state = w[i].substr(colon + 1);
            if (state != "up" && state != "down") bad("net: expected NAME:up or NAME:down, got " + w[i]);
            list.push_back({w[i].substr(0, colon), state == "up"});
        }
        m_fakes.network.list = list;
    } else if (cmd == "ads") {
        need(w, 3);
        bool ready = w[2] == "ready";
        if (!ready && w[2] != "unready") bad("ads: expected ready or unready, got " + w[2]);
        if (w[1] == "interstitial")
            m_fakes.ads.interstitial_is_ready = ready;
        else if (w[1] == "video")
            m_fakes.ads.video_is_ready = ready;
        else
            bad("ads: expected interstitial or video, got " + w[1]);
    } else if (w.size() >= 2 && w[1] == "address") {
        need(w, 3);
        // A dash stands for no address, since split cannot yield an empty word.
        m_fakes.promo_content_url = w[2] == "-" ? "" : w[2];  // for the next launch
    } else {
        // A bare "media" also lands here, because the branch above looks at w[1] only when it
        // exists, and is then refused for its word count.
        need(w, 2);
        if (w[1] != "ok" && w[1] != "fail") bad("media: expected ok, fail or address URL, got " + w[1]);
        m_fakes.media.succeeds = w[1] == "ok";
    }
}

void ScriptDriver::store_command(const Words& w) {
    if (w.size() == 4) {
        // Goes straight to the store without telling the running game. The value is a single word,
        // as split has cut it.
        m_options.store->write(w[1], w[2], w[3]);
    } else {
        need(w, 3);
        auto v = m_options.store->read(w[1], w[2]);
        // An absent record prints as a dash, the same as a stored dash would.
        m_out << (v ? *v : "-") << "\n";
    }
}

// show, hide, play, stop, goto: test set-up, acting on a node as another clip's action would.
void ScriptDriver::node_command(const Words& w) {
    const std::string& cmd = w[0];
    if (cmd == "goto") {
        need(w, 3);
        node(w[1]).go_to_and_stop(whole(w[2]));
        return;
    }
    need(w, 2);
    Clip& c = node(w[1]);
    if (cmd == "show")
        c.show();
    else if (cmd == "hide")
        c.hide();
    else if (cmd == "play")
        c.play();
    else
        c.stop();
}

// print, remember, controls, calls, screenshot.
void ScriptDriver::report_command(const Words& w) {
    const std::string& cmd = w[0];
    Stage& stage = m_game->stage();
    if (cmd == "print") {
        need(w, 2);
        m_out << node_line(stage, node(w[1]), w[1]) << "\n";
    } else if (cmd == "remember") {
        need(w, 2);
        Clip& c = node(w[1]);
        // Drops an earlier entry for the same path, so "expect returned" compares with the latest
        // position.
        std::erase_if(m_remembered, [&](const auto& r) { return r.first == w[1]; });
        // Keeps the path's text and the coordinates rather than the clip, so the entry stays
        // usable after a relaunch has replaced the tree.
        m_remembered.push_back({w[1], {c.x(), c.y()}});
    } else if (cmd == "controls") {
        need(w, 1);
        for (const ControlReach& c : reach_of_controls(stage)) m_out << describe(c) << "\n";
    } else if (cmd == "calls") {
        need(w, 1);
        for (const std::string& c : m_fakes.calls.take()) m_out << c << "\n";
    } else {
        if (w.size() != 2 && w.size() != 4) bad("screenshot: expected FILE [W H]");
        int width = w.size() == 4 ? whole(w[2]) : static_cast<int>(design_width);
        int height = w.size() == 4 ? whole(w[3]) : static_cast<int>(design_height);
        // Both sides must lie in 1 to 8192, checked before the renderer is asked for an image.
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) bad("screenshot: size out of range");
        if (!m_options.screenshot) bad("screenshot: renderer not built yet");
        // The renderer reports failure in words; an empty answer means it succeeded.
        std::string why = m_options.screenshot(stage, w[1], width, height);
        if (!why.empty()) bad("screenshot: " + why);
    }
}

// expect uncovered, call, nocall, store, and the checks of one node.
void ScriptDriver::expect(const Words& w) {
    // Comes before the length check because this form has just two words, where the others need at
    // least three.
    if (w.size() == 2 && w[1] == "uncovered") {
        std::string covered = covered_without_capture(reach_of_controls(m_game->stage()));
        if (!covered.empty()) failed("expected every control uncovered, got " + covered);
        return;
    }
    if (w.size() < 3) bad("expect: missing what to check");
    if (w[1] == "call") {
        std::string text = join(w, 2);
        const auto& calls = m_fakes.calls.calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (call_matches(calls[i], text)) {
                // Consumes the match and the calls before it, so successive expectations also
                // check order. With calls a, b, c, expecting b (i = 1) removes two and leaves c;
                // expecting a after that fails. The return must follow at once, as the list under
                // the loop has changed.
                m_fakes.calls.erase_front(i + 1);
                return;
            }
        std::string got;
        for (const auto& c : calls) got += (got.empty() ? "" : " | ") + c;
        failed("expected call " + text + ", got " + (got.empty() ? "no calls" : got));
    }
    if (w[1] == "nocall") {
        std::string prefix = join(w, 2);
        // A plain character prefix, looser than call_matches: "nocall ad" also objects to a call
        // starting with "ads". Nothing is consumed, and calls already removed by an earlier
        // "expect call" are not seen.
        for (const auto& c : m_fakes.calls.calls())
            if (c.compare(0, prefix.size(), prefix) == 0) failed("expected no call " + prefix + ", got " + c);
        return;
    }
    if (w[1] == "store") {
        need(w, 5);
        auto v = m_options.store->read(w[2], w[3]);
        // With a dash for a missing record, "expect store A B -" checks that nothing is stored
        // there.
        std::string got = v ? *v : "-";
        if (got != w[4]) failed("expected store " + w[2] + " " + w[3] + " " + w[4] + ", got " + got);
        return;
    }
    // Whatever was not a keyword above is taken as a node path.
    expect_of_node(w);
}

void ScriptDriver::expect_of_node(const Words& w) {
    const std::string& path = w[1];
    const std::string& what = w[2];
    if (what == "absent") {
        need(w, 3);
        if (m_game->stage().find(path)) failed("expected " + path + " absent, got present");
        return;
    }
    Clip& c = node(path);
    // Ends the command with status 1 when the condition is false. The texts are built even when it
    // holds, so making them must not change the node.
    auto check = [&](bool ok, const std::string& want, const std::string& got) {
        if (!ok) failed("expected " + path + " " + want + ", got " + got);
    };
    if (what == "frame") {
        need(w, 4);
        int want = whole(w[3]);
        check(c.current_frame() == want, "frame " + w[3], "frame " + std::to_string(c.current_frame()));
    } else if (what == "label") {
        need(w, 4);
        std::string got(c.current_label());
        // A node without a current label is written as a dash, which a script can name as a word.
        if (got.empty()) got = "-";
        check(got == w[3], "label " + w[3], "label " + got);
    } else if (what == "playing" || what == "stopped") {
        need(w, 3);
        bool p = c.playing();
        check(p == (what == "playing"), what, p ? "playing" : "stopped");
    } else if (what == "visible" || what == "hidden") {
        need(w, 3);
        bool v = c.visible();
        check(v == (what == "visible"), what, v ? "visible" : "hidden");
    } else if (what == "onscreen" || what == "offscreen") {
        need(w, 3);
        bool o = c.on_screen();
        check(o == (what == "onscreen"), what, o ? "onscreen" : "offscreen");
    } else if (what == "at") {
        need(w, 5);
        float x = number(w[3]), y = number(w[4]);
        // Half a unit of slack on each axis: "at 100 40" accepts an x from 99.5 to 100.5.
        check(std::fabs(c.x() - x) <= 0.5f && std::fabs(c.y() - y) <= 0.5f, "at " + w[3] + " " + w[4],
              "at " + coord(c.x()) + " " + coord(c.y()));
    } else if (what == "text" || what == "shows") {
        // The rest of the line; "text -" for a node that draws no text.
        if (w.size() < 4) bad("expect " + what + ": missing the text");
        // The words are rejoined with single blanks, so a longer run of blanks in the script does
        // not reach the comparison.
        const std::string want = join(w, 3);
        const std::string got = shown_text(m_game->stage(), c);
        // "shows" accepts a match anywhere in the text and takes a dash literally; "text" needs
        // equality and reads a lone dash as no text.
        const bool ok =
            what == "shows" ? got.find(want) != std::string::npos : got == (want == "-" ? "" : want);
        check(ok, what + " \"" + want + "\"", "text \"" + got + "\"");
    } else if (what == "returned") {
        need(w, 3);
        auto it = std::find_if(m_remembered.begin(), m_remembered.end(),
                               [&](const auto& r) { return r.first == path; });
        // Asking about a path that was not remembered under this same spelling is a script error,
        // not a failed check.
        if (it == m_remembered.end()) bad("expect returned: " + path + " was not remembered");
        auto [x, y] = it->second;
        check(std::fabs(c.x() - x) <= 0.5f && std::fabs(c.y() - y) <= 0.5f,
              "returned to " + coord(x) + " " + coord(y), "at " + coord(c.x()) + " " + coord(c.y()));
    } else {
        bad("expect: unknown check " + what);
    }
}

}  // namespace rq
