// The drag step on a tiny scene: a piece, its target and a decoy target, through press, moves,
// release and ticks, with what each drop did.
#include "quiz/drag_piece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services.h"
#include "runtime/scene.h"

namespace rq {
namespace {

// The callbacks armed below capture this, so a scene must stay where it was built and not be
// copied or moved. The stage holds a pointer to services, which is declared first and therefore
// destroyed after it.
struct DragScene {
    std::vector<std::string> trace;
    Services services;
    Stage stage;

    // A bare clip with an area and no drawing, its origin at the top left. A clip's x and y are
    // thus the corner of its bounds.
    static ClipDefPtr box(const char* name, float w, float h) {
        return ClipBuilder(name).area({0, 0, w, h}).build();
    }

    // The target covers x 600 to 700 and y 300 to 400, the decoy x 900 to 1000 at the same height,
    // and the piece is 80 units square at 100,100. The expected positions in the tests follow from
    // these numbers.
    explicit DragScene(bool snap)
        : stage(ClipBuilder("root")
                    .child("target", box("target", 100, 100), 600, 300)
                    .child("decoy", box("decoy", 100, 100), 900, 300)
                    .child("piece", box("piece", 80, 80), 100, 100)
                    .build()) {
        stage.set_services(&services);
        stage.launch();
        kit::arm_target(*stage.find("target"));
        // The decoy accepts drops like any target but is not the one named in arm(), so a drop on
        // it must count as a miss.
        stage.find("decoy")->set_drop_target(true);
        arm(snap);
    }

    // Called again by a test to stand for entering the step anew. Each callback records the
    // position at the moment it runs, which shows whether the piece had already snapped or gone
    // home by then.
    void arm(bool snap) {
        kit::arm_drag(*stage.find("piece"),
                      {.target = "target",
                       .snap = snap,
                       .on_hit = [this](Clip& p) { trace.push_back("hit " + where(p)); },
                       .on_miss = [this](Clip& p) { trace.push_back("miss " + where(p)); }});
    }

    // Positions are cut to whole numbers to keep the trace readable; the tests that need exact
    // values compare x() and y() themselves.
    static std::string where(Clip& c) {
        return std::to_string(static_cast<int>(c.x())) + "," + std::to_string(static_cast<int>(c.y()));
    }

    // Press at the piece's centre plus (ox, oy), move by (dx, dy), release.
    void drag(float dx, float dy, float ox = 0, float oy = 0) {
        Clip& p = *stage.find("piece");
        // The bounds are read before the press, so the pointer path is fixed even though the piece
        // moves during the drag.
        const art::Rect b = stage.bounds(p);
        const float x = b.cx() + ox, y = b.cy() + oy;
        stage.pointer_down(x, y);
        // The halfway move makes the drag arrive in two steps, so an offset added once per move
        // instead of once per drag would show in the final position.
        stage.pointer_move(x + dx / 2, y + dy / 2);
        stage.pointer_move(x + dx, y + dy);
        stage.pointer_up(x + dx, y + dy);
    }

    // A press and release at (x, y) that does not move.
    void tap_at(float x, float y) {
        stage.pointer_down(x, y);
        stage.pointer_up(x, y);
    }
    void tap(const char* node) {
        const art::Rect b = stage.bounds(*stage.find(node));
        tap_at(b.cx(), b.cy());
    }

    // Joins the trace into one line, so a single comparison checks the callbacks, their order and
    // their number. An empty string means that none ran.
    std::string str() const {
        std::string s;
        for (const auto& l : trace) s += (s.empty() ? "" : "; ") + l;
        return s;
    }
};

TEST(DragStep, DropsByWhereTheyEnd) {
    struct Case {
        const char* what;
        bool snap;
        float dx, dy, ox, oy;
        const char* trace;
        float x, y;
    };
    // Moved by 421,121 the piece spans 521 to 601 and 221 to 301, which overlaps the target's
    // corner by one unit. At 419,119 it ends at 599 and 299, one unit short. At 800,200 it lies
    // squarely on the decoy.
    const Case cases[] = {
        // The piece keeps the offset it had at the press: pressed off-centre, it still lands at +dx.
        {"overlap hits, stays where released", false, 480, 200, 15, -10, "hit 580,300", 580, 300},
        {"overlap hits and snaps onto the target", true, 480, 200, 0, 0, "hit 600,300", 600, 300},
        {"a corner's overlap is enough", true, 421, 121, 0, 0, "hit 600,300", 600, 300},
        {"just short of the target misses", false, 419, 119, 0, 0, "miss 100,100", 100, 100},
        {"another target is a miss", false, 800, 200, 0, 0, "miss 100,100", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, since a placed piece would not move again.
        DragScene s(c.snap);
        s.drag(c.dx, c.dy, c.ox, c.oy);
        EXPECT_EQ(s.str(), c.trace);
        Clip& p = *s.stage.find("piece");
        EXPECT_FLOAT_EQ(p.x(), c.x);
        EXPECT_FLOAT_EQ(p.y(), c.y);
        EXPECT_EQ(s.stage.dragged(), nullptr);
    }
}

TEST(DragStep, AMissGlidesHomeInItsTicksWhileItsPositionIsHomeAtOnce) {
    DragScene s(false);
    s.drag(300, 0);
    Clip& p = *s.stage.find("piece");
    std::vector<float> shown;
    // One sample is taken before each tick, so the first is the release point and the last comes
    // after exactly glide_ticks ticks.
    for (int t = 0; t <= kit::glide_ticks; ++t) {
        // x() is already 100 after the miss; the glide offset starts at 300 and shrinks to 0,
        // which draws the piece from 400 back to 100.
        shown.push_back(p.x() + p.glide_dx());
        s.stage.tick();
    }
    EXPECT_FLOAT_EQ(shown.front(), 400);  // drawn where it was released
    // Each sample must be strictly nearer home, so the glide may neither pause nor overshoot and
    // return.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i], shown[i - 1]) << "tick " << i;
    EXPECT_FLOAT_EQ(shown.back(), 100);  // home
    EXPECT_FALSE(s.stage.gliding());
    EXPECT_FLOAT_EQ(s.stage.bounds(p).x, 100);  // the logic never sees the glide
}

TEST(DragStep, APlacedPieceStaysUntilItsStepIsEnteredAgain) {
    DragScene s(true);
    s.drag(480, 200);
    s.drag(-300, 0);  // pressed again: nothing moves, nothing is dropped
    EXPECT_EQ(s.str(), "hit 600,300");
    EXPECT_FLOAT_EQ(s.stage.find("piece")->x(), 600);

    s.arm(true);  // the step entered anew frees it, from where it stands
    s.drag(-300, 0);
    // The second miss returns the piece to 600,300, where it stood when armed again, and not to
    // its first place in the tray.
    EXPECT_EQ(s.str(), "hit 600,300; miss 600,300");

    // Unlike a miss, a reset goes back to the position the piece was built with.
    kit::reset_piece(*s.stage.find("piece"));
    EXPECT_FLOAT_EQ(s.stage.find("piece")->x(), 100);
    EXPECT_FLOAT_EQ(s.stage.find("piece")->y(), 100);
}

TEST(DragStep, TapToPlaceJudgesATappedTargetAsADropThere) {
    struct Case {
        const char* what;
        bool snap;
        std::vector<const char*> taps;  // node names, or "empty" for a spot on no target
        const char* trace;
        float x, y;
        bool held;
    };
    // A placed piece is centred: the target is 100 wide and the piece 80, so it lands 10 units in,
    // at 610,310. With snap on it takes the target's own position, 600,300. Lifting it or putting
    // it back calls neither callback.
    const Case cases[] = {
        {"a tap on the piece holds it up where it is", false, {"piece"}, "", 100, 100, true},
        {"then a tap on its target places it there, centred",
         false,
         {"piece", "target"},
         "hit 610,310",
         610,
         310,
         false},
        {"and a snapping piece snaps", true, {"piece", "target"}, "hit 600,300", 600, 300, false},
        {"a tap on another target is a miss", false, {"piece", "decoy"}, "miss 100,100", 100, 100, false},
        {"a tap on the piece again puts it back", false, {"piece", "piece"}, "", 100, 100, false},
        {"a tap on no target puts it back", false, {"piece", "empty"}, "", 100, 100, false},
        {"and the next tap lifts it again", false, {"piece", "empty", "piece"}, "", 100, 100, true},
    };
    for (const Case& c : cases) {
        DragScene scene(c.snap);
        // Set after the piece was armed and still obeyed, so the option can change while a step is
        // running.
        scene.services.a11y.tap_to_place = true;
        for (const char* t : c.taps) {
            // The names are C strings, and == on two of them would compare addresses; the
            // std::string makes it compare text. The point 400,600 lies below both targets and
            // clear of the piece.
            if (std::string(t) == "empty")
                scene.tap_at(400, 600);
            else
                scene.tap(t);
        }
        Clip& p = *scene.stage.find("piece");
        EXPECT_EQ(scene.str(), c.trace) << c.what;
        EXPECT_FLOAT_EQ(p.x(), c.x) << c.what;
        EXPECT_FLOAT_EQ(p.y(), c.y) << c.what;
        EXPECT_EQ(scene.stage.held() == &p, c.held) << c.what;
        EXPECT_EQ(scene.stage.lifted() == &p, c.held) << c.what;
    }
}

TEST(DragStep, WithTapToPlaceOffATapIsADropWhereItStands) {
    DragScene scene(false);
    // Without the option a press and release is a drag of no distance. It ends on no target, so it
    // counts as a miss.
    scene.tap("piece");
    EXPECT_EQ(scene.str(), "miss 100,100");
    EXPECT_EQ(scene.stage.held(), nullptr);
    // A real drag still works with the option on.
    DragScene on(false);
    on.services.a11y.tap_to_place = true;
    on.drag(480, 200);
    EXPECT_EQ(on.str(), "hit 580,300");
}

TEST(DragStep, AScreenReadersTapHoldsWhateverTheOptions) {
    DragScene scene(false);
    // The flag is on only for the first tap. Once a piece is held, the tap on the target places it
    // with the flag off again.
    scene.services.reader_tapping = true;
    scene.tap("piece");
    scene.services.reader_tapping = false;
    EXPECT_EQ(scene.stage.held(), scene.stage.find("piece"));
    scene.tap("target");  // the place's tap needs no option either
    EXPECT_EQ(scene.str(), "hit 610,310");
}

TEST(DragStep, ACancelledPressIsNoTapAndACancelledDragGoesHomeUndropped) {
    DragScene scene(false);
    Clip& p = *scene.stage.find("piece");
    const art::Rect b = scene.stage.bounds(p);
    scene.stage.pointer_down(b.cx(), b.cy());
    scene.stage.pointer_move(b.cx() + 480, b.cy() + 200);  // over the target
    // The piece is over its target here, where a release would have been a hit, so the empty trace
    // shows that cancelling judges no drop.
    scene.stage.pointer_cancel();
    EXPECT_EQ(scene.str(), "");
    EXPECT_EQ(scene.stage.dragged(), nullptr);
    EXPECT_FLOAT_EQ(p.x(), 100);
    EXPECT_FLOAT_EQ(p.y(), 100);
    scene.stage.pointer_up(b.cx(), b.cy());  // a stray release afterwards drops nothing
    EXPECT_EQ(scene.str(), "");

    int taps = 0;
    // The same rule for a plain tap: the press is cancelled, and the release that follows at the
    // same point must not complete it.
    scene.stage.find("target")->arm_tap([&taps](Clip&) { ++taps; });
    const art::Rect t = scene.stage.bounds(*scene.stage.find("target"));
    scene.stage.pointer_down(t.cx(), t.cy());
    scene.stage.pointer_cancel();
    scene.stage.pointer_up(t.cx(), t.cy());
    EXPECT_EQ(taps, 0);
}

TEST(DragStep, AHeldPieceThatGoesAwayIsLetGo) {
    DragScene scene(false);
    scene.services.a11y.tap_to_place = true;
    scene.tap("piece");
    ASSERT_NE(scene.stage.held(), nullptr);
    // A reset has to let go of the held piece too; otherwise the next tap on the target would
    // place a piece that is back in its tray.
    kit::reset_piece(*scene.stage.find("piece"));
    EXPECT_EQ(scene.stage.held(), nullptr);
    scene.tap("target");  // nothing is held: the tap reaches nothing and places nothing
    EXPECT_EQ(scene.str(), "");
}

}  // namespace
}  // namespace rq
