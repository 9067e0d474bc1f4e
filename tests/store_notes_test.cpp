// What the progress store tells the player: each notice as a passing note over the title, heard by
// screen readers, one after another, covering no control.
#include <gtest/gtest.h>

#include <utility>

#include "game/fakes.h"
#include "game_fixture.h"
#include "ui/ui.h"

namespace rq {
namespace {

// A store in memory that gives the notices a test queues.
class NoticeStore : public MemoryStore {
public:
    std::vector<StoreNotice> take_notices() override { return std::exchange(queued, {}); }
    std::vector<StoreNotice> queued;
};

NoticeStore notice_store;

class StoreNotes : public testing::GameTest {
protected:
    static DriverOptions options() {
        DriverOptions o;
        o.store = &notice_store;
        return o;
    }
    StoreNotes() : GameTest(options()) {}
    ~StoreNotes() override { notice_store.queued.clear(); }
    std::vector<std::string> heard() { return std::exchange(driver.game().services().announcements, {}); }
};

TEST_F(StoreNotes, EachIsShownInTurnAndHeard) {
    heard();
    notice_store.queued = {StoreNotice::NotSavedDiskFull, StoreNotice::SavedAgain};
    tick();
    run("expect banartext.toast label notsaveddiskfull\nexpect banartext.toast playing\nexpect uncovered");
    EXPECT_EQ(heard(), std::vector<std::string>{"Disk full: progress is not being saved"});
    // The second waits for the first to pass.
    tick(ui::toast_ticks - 2);
    run("expect banartext.toast label notsaveddiskfull");
    tick();
    run("expect banartext.toast label savedagain");
    EXPECT_EQ(heard(), std::vector<std::string>{"Progress is being saved again"});
    tick(ui::toast_ticks);
    run("expect banartext.toast frame 1");
}

// Over a quiz with its answers, as over the menus: the note stands where no control lies.
TEST_F(StoreNotes, CoverNoControlInAnActivity) {
    run("show levelsdataelectrochemistry\nhide Chemistrybarnch\n"
        "tap levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but\ntick 2");
    notice_store.queued = {StoreNotice::SomeUnread};
    tap("levelsdataelectrochemistry.elctrol1Choosethecorrectanswer.wrong");
    run("expect banartext.toast label someunread\nexpect uncovered");
    notice_store.queued = {StoreNotice::NotSaved};
    tick(ui::toast_ticks);
    run("expect banartext.toast label notsaved\nexpect uncovered");
}

}  // namespace
}  // namespace rq
