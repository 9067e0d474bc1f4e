// Level 3's Daniell cell experiment through the real game: the result's three stars from every
// stored rating, and every way out of it leaving it silent and at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/content.h"
#include "game_fixture.h"
#include "progress/star_record.h"

namespace rq {
namespace {

// Node paths are dotted from the root, so `result` and `rating` are built from `cell` and `menu`.
// The rating sits on the level's menu and outlives a visit to the experiment, while the result is
// a child of the experiment.
const std::string menu = "level3dataelectrochemistry.elcl3stage";
const std::string cell = "level3dataelectrochemistry.Daniellcellqiz";
const std::string result = cell + ".abstractd";
const std::string rating = menu + ".Daniellcell.daniellstare";
// In the order the experiment asks for them: pieces[f - 2] is the one dragged on frame f, from
// znso4 on frame 2 to voltmeter on frame 8.
const char* const pieces[] = {"znso4", "zinc", "cuso4", "copper", "bridge", "wire22", "voltmeter"};

class Daniell : public testing::GameTest, public ::testing::WithParamInterface<int> {
protected:
    // A relaunch brings back the start-up scene, so the stars test calls show_level() again after
    // its own relaunch.
    void SetUp() override { show_level(); }
    void show_level() {
        run("show level3dataelectrochemistry");
        run("hide LevelsElectrochemistry");
    }
    // From the menu to `frame` of the experiment, by its own controls.
    void play_to(int frame) {
        tap(menu + ".Daniellcell");
        if (frame > 1) tap(cell + ".expermentdenial");
        // The cap at 8 keeps the index inside the seven pieces. For frame 5 the loop drags f = 2,
        // 3, 4; for frame 10 it drags all seven to reach 9, and the next button does the last
        // step.
        for (int f = 2; f < frame && f <= 8; ++f)
            run("drag " + cell + "." + pieces[f - 2] + " onto " + cell + ".boxdragdanial");
        if (frame == 10) tap(cell + ".nextbutton");
        ASSERT_EQ(this->frame(cell), frame);
    }
    bool narrating() {
        for (int n = 1; n <= 9; ++n)
            if (driver.fakes().audio.sounding("daniell-" + std::to_string(n))) return true;
        return false;
    }
};

using DaniellStars = Daniell;

TEST_P(DaniellStars, EachStageStepsTheDisplayAndRaisesTheRecordOnlyFromJustBelow) {
    const int stored = GetParam();
    const StarRecord& star = star_record("daniellstare");
    run("store " + star.record + " " + star.property + " " + star.values[static_cast<size_t>(stored)]);
    relaunch();
    show_level();
    ASSERT_EQ(frame(rating), stored + 1);
    // Taken after the relaunch and before play, so the last check sees only lives lost in this
    // run.
    const int lost = lives_lost();
    play_to(10);
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        if (stage > 1) tap(result + ".continuebutton");
        // The display stops at 11, then at 18 (11 + 7). The last stop, 19, is one frame further,
        // so the remaining ticks also show that it stays there.
        tick(stage == 1 ? 10 : 7);
        EXPECT_EQ(frame(result), stage == 1 ? 11 : stage == 2 ? 18 : 19);
        EXPECT_FALSE(playing(result));
        EXPECT_EQ(frame("quiznumstar.quizstar"), stage + 1);
        // With 2 stored, stages 1 and 2 leave the record at 2 and stage 3 raises it to 3. The
        // result's own star display follows the stage whatever was stored.
        const int best = std::max(stored, stage);
        EXPECT_EQ(frame(rating), best + 1);
        run("expect store " + star.record + " " + star.property + " " +
            star.values[static_cast<size_t>(best)]);
    }
    EXPECT_EQ(count(true), 1);  // the result's one correct feedback
    EXPECT_EQ(lives_lost(), lost);
}

INSTANTIATE_TEST_SUITE_P(EachStoredRating, DaniellStars, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "stars"; });

// What a node draws, in design units (the outline of a place draws only: it takes no pointer).
art::Rect drawn(Stage& stage, Clip& c) {
    art::Rect r;
    const Transform t = stage.transform_of(c);
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (const auto it : *l) r = r.united(t.apply(it.bounds()));
    return r;
}

// A drag lifts the piece's drawing alone, in a box a finger can take (80 to 160 units a side): its
// card, with its name, stays in the tray, and the faint outline of its place stays drawn.
TEST_F(Daniell, EachDragLiftsThePieceAloneAndLeavesItsPlaceInView) {
    play_to(2);
    const auto& says = content::texts::daniell_cell().pieces;
    for (size_t i = 0; i < std::size(pieces); ++i) {
        const std::string piece = cell + "." + pieces[i];
        SCOPED_TRACE(piece);
        Clip& outline = node(cell + ".outline");
        const art::Rect place = drawn(stage(), outline);
        ASSERT_FALSE(place.empty());
        run("press " + piece + "\nmove " + std::to_string(place.cx()) + " " + std::to_string(place.cy()) +
            "\ntick 1");
        ASSERT_EQ(stage().dragged(), &node(piece));
        const art::Rect lifted = stage().bounds(node(piece));
        EXPECT_LE(lifted.w, 160.5f);
        EXPECT_LE(lifted.h, 160.5f);
        EXPECT_GE(std::min(lifted.w, lifted.h), 80.f);
        // The name stays on the tray's card, drawn by the experiment itself.
        bool named = false;
        for (const art::PackedLook* l : node(cell).def().looks_at(frame(cell)))
            for (const auto it : *l) named = named || it.text() == says[i].title;
        EXPECT_TRUE(named);
        EXPECT_TRUE(outline.on_screen());
        run("release");
        ASSERT_EQ(frame(cell), static_cast<int>(i) + 3);
    }
}

using DaniellBack = Daniell;

TEST_P(DaniellBack, BackFromAnyFrameShowsTheMenuSilentlyAndTheNextOpeningStartsFresh) {
    const int at_frame = GetParam();
    play_to(at_frame);
    // Frames 9 and 10 share the ninth narration. Hearing it here gives the later silence checks
    // something to have stopped.
    EXPECT_TRUE(driver.fakes().audio.sounding("daniell-" + std::to_string(std::min(at_frame, 9))));
    tap(cell + ".backbuttondaill");
    EXPECT_TRUE(shown(menu));
    EXPECT_FALSE(shown(cell));
    EXPECT_EQ(frame(cell), 1);
    EXPECT_EQ(label("banartext"), "level3");
    EXPECT_TRUE(playing("soundquiz.clickbuttonsoundd"));
    EXPECT_EQ(frame(cell + ".Danialsound"), 1);
    EXPECT_FALSE(narrating());
    tick(2000);  // nothing of the closed experiment acts on
    EXPECT_FALSE(narrating());
    EXPECT_EQ(frame(cell), 1);
    tap(menu + ".Daniellcell");
    EXPECT_EQ(frame(cell), 1);
    EXPECT_TRUE(driver.fakes().audio.sounding("daniell-1"));
    // One step into the new run, the first piece must be back at its start and the second not yet
    // there, whatever was placed before Back.
    tap(cell + ".expermentdenial");
    run("expect " + cell + ".znso4 at 0 0");
    run("expect " + cell + ".znso4 frame 1");
    run("expect " + cell + ".zinc absent");
}

// Range leaves out its end, so this runs frames 1 to 10.
INSTANTIATE_TEST_SUITE_P(EachFrame, DaniellBack, ::testing::Range(1, 11),
                         [](const auto& info) { return "frame" + std::to_string(info.param); });

}  // namespace
}  // namespace rq
