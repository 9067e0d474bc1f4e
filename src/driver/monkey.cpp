#include "driver/monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "game/paths.h"
#include "levels/levels.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define RQ_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RQ_UNDER_ASAN 1
#endif
#endif

namespace rq {

namespace {

using Lines = std::vector<std::string>;
using SteadyClock = std::chrono::steady_clock;

constexpr int max_route_steps = 12;
constexpr int route_wait_ticks = 24;  // 1 s at 24 Hz after each tap of a route, for a screen to settle
constexpr int route_idle_ticks = 48;  // 2 s at 24 Hz when nothing on screen leads back
constexpr long memory_growth_limit_kb = 4096;

// splitmix64: the same stream from a seed with every compiler and library.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(below(static_cast<int>(from.size())))];
    }

private:
    std::uint64_t m_state;
};

std::string whole(float v) {
    return std::to_string(std::lround(v));
}

std::string last_name(const std::string& path) {
    std::string name = path.substr(path.rfind('.') + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

long resident_kb() {
#ifdef __linux__
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

long peak_resident_kb() {
#ifdef __linux__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

// A driver of its own on a fresh memory store, for reproductions; it prints nowhere.
struct FreshDriver {
    explicit FreshDriver(const DriverOptions& like) : driver(options_like(like), null, null) {}
    static DriverOptions options_like(const DriverOptions& like) {
        DriverOptions o;
        o.scene = like.scene;
        return o;
    }
    std::ostream null{nullptr};
    ScriptDriver driver;
};

// Runs lines on one driver and checks the invariants after each.
class Runner {
public:
    // `watch_controls`: find what every control reaches after each line (the stream chooses from
    // them, and the cover check needs them); else only on refresh_controls().
    Runner(ScriptDriver& driver, Lines* record, bool watch_controls)
        : m_driver(driver), m_record(record), m_watch_controls(watch_controls) {}

    std::optional<Violation> run(const std::string& line) {
        if (m_record) m_record->push_back(line);
        // The driver taps where an off-screen node would be, which a cut-down script must not
        // lean on: it would read as a tap on something that is not there.
        if (std::string off = offscreen_target(line); !off.empty())
            return Violation{"driver", line,
                             "the line '" + line + "' acts on " + off + ", which is off screen", ""};
        std::string why;
        if (m_driver.run_command(line, why) != 0)
            return Violation{"driver", line, "the line '" + line + "' failed: " + why, ""};
        // Nothing reads the calls of a run this long; kept, they would grow with it.
        m_driver.fakes().calls.clear();
        return check();
    }

    std::optional<Violation> check() {
        if (m_watch_controls) refresh_controls();
        return m_invariants.check(stage(), *m_driver.options().store,
                                  m_watch_controls ? &m_controls : nullptr);
    }

    void refresh_controls() { m_controls = reach_of_controls(stage()); }

    // The node a tap, press or drag line names when it is not on screen; empty otherwise.
    std::string offscreen_target(const std::string& line) {
        for (const char* verb : {"tap ", "press ", "drag "}) {
            if (line.rfind(verb, 0) != 0) continue;
            const size_t from = std::string_view(verb).size();
            std::string path = line.substr(from, line.find(' ', from) - from);
            Clip* c = stage().find(path);
            if (c && !c->on_screen()) return path;
            if (std::string_view(verb) == "drag " && line.find(" onto ") != std::string::npos) {
                std::string target = line.substr(line.find(" onto ") + 6);
                Clip* t = stage().find(target);
                if (t && !t->on_screen()) return target;
            }
        }
        return "";
    }
    const std::vector<ControlReach>& controls() const { return m_controls; }
    Stage& stage() { return m_driver.game().stage(); }
    ScriptDriver& driver() { return m_driver; }

private:
    ScriptDriver& m_driver;
    Lines* m_record;
    bool m_watch_controls;
    Invariants m_invariants;
    std::vector<ControlReach> m_controls;
};

bool at_menu(const std::vector<ControlReach>& controls, const std::vector<std::string>& menus) {
    for (const ControlReach& c : controls) {
        if (!c.covered_by.empty()) continue;
        for (const std::string& m : menus)
            if (c.path == m ||
                (c.path.size() > m.size() && c.path.compare(0, m.size(), m) == 0 && c.path[m.size()] == '.'))
                return true;
    }
    return false;
}

// From where the run stands: taps on back controls, or else on controls that skip, close or stay
// something, with waits between, until a menu is reached.
std::optional<Violation> route_to_menu(Runner& r, const std::vector<std::string>& menus) {
    std::string tried;
    for (int step = 0; step < max_route_steps; ++step) {
        r.refresh_controls();
        if (at_menu(r.controls(), menus)) return std::nullopt;
        std::string pick;
        for (const char* word : {"back", "skip", "close", "continue", "stay"}) {
            for (auto c = r.controls().rbegin(); c != r.controls().rend() && pick.empty(); ++c)
                if (c->covered_by.empty() && last_name(c->path).find(word) != std::string::npos)
                    pick = c->path;
            if (!pick.empty()) break;
        }
        if (!pick.empty()) tried += (tried.empty() ? "" : ", ") + pick;
        if (auto v = r.run(pick.empty() ? "tick " + std::to_string(route_idle_ticks) : "tap " + pick))
            return v;
        if (!pick.empty())
            if (auto v = r.run("tick " + std::to_string(route_wait_ticks))) return v;
    }
    r.refresh_controls();
    if (at_menu(r.controls(), menus)) return std::nullopt;
    std::string reached;
    for (const ControlReach& c : r.controls())
        if (c.covered_by.empty()) reached += (reached.empty() ? "" : ", ") + c.path;
    return Violation{"soft-lock", "",
                     "no menu after " + std::to_string(max_route_steps) +
                         " steps of back taps and waits (tapped " + (tried.empty() ? "nothing" : tried) +
                         "; reached now: " + (reached.empty() ? "nothing" : reached) + ")",
                     ""};
}

// The random stream: each event is one driver line, chosen from what is on screen.
class Stream {
public:
    explicit Stream(std::uint64_t seed) : m_random(seed) {}

    std::string next_event(Runner& r) {
        Stage& stage = r.stage();
        std::vector<const ControlReach*> reached;
        for (const ControlReach& c : r.controls())
            if (c.covered_by.empty() && addressable(stage, c.path)) reached.push_back(&c);
        if (m_pointer_down) {
            const int p = m_random.below(100);
            if (p < 55) return move(stage, reached);
            if (p < 90) return m_pointer_down = false, "release";
        }
        const int p = m_random.below(100);
        if (p < 48 && !reached.empty()) return released("tap " + m_random.pick(reached)->path);
        if (p < 58 || reached.empty()) return released(tap_anywhere());
        if (p < 64) {
            m_pointer_down = true;
            return "press " + pressable(stage, reached);
        }
        if (p < 70) return released(drag_onto(stage, pressable(stage, reached)));
        if (p < 73)
            return released("drag " + pressable(stage, reached) + " by " +
                            std::to_string(m_random.between(-400, 400)) + " " +
                            std::to_string(m_random.between(-300, 300)));
        if (p < 77) {
            // With keyboard play on, some of the key presses are its keys (the stream of a game
            // with the option off is as it always was).
            if (!stage.services().a11y.keyboard || p < 74) return "key back";
            static const Lines keys = {"key tab", "key enter", "key shift-tab"};
            return keys[static_cast<size_t>(p - 74)];
        }
        if (p < 80) return "background";
        if (p < 83) return "foreground";
        if (p < 84) return released("relaunch");
        if (p < 89) {
            static const Lines nets = {"net wifi:up", "net wifi:down", "net mobile:up",
                                       "net eth0:up", "net",           "net eth0:up wifi:down mobile:up"};
            return m_random.pick(nets);
        }
        if (p < 95) {
            static const Lines ads = {"ads interstitial ready", "ads interstitial unready", "ads video ready",
                                      "ads video unready"};
            return m_random.pick(ads);
        }
        if (p < 99) return m_random.below(2) ? "media ok" : "media fail";
        return "tick " + std::to_string(m_random.between(100, 2000));  // the player looks away
    }

    // The ticks after an event: mostly a few, now and then a few seconds.
    int ticks_after() {
        const int p = m_random.below(100);
        if (p < 40) return 0;
        if (p < 80) return m_random.between(1, 6);
        if (p < 97) return m_random.between(7, 40);
        return m_random.between(41, 400);
    }

    bool pointer_down() const { return m_pointer_down; }
    void pointer_released() { m_pointer_down = false; }

private:
    static bool addressable(Stage& stage, const std::string& path) {
        Clip* c = stage.find(path);
        return c && c->on_screen() && !stage.bounds(*c).empty();
    }

    std::string released(std::string line) {
        m_pointer_down = false;
        return line;
    }

    std::string tap_anywhere() {
        return "tapat " + std::to_string(m_random.below(static_cast<int>(design_width))) + " " +
               std::to_string(m_random.below(static_cast<int>(design_height)));
    }

    // A piece when one is on screen (pieces take presses), else any control.
    std::string pressable(Stage& stage, const std::vector<const ControlReach*>& reached) {
        std::vector<const ControlReach*> pieces;
        for (const ControlReach* c : reached)
            if (stage.find(c->path)->armed(PointerEvent::Press)) pieces.push_back(c);
        if (!pieces.empty() && m_random.below(4)) return m_random.pick(pieces)->path;
        return m_random.pick(reached)->path;
    }

    std::string move(Stage& stage, const std::vector<const ControlReach*>& reached) {
        float x = stage.pointer_x() + static_cast<float>(m_random.between(-120, 120));
        float y = stage.pointer_y() + static_cast<float>(m_random.between(-120, 120));
        if (m_random.below(2) && !reached.empty()) {
            art::Rect b = m_random.pick(reached)->area;
            x = b.cx(), y = b.cy();
        }
        return "move " + whole(x) + " " + whole(y);
    }

    // Onto a node drawn in the same screen as the piece (a target, most likely, or a neighbour).
    std::string drag_onto(Stage& stage, const std::string& piece_path) {
        Clip* piece = stage.find(piece_path);
        Clip* screen = piece;
        while (screen->parent() && screen->parent()->parent()) screen = screen->parent();
        std::vector<std::string> targets;
        collect_targets(stage, *screen, piece, targets);
        if (targets.empty()) return "drag " + piece_path + " by 0 0";
        return "drag " + piece_path + " onto " + m_random.pick(targets);
    }

    static void collect_targets(Stage& stage, Clip& c, const Clip* piece, std::vector<std::string>& out) {
        if (!c.on_screen()) return;
        if (&c != piece && !c.name().empty()) {
            std::string path = c.path();
            if (stage.find(path) == &c && !stage.bounds(c).empty()) out.push_back(std::move(path));
        }
        for (const auto& child : c.slots())
            if (child) collect_targets(stage, *child, piece, out);
    }

    Random m_random;
    bool m_pointer_down = false;
};

struct Outcome {
    long events = 0, ticks = 0;
    int relaunches = 0, routes = 0;
    std::optional<Violation> failure;
    size_t route_start = 0;  // in the recorded lines, where the failing route began
    long base_kb = 0, end_kb = 0;
};

// The stream on `driver` until `options.ticks` have passed or an invariant fails.
Outcome stream_run(ScriptDriver& driver, const MonkeyOptions& options, Lines* record) {
    Outcome o;
    Runner r(driver, record, true);
    Stream stream(options.seed);
#ifdef RQ_UNDER_ASAN
    const bool watch_memory = false;  // the sanitizer's quarantine grows by design; it checks leaks itself
#else
    const bool watch_memory = options.ticks >= options.memory_min_ticks && resident_kb() > 0;
#endif
    const long memory_base_tick = options.ticks / 5;  // after the caches have filled
    auto route = [&]() {
        if (stream.pointer_down()) {
            stream.pointer_released();
            if ((o.failure = r.run("release"))) return;
        }
        o.route_start = record ? record->size() : 0;
        o.failure = route_to_menu(r, options.menus);
        ++o.routes;
    };
    if ((o.failure = r.check())) return o;
    while (o.ticks < options.ticks) {
        std::string line = stream.next_event(r);
        if (line == "relaunch") ++o.relaunches;
        if (line.rfind("tick ", 0) == 0) {
            const long n = std::min(std::stol(line.substr(5)), options.ticks - o.ticks);
            line = "tick " + std::to_string(n);
            o.ticks += n;
        }
        if ((o.failure = r.run(line))) return o;
        ++o.events;
        if (driver.fakes().device.exited) {  // the player starts the game again
            driver.fakes().device.exited = false;
            ++o.relaunches;
            if ((o.failure = r.run("relaunch"))) return o;
        }
        if (long n = std::min<long>(stream.ticks_after(), options.ticks - o.ticks); n > 0) {
            o.ticks += n;
            if ((o.failure = r.run("tick " + std::to_string(n)))) return o;
        }
        if (options.route_every > 0 && o.events % options.route_every == 0) {
            route();
            if (o.failure) return o;
        }
        if (watch_memory && !o.base_kb && o.ticks >= memory_base_tick) o.base_kb = resident_kb();
    }
    route();
    if (o.failure) return o;
    if (watch_memory && o.base_kb) {
        o.end_kb = resident_kb();
        if (o.end_kb - o.base_kb > memory_growth_limit_kb)
            o.failure = Violation{"memory", "",
                                  "the resident set grew from " + std::to_string(o.base_kb / 1024) + " to " +
                                      std::to_string(o.end_kb / 1024) + " MiB after tick " +
                                      std::to_string(memory_base_tick),
                                  ""};
    }
    return o;
}

// Whether `lines`, run from a fresh launch after the set-up, end in the same fault. The set-up runs
// unchecked, as it did before the monkey began (it may write the store behind the nodes' backs).
class Reproduction {
public:
    Reproduction(const DriverOptions& like, const MonkeyOptions& options, Lines setup, Violation fault)
        : m_like(like), m_options(options), m_setup(std::move(setup)), m_fault(std::move(fault)) {}

    bool fails(const Lines& lines, Lines* record = nullptr) {
        ++m_runs;
        FreshDriver fresh(m_like);
        if (!set_up(fresh.driver)) return false;
        Runner r(fresh.driver, record, m_fault.kind == "uncovered");
        if (auto v = r.check()) return v->same_fault(m_fault);
        for (const std::string& line : lines)
            if (auto v = r.run(line)) return v->same_fault(m_fault);
        if (m_fault.kind != "soft-lock") return false;
        auto v = route_to_menu(r, m_options.menus);
        return v && v->same_fault(m_fault);
    }

    bool set_up(ScriptDriver& driver) const {
        for (const std::string& line : m_setup) {
            std::string why;
            if (driver.run_command(line, why)) return false;
        }
        return true;
    }

    int runs() const { return m_runs; }
    const Lines& setup() const { return m_setup; }

private:
    const DriverOptions& m_like;
    const MonkeyOptions& m_options;
    Lines m_setup;
    Violation m_fault;
    int m_runs = 0;
};

// Delta debugging: drops ever smaller runs of lines while the rest still fails, merges and
// shortens waits, then drops single lines. Stops early at `deadline` with what it has.
Lines reduce(Lines lines, Reproduction& repro, SteadyClock::time_point deadline, bool& cut_short) {
    auto over = [&] { return cut_short = cut_short || SteadyClock::now() > deadline; };
    auto without = [](const Lines& from, size_t begin, size_t end) {
        Lines out(from.begin(), from.begin() + static_cast<long>(begin));
        out.insert(out.end(), from.begin() + static_cast<long>(end), from.end());
        return out;
    };
    size_t parts = 2;
    while (lines.size() >= 2 && !over()) {
        const size_t chunk = (lines.size() + parts - 1) / parts;
        bool dropped = false;
        for (size_t begin = 0; begin < lines.size() && !over(); begin += chunk) {
            Lines rest = without(lines, begin, std::min(lines.size(), begin + chunk));
            if (repro.fails(rest)) {
                lines = std::move(rest);
                parts = std::max<size_t>(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (dropped) continue;
        if (parts >= lines.size()) break;
        parts = std::min(lines.size(), parts * 2);
    }
    // A press and a release where it was are a tap.
    for (size_t i = 0; i + 1 < lines.size() && !over(); ++i) {
        if (lines[i].rfind("press ", 0) != 0 || lines[i + 1] != "release" ||
            lines[i].find(' ', 6) != std::string::npos)
            continue;
        Lines tapped = lines;
        tapped[i] = "tap " + lines[i].substr(6);
        tapped.erase(tapped.begin() + static_cast<long>(i) + 1);
        if (repro.fails(tapped)) lines = std::move(tapped);
    }
    auto ticks_of = [](const std::string& line) {
        return line.rfind("tick ", 0) == 0 ? std::stol(line.substr(5)) : -1;
    };
    for (size_t i = 0; i + 1 < lines.size() && !over();) {
        if (ticks_of(lines[i]) >= 0 && ticks_of(lines[i + 1]) >= 0) {
            Lines merged = lines;
            merged[i] = "tick " + std::to_string(ticks_of(lines[i]) + ticks_of(lines[i + 1]));
            merged.erase(merged.begin() + static_cast<long>(i) + 1);
            if (repro.fails(merged)) {
                lines = std::move(merged);
                continue;
            }
        }
        ++i;
    }
    for (size_t i = 0; i < lines.size() && !over(); ++i) {
        long n = ticks_of(lines[i]);
        if (n <= 1) continue;
        long lo = 1, hi = n;  // hi fails; find the fewest ticks that still fail
        while (lo < hi && !over()) {
            long mid = (lo + hi) / 2;
            Lines shorter = lines;
            shorter[i] = "tick " + std::to_string(mid);
            if (repro.fails(shorter))
                hi = mid;
            else
                lo = mid + 1;
        }
        lines[i] = "tick " + std::to_string(hi);
    }
    for (size_t i = lines.size(); i-- > 0 && !over();) {
        Lines rest = without(lines, i, i + 1);
        if (repro.fails(rest)) lines = std::move(rest);
    }
    return lines;
}

// Exit status of a plain run of `lines` (no invariants), and the line it stopped at.
int plain_status(const DriverOptions& like, const Lines& lines, size_t& stopped_at) {
    FreshDriver fresh(like);
    for (stopped_at = 0; stopped_at < lines.size(); ++stopped_at) {
        std::string why;
        if (int status = fresh.driver.run_command(lines[stopped_at], why)) return status;
    }
    return 0;
}

}  // namespace

std::vector<std::string> game_menus() {
    std::vector<std::string> menus{std::string(paths::main_menu) + ".Physicalchemistryentry",
                                   std::string(paths::levels_menu) + "." + levels::level(1).tile};
    for (const levels::Level& l : levels::list) menus.push_back(l.stage);
    return menus;
}

std::string run_monkey(ScriptDriver& driver, const MonkeyOptions& options, std::ostream& out) {
    const std::string name = "monkey " + std::to_string(options.seed) + " " + std::to_string(options.ticks);
    Outcome o = stream_run(driver, options, nullptr);
    if (!o.failure) {
        out << name << ": " << o.events << " events, " << o.ticks << " ticks, " << o.relaunches
            << " relaunches, " << o.routes << " routes to a menu; every invariant held";
        if (o.base_kb)
            out << "; resident set " << o.base_kb / 1024 << " MiB, then " << o.end_kb / 1024 << " MiB";
        if (long peak = peak_resident_kb()) out << "; peak resident set " << peak / 1024 << " MiB";
        out << "\n";
        return "";
    }
    const Violation fault = *o.failure;
    const std::string failed = name + ": " + fault.message + " (after event " + std::to_string(o.events) +
                               ", tick " + std::to_string(o.ticks) + ")";
    out << failed << "\n";
    if (fault.kind == "memory") return failed;

    // The same stream again from a fresh launch on a memory store, this time keeping its lines.
    const auto started = SteadyClock::now();
    Reproduction repro(driver.options(), options, driver.history(), fault);
    Lines lines;
    {
        FreshDriver fresh(driver.options());
        Outcome again;
        if (repro.set_up(fresh.driver)) again = stream_run(fresh.driver, options, &lines);
        if (!again.failure || !again.failure->same_fault(fault)) {
            out << "# Not reproduced from a fresh launch on a memory store"
                << (again.failure ? " (it failed otherwise: " + again.failure->message + ")" : "")
                << "; the store it ran on may have held other values.\n";
            return failed;
        }
        if (fault.kind == "soft-lock") lines.resize(again.route_start);  // the route is run again
    }
    const size_t unreduced = lines.size();
    if (!repro.fails(lines)) {
        out << "# The stream failed, but not again when its lines were run on their own.\n";
        return failed;
    }
    bool cut_short = false;
    lines = reduce(lines, repro, started + std::chrono::seconds(options.reduce_seconds), cut_short);
    if (fault.kind == "soft-lock") {
        // The route's own lines, so that the script shows where it ends.
        Lines with_route;
        repro.fails(lines, &with_route);
        lines = with_route;
        lines.push_back("# from here no back control, skip or close leads to a menu");
    } else if (!fault.expect.empty()) {
        lines.push_back(fault.expect);
    }
    lines.insert(lines.begin(), repro.setup().begin(), repro.setup().end());
    size_t stopped_at = 0;
    const int status = plain_status(driver.options(), lines, stopped_at);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", seconds);
    out << "# Cut down from " << unreduced << " to " << lines.size() - repro.setup().size() << " lines in "
        << repro.runs() << " runs (" << took << " s" << (cut_short ? ", cut short" : "") << ")";
    if (status == 1 && stopped_at + 1 == lines.size())
        out << "; it fails on its last line. For tests/scripts:\n";
    else
        out << "; plain, it does not fail on its last line (the monkey's check does: " << fault.kind
            << ").\n";
    for (const std::string& line : lines) out << line << "\n";
    return failed;
}

}  // namespace rq
