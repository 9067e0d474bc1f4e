// The progress store under I/O faults: a play of the real game on a real store where the Nth
// write, sync, truncate or rename on the store's files fails, once or from then on, or the disk
// is full. After each: the game goes on as it would have (it reads what it wrote), it says once
// that progress is not being saved, and the file, reopened, is intact and holds one of the states
// the game went through, no older than what was saved before the fault.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adapter_test_util.h"
#include "driver/script_driver.h"
#include "io_fault_shim.h"
#include "platform/desktop/sqlite_store.h"
#include "progress/lives.h"
#include "progress/star_record.h"
#include "store_test_util.h"

namespace rq {
namespace {

using faults::Op;
using testing::integrity;
using testing::TempDir;
using Values = std::map<std::string, std::string>;  // "record property" -> value

const std::string quiz = "levelsdataelectrochemistry.elctrol1Choosethecorrectanswer";
const std::string star = "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but.multichoisstarl1";
const std::string open_quiz =
    "show levelsdataelectrochemistry\nhide Chemistrybarnch\ntap "
    "levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\n";
std::string answers(const std::string& which, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "tap " + quiz + "." + which + "\ntick 24\n";
    return out;
}

// Lives lost and stars earned, with relaunches that must find them again.
const std::string play = open_quiz + answers("wrong", 2) + answers("correct", 3) + "relaunch\n" + open_quiz +
                         answers("wrong", 1) + answers("correct", 9) + "expect " + star +
                         " frame 4\nrelaunch\nexpect " + star + " frame 4\n";

// Every record the game keeps, as a store reads it.
Values read_all(Store& store) {
    Values v;
    auto add = [&](const std::string& record, const std::string& property) {
        if (auto value = store.read(record, property)) v[record + " " + property] = *value;
    };
    add(lives::record, lives::property);
    for (const StarRecord* s : star_records()) add(s->record, s->property);
    return v;
}

// Passes the game's reads and writes to the store and keeps the state after each write the store
// took, and how many it took before the first it did not.
class Watched : public Store {
public:
    explicit Watched(Store& inner) : m_inner(inner), m_values(read_all(inner)) { states.push_back(m_values); }
    std::optional<std::string> read(const std::string& r, const std::string& p) override {
        return m_inner.read(r, p);
    }
    bool write(const std::string& r, const std::string& p, const std::string& v) override {
        m_values[r + " " + p] = v;
        const bool saved = m_inner.write(r, p, v);
        if (!saved && saved_before_fault < 0) saved_before_fault = static_cast<int>(states.size()) - 1;
        states.push_back(m_values);
        return saved;
    }
    std::vector<Values> states;  // the game's state before any write and after each
    int saved_before_fault = -1;

private:
    Store& m_inner;
    Values m_values;
};

struct Played {
    int status = 0;
    std::string err;
    std::vector<std::string> said;  // the store's status at open and its reports
    Values in_game;                 // what the game reads at the end of the play
    std::vector<Values> states;
    int saved_before_fault = -1;
    int failed_in_play = 0, failed_at_close = 0;
    std::map<Op, int> calls;
    std::string reopened_status, reopened_integrity;
    Values on_disk;
    bool persistent = true;
    size_t moved_aside = 0;
};

// The play on a store in a fresh folder, with the shim armed for it from before the store opens
// until after it closes; then the file is opened again without faults.
Played play_with(const faults::Plan* plan, bool played_before) {
    TempDir dir;
    Played p;
    if (played_before) {
        SqliteStore earlier(dir.path());
        earlier.write(lives::record, lives::property, "life6");
        earlier.write("mltuchoisl1star", "playerName1", "mltuchoisl1star2");
        earlier.write("elcl1trueorfalsestar", "playerName11", "elcl1trueorfalsestar4");
    }
    faults::arm(dir.path(), plan);
    {
        SqliteStore store(dir.path(), [&](const std::string& line) { p.said.push_back(line); });
        if (!store.status().empty()) p.said.insert(p.said.begin(), store.status());
        p.persistent = store.persistent();
        p.moved_aside = store.moved_aside().size();
        Watched watched(store);
        std::ostringstream out, err;
        DriverOptions options;
        options.store = &watched;
        {
            ScriptDriver driver(options, out, err);
            std::istringstream script(play);
            p.status = driver.run(script, "play");
        }
        p.err = err.str();
        p.in_game = read_all(store);
        p.states = watched.states;
        p.saved_before_fault = watched.saved_before_fault;
        p.failed_in_play = faults::failed();
    }
    p.failed_at_close = faults::failed() - p.failed_in_play;
    for (Op op : faults::all_ops) p.calls[op] = faults::calls(op);
    faults::disarm();
    SqliteStore again(dir.path(), [](const std::string&) {});
    p.reopened_status = again.status();
    p.reopened_integrity = integrity(again.path());
    p.on_disk = read_all(again);
    return p;
}

// Which of the game's states `values` is, -1 for none; the latest when several are alike.
int state_index(const std::vector<Values>& states, const Values& values) {
    for (int i = static_cast<int>(states.size()); i-- > 0;)
        if (states[static_cast<size_t>(i)] == values) return i;
    return -1;
}

std::string describe(const faults::Plan& plan) {
    return std::string(faults::name(plan.op)) + " " + std::to_string(plan.nth) +
           (plan.persistent ? " and on" : " once") + (plan.error == ENOSPC ? " (disk full)" : "");
}

struct FaultCase {
    Op op;
    bool played_before;  // on a store a player left, else on a first launch
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << faults::name(c.op) << (c.played_before ? " on a store played before" : " on a first launch");
}

std::string case_name(const ::testing::TestParamInfo<FaultCase>& info) {
    return std::string(faults::name(info.param.op)) +
           (info.param.played_before ? "_played_before" : "_first_launch");
}

class StoreFaults : public ::testing::TestWithParam<FaultCase> {};

// One kind of call failing at each of its moments (at open, in play and at close), once and from
// then on, and for writes also a full disk. The sanitizer build, many times slower, takes every
// other moment and the last.
TEST_P(StoreFaults, AtEveryMomentTheFileStaysIntactAndTheGameGoesOn) {
    const FaultCase c = GetParam();
    const Played clean = play_with(nullptr, c.played_before);
    ASSERT_EQ(clean.status, 0) << clean.err;
    ASSERT_TRUE(clean.said.empty()) << clean.said.front();
    ASSERT_EQ(clean.on_disk, clean.in_game);
    ASSERT_EQ(clean.in_game, clean.states.back());
    const int moments = clean.calls.at(c.op);
    if (c.op == Op::Rename && c.played_before) {
        EXPECT_EQ(moments, 0);  // renames only make a store or set a damaged one aside
        return;
    }
    ASSERT_GT(moments, 0);
#if defined(__SANITIZE_ADDRESS__)
    const int stride = 2;
#else
    const int stride = 1;
#endif
    std::vector<int> nths;
    for (int nth = 1; nth <= moments; nth += stride) nths.push_back(nth);
    if (nths.back() != moments) nths.push_back(moments);
    std::vector<faults::Plan> plans;
    for (int nth : nths) {
        plans.push_back({c.op, nth, false, EIO});
        plans.push_back({c.op, nth, true, EIO});
        if (c.op == Op::Write) plans.push_back({c.op, nth, true, ENOSPC});
    }
    for (const faults::Plan& plan : plans) {
        SCOPED_TRACE(describe(plan));
        const Played p = play_with(&plan, c.played_before);
        ASSERT_GT(p.failed_in_play + p.failed_at_close, 0) << "the fault never came";
        // The game went on as if nothing had happened: its checks held, it reads what it wrote.
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.in_game, clean.in_game);
        // The file is intact, known as the store's own, and holds a state the game had, no older
        // than what was saved before the fault.
        EXPECT_EQ(p.moved_aside, 0u) << "a fault is no damage: the file stays where it is";
        EXPECT_EQ(p.reopened_integrity, "ok");
        EXPECT_EQ(p.reopened_status, "");
        const int at = state_index(p.states, p.on_disk);
        EXPECT_GE(at, 0) << "the file holds a state the game never had";
        EXPECT_GE(at, std::max(0, p.saved_before_fault));
        // Said once when a write was lost or the store could not be used; a store whose writes all
        // got through in the end (a fault once, or faults only as it closed) has all of them.
        const auto not_saved = std::count_if(p.said.begin(), p.said.end(), [](const std::string& line) {
            return line.find("progress is not being saved") != std::string::npos;
        });
        EXPECT_EQ(not_saved, p.saved_before_fault >= 0 || !p.persistent ? 1 : 0)
            << (p.said.empty() ? "nothing said" : p.said.front());
        if (p.persistent && (!plan.persistent || p.failed_in_play == 0)) {
            EXPECT_EQ(p.on_disk, clean.in_game);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, StoreFaults,
                         ::testing::Values(FaultCase{Op::Write, false}, FaultCase{Op::Write, true},
                                           FaultCase{Op::Sync, false}, FaultCase{Op::Sync, true},
                                           FaultCase{Op::Truncate, false}, FaultCase{Op::Truncate, true},
                                           FaultCase{Op::Rename, false}, FaultCase{Op::Rename, true}),
                         case_name);

// A damaged file is set aside by renaming it; when the rename fails, the file stays exactly as it
// was and the game plays from memory, saying so once.
TEST(StoreFaultsAtOpen, ADamagedFileThatCannotBeSetAsideIsLeftAsItWas) {
    TempDir dir;
    const std::string db = dir / SqliteStore::file_name;
    testing::spit(db, std::string(4096, 'r'));
    const faults::Plan plan{Op::Rename, 1, true, EIO};
    faults::arm(dir.path(), &plan);
    std::vector<std::string> said;
    {
        SqliteStore store(dir.path(), [&](const std::string& line) { said.push_back(line); });
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(store.status().rfind("progress is not being saved (", 0), 0u) << store.status();
        EXPECT_TRUE(store.write(lives::record, lives::property, "life3"));
        EXPECT_EQ(store.read(lives::record, lives::property), "life3");
    }
    EXPECT_GT(faults::failed(), 0);
    faults::disarm();
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(testing::slurp(db) == std::string(4096, 'r'));
}

// A disk full at launch: the game plays from memory and the player hears "disk full" once; the
// first write after space has come back saves everything the run holds, and says so.
TEST(StoreFaultsAtOpen, AFullDiskAtLaunchIsTriedAgainOnceItTakesWrites) {
    for (const bool played_before : {false, true}) {
        SCOPED_TRACE(played_before ? "a store played before" : "a first launch");
        TempDir dir;
        if (played_before) SqliteStore(dir.path()).write(lives::record, lives::property, "life6");
        const faults::Plan plan{Op::Write, 1, true, ENOSPC};
        faults::arm(dir.path(), &plan);
        std::vector<std::string> said;
        {
            SqliteStore store(dir.path(), [&](const std::string& line) { said.push_back(line); });
            EXPECT_FALSE(store.persistent());
            EXPECT_NE(store.status().find("disk full"), std::string::npos) << store.status();
            EXPECT_EQ(store.read(lives::record, lives::property),
                      played_before ? std::optional<std::string>("life6") : std::nullopt);
            EXPECT_TRUE(store.write(lives::record, lives::property, "life3"));
            EXPECT_FALSE(store.persistent()) << "the disk took a write while full";
            faults::disarm();  // room again
            EXPECT_TRUE(store.write("mltuchoisl1star", "playerName1", "mltuchoisl1star2"));
            EXPECT_TRUE(store.persistent()) << store.status();
            EXPECT_EQ(store.take_notices(),
                      (std::vector<StoreNotice>{StoreNotice::NotSavedDiskFull, StoreNotice::SavedAgain}));
        }
        EXPECT_EQ(said, std::vector<std::string>{"progress is being saved again"});
        SqliteStore again(dir.path(), [](const std::string&) {});
        EXPECT_EQ(again.status(), "");
        EXPECT_EQ(again.read(lives::record, lives::property), "life3");
        EXPECT_EQ(again.read("mltuchoisl1star", "playerName1"), "mltuchoisl1star2");
    }
}

}  // namespace
}  // namespace rq
