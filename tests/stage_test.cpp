// The clip runtime's rules, each shown on a small scene with the trace of frame actions it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/scene.h"

namespace rq {
namespace {

// The actions made here hold the Trace's address, so a Trace must outlive each Stage that can
// still run them; the tests declare it first for that reason.
struct Trace {
    std::vector<std::string> lines;
    // The frame is read when the action runs, not when mark() is called, so one mark("c") set on
    // several frames yields c@2, c@3 and so on. The text before the @ is the one given here,
    // whatever name the clip has in its parent.
    Action mark(std::string what) {
        return [this, what](Clip& c) { lines.push_back(what + "@" + std::to_string(c.current_frame())); };
    }
    std::string str() const {
        std::string s;
        for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

// A clip of `frames` frames whose every frame action is traced.
ClipBuilder traced(Trace& t, const std::string& name, int frames) {
    // Returned unbuilt, so a caller can still add children or a look before build(). Frames count
    // from 1, hence the inclusive loop.
    ClipBuilder b(name, frames);
    for (int f = 1; f <= frames; ++f) b.on(f, t.mark(name));
    return b;
}

TEST(StageLaunch, StartUpRunsFirstThenFrameOneActionsInPreOrder) {
    Trace t;
    auto leaf = traced(t, "leaf", 1).build();
    auto mid = traced(t, "mid", 1).child("leaf", leaf).build();
    // A parent's action runs before its children's, and the whole subtree under "a" is done before
    // its sibling "b" starts. The clip placed as "a" shows up as mid@1 because the trace prints
    // the mark's text.
    Stage stage(ClipBuilder("root")
                    .child("a", mid)
                    .child("b", traced(t, "b", 1).build())
                    .on(1, t.mark("root"))
                    .build());
    stage.launch();
    EXPECT_EQ(t.str(), "root@1 mid@1 leaf@1 b@1");
}

TEST(StageLaunch, ReachingAClipEarlyRunsItsFrameOneActionFirstAndOnce) {
    Trace t;
    // "late" rests at frame 1; start-up plays it before its turn in pre-order.
    auto late = ClipBuilder("late", 5)
                    .on(1,
                        [&](Clip& c) {
                            t.lines.push_back("late-rest");
                            c.stop();
                        })
                    .build();
    // The root comes first in pre-order, so its action calls play() while "late" has not yet had
    // its turn. That call runs late's frame 1 action inside it, which puts "late-rest" before
    // "started", and only then takes effect. In the other order the clip's own stop() would undo
    // the play(). The single "late-rest" shows that its later turn does not run the action again.
    auto root = ClipBuilder("root")
                    .child("late", late)
                    .on(1,
                        [&](Clip& r) {
                            r.find("late")->play();
                            t.lines.push_back("started");
                        })
                    .build();
    Stage stage(root);
    stage.launch();
    EXPECT_EQ(t.str(), "late-rest started");
    EXPECT_TRUE(stage.find("late")->playing());
}

TEST(StageClock, PlayingClipEntersFrameNAfterNMinusOneTicksAndWraps) {
    Trace t;
    Stage stage(ClipBuilder("root").child("c", traced(t, "c", 3).build()).build());
    stage.launch();
    // Drops the c@1 that launch() traced, leaving what the ticks do. From frame 1 of 3, four ticks
    // enter 2, 3, 1 and 2.
    t.lines.clear();
    for (int i = 0; i < 4; ++i) stage.tick();
    EXPECT_EQ(t.str(), "c@2 c@3 c@1 c@2");
}

TEST(StageClock, OneFrameClipNeverReentersItsFrame) {
    Trace t;
    // Wrapping from frame 1 to frame 1 does not count as entering it. The same holds for the root,
    // which is built without a frame count: five ticks add nothing to the two launch entries.
    Stage stage(ClipBuilder("root").child("one", traced(t, "one", 1).build()).on(1, t.mark("root")).build());
    stage.launch();
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(t.str(), "root@1 one@1");
}

TEST(StageClock, ClipStartedDuringATickAdvancesFromTheNextOne) {
    Trace t;
    // "starter" (earlier in pre-order) plays "later" when it enters frame 2; "later" rests.
    auto later = ClipBuilder("later", 5).rests().on(2, t.mark("later")).on(3, t.mark("later")).build();
    // The starter comes before "later" in pre-order, so when it calls play() the turn of "later"
    // in the same tick is still to come. Testing the playing state only at each clip's turn would
    // move "later" to 2 at once; a clip has to have been playing when the tick began. The second
    // tick then takes it from 1 to 2, the one traced entry.
    auto starter = ClipBuilder("starter", 3)
                       .on(2, [](Clip& c) { c.stage().find("later")->play(); })
                       .on(3, [](Clip& c) { c.stop(); })
                       .build();
    Stage stage(ClipBuilder("root").child("starter", starter).child("later", later).build());
    stage.launch();
    stage.tick();  // starter enters 2 and starts later, which must not move in this tick
    EXPECT_EQ(stage.find("later")->current_frame(), 1);
    stage.tick();
    EXPECT_EQ(t.str(), "later@2");
}

TEST(StageClock, ClipStoppedBeforeItsTurnDoesNotAdvance) {
    auto victim = ClipBuilder("victim", 5).build();
    // Stopping works the other way round from starting: it counts within the same tick. The victim
    // was playing when the tick began, but the stopper, earlier in pre-order, enters frame 2 and
    // stops it before its turn, so it stays at 1.
    auto stopper = ClipBuilder("stopper", 2).on(2, [](Clip& c) { c.stage().find("victim")->stop(); }).build();
    Stage stage(ClipBuilder("root").child("stopper", stopper).child("victim", victim).build());
    stage.launch();
    stage.tick();
    EXPECT_EQ(stage.find("victim")->current_frame(), 1);
}

TEST(StageClock, HiddenClipsKeepPlaying) {
    Stage stage(ClipBuilder("root").child("c", ClipBuilder("c", 4).hidden().build()).build());
    stage.launch();
    stage.tick();
    stage.tick();
    // Two ticks from frame 1 reach 3 although the clip was built hidden; visibility affects what
    // is on screen, not the clock.
    EXPECT_EQ(stage.find("c")->current_frame(), 3);
    EXPECT_FALSE(stage.find("c")->on_screen());
}

TEST(StageMoves, SelfMoveDefersTheTargetActionUntilTheCurrentOneEnds) {
    Trace t;
    auto c = ClipBuilder("c", 5)
                 .on(1,
                     [&](Clip& self) {
                         // The frame number changes inside the call, but the action of frame 4
                         // waits until this one returns. Code after a self-move therefore sees the
                         // new frame before that frame's action has done anything.
                         self.go_to_and_stop(4);
                         t.lines.push_back("after-goto frame=" + std::to_string(self.current_frame()));
                     })
                 .on(4, t.mark("c"))
                 .build();
    Stage stage(ClipBuilder("root").child("c", c).build());
    stage.launch();
    EXPECT_EQ(t.str(), "after-goto frame=4 c@4");
}

TEST(StageMoves, MovingAnotherClipRunsItsActionAtOnce) {
    Trace t;
    auto other = ClipBuilder("other", 5).rests().on(3, t.mark("other")).build();
    auto mover = ClipBuilder("mover")
                     .on(1,
                         [&](Clip& self) {
                             // The deferral holds for a clip moving itself. Here the action of
                             // other's frame 3 runs nested in the call, so the mover can rely on
                             // its effects in the next statement.
                             self.stage().find("other")->go_to_and_stop(3);
                             t.lines.push_back("mover-continues");
                         })
                     .build();
    Stage stage(ClipBuilder("root").child("other", other).child("mover", mover).build());
    stage.launch();
    EXPECT_EQ(t.str(), "other@3 mover-continues");
}

TEST(StageMoves, GoToTheSameFrameRunsItsActionAgainAndKeepsChildren) {
    Trace t;
    auto kid = ClipBuilder("kid", 3).build();
    // The kid stands on frame 2 alone, so the first go-to builds it and the second, to the frame
    // already shown, must leave it in place.
    auto c = ClipBuilder("c", 2).rests().on(2, t.mark("c")).child("kid", kid, 0, 0, FrameSet(2)).build();
    Stage stage(ClipBuilder("root").child("c", c).build());
    stage.launch();
    Clip* clip = stage.find("c");
    clip->go_to_and_stop(2);
    Clip* first = stage.find("c.kid");
    stage.tick();  // kid advances to 2
    clip->go_to_and_stop(2);
    EXPECT_EQ(t.str(), "c@2 c@2");
    EXPECT_EQ(stage.find("c.kid"), first);
    // Tells more than the pointer check, since a rebuilt kid could land at the freed address. A
    // rebuilt one would be back at frame 1, while the kept one stays at the 2 it ticked to.
    EXPECT_EQ(first->current_frame(), 2);
}

TEST(StageMoves, ChildrenComeAndGoBeforeTheParentsAction) {
    Trace t;
    auto kid = traced(t, "kid", 1).build();
    auto c =
        ClipBuilder("c", 3)
            .rests()
            .child("kid", kid, 0, 0, FrameSet(2))
            .on(2, [&](Clip& self) { t.lines.push_back(self.find("kid") ? "c@2 sees kid" : "c@2 no kid"); })
            .on(3, [&](Clip& self) { t.lines.push_back(self.find("kid") ? "c@3 sees kid" : "c@3 no kid"); })
            .build();
    Stage stage(ClipBuilder("root").child("c", c).build());
    stage.launch();
    // Entering frame 2 builds the kid and runs its frame 1 action before c's own action, which can
    // thus find it. Entering frame 3 removes the kid first, so that action finds none. Frame
    // actions may count on the children of their own frame being in place.
    stage.find("c")->go_to_and_stop(2);
    stage.find("c")->go_to_and_stop(3);
    EXPECT_EQ(t.str(), "kid@1 c@2 sees kid c@3 no kid");
}

TEST(StageMoves, ANewChildIsAFreshInstanceAtFrameOnePlaying) {
    auto kid = ClipBuilder("kid", 4).build();
    auto c = ClipBuilder("c", 2).rests().child("kid", kid, 5, 6, FrameSet(2)).build();
    Stage stage(ClipBuilder("root").child("c", c).build());
    stage.launch();
    Clip& clip = *stage.find("c");
    clip.go_to_and_stop(2);
    stage.tick();
    // Together with the tick, this makes the first kid differ from its definition in both frame
    // and position. Finding frame 1 and (5, 6) after the return to frame 2 then proves that
    // nothing was carried over.
    stage.find("c.kid")->set_position(50, 60);
    clip.go_to_and_stop(1);
    EXPECT_EQ(stage.find("c.kid"), nullptr);
    clip.go_to_and_stop(2);
    Clip* kid2 = stage.find("c.kid");
    ASSERT_NE(kid2, nullptr);
    EXPECT_EQ(kid2->current_frame(), 1);
    EXPECT_TRUE(kid2->playing());
    EXPECT_EQ(kid2->x(), 5);
    EXPECT_EQ(kid2->y(), 6);
}

TEST(StageMoves, AGivenChildComesAtOnceThenOnEveryEntryOfItsFramesAndAnotherReplacesIt) {
    Trace t;
    // A slot has a name, a place and frames but no definition until give_child() brings one.
    // Frames 1 and 2 hold it here, frame 3 does not.
    auto c = ClipBuilder("c", 3).rests().slot("late", 7, 8, FrameSet(1, 2)).build();
    Stage stage(ClipBuilder("root").child("c", c).build());
    stage.launch();
    Clip& clip = *stage.find("c");
    EXPECT_EQ(stage.find("c.late"), nullptr) << "empty until given one";
    // A name that matches no slot gives null and leaves "late" empty; none of this definition's
    // actions reach the trace.
    EXPECT_EQ(clip.give_child("nothing", traced(t, "late", 2).build()), nullptr);

    const auto revision = stage.revision();
    const ClipDefPtr first = traced(t, "late", 2).build();
    Clip* late = clip.give_child("late", first);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late, stage.find("c.late"));
    EXPECT_EQ(late->x(), 7);
    EXPECT_GT(stage.revision(), revision) << "what is drawn changed";
    // The same definition returns the existing child without rebuilding it, so the trace gets no
    // second late@1. The comparison needs the very same ClipDefPtr, which is why it is kept in
    // "first".
    EXPECT_EQ(clip.give_child("late", first), late) << "the definition it has changes nothing";
    stage.tick();
    Clip* again = clip.give_child("late", traced(t, "again", 2).build());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, stage.find("c.late"));
    EXPECT_EQ(again->current_frame(), 1) << "built afresh from the new definition";
    stage.tick();
    clip.go_to_and_stop(3);
    EXPECT_EQ(stage.find("c.late"), nullptr);
    // Leaving for frame 3 removed the child, so coming back builds it again from the definition
    // given last. That adds the final again@1, after late@1 late@2 from the first definition and
    // again@1 again@2 from the second.
    clip.go_to_and_stop(2);
    EXPECT_EQ(t.str(), "late@1 late@2 again@1 again@2 again@1") << "a fresh instance of the given definition";
    ASSERT_NE(stage.find("c.late"), nullptr);
    EXPECT_TRUE(stage.find("c.late")->playing());

    // Given while its frames are not on: it comes with them.
    auto d = ClipBuilder("d", 2).rests().slot("late", 0, 0, FrameSet(2)).build();
    Stage second(ClipBuilder("root").child("d", d).build());
    second.launch();
    // Null here does not mean refused: frame 2 is not showing, so there is no clip to return yet.
    // The definition is kept and built when frame 2 is entered.
    EXPECT_EQ(second.find("d")->give_child("late", ClipBuilder("late").build()), nullptr);
    second.find("d")->go_to_and_stop(2);
    EXPECT_NE(second.find("d.late"), nullptr);
}

TEST(StageMoves, AChildMadeLaterIsMadeWhenFirstReachedWithItsFrameOneActionsThen) {
    Trace t;
    int made = 0;
    auto inner = traced(t, "inner", 1).build();
    // Counts its calls, so the test can tell making the definition, which should happen once, from
    // building an instance of it, which may happen often.
    auto make = [&] {
        ++made;
        return traced(t, "later", 3).child("inner", inner).build();
    };
    auto c = ClipBuilder("c", 2).rests().child_later("later", make, 7, 8, FrameSet(1)).build();
    Stage stage(ClipBuilder("root").child("c", c).on(1, t.mark("root")).build());
    stage.launch();
    for (int i = 0; i < 5; ++i) stage.tick();
    Clip& clip = *stage.find("c");
    EXPECT_EQ(made, 0) << "nothing reached it";
    // The argument is the child's index in the order it was added, the same index as in slots(). A
    // waiting child has a null entry there, so code that walks slots() must allow for null.
    EXPECT_TRUE(clip.waiting(0));
    EXPECT_EQ(clip.slots()[0], nullptr) << "not drawn nor hit";
    EXPECT_EQ(t.str(), "root@1");

    const auto revision = stage.revision();
    // The lookup itself does the work: on its way to "inner" the path passes "later", which calls
    // make(), builds the tree and runs its frame 1 actions before find() returns. Even a plain
    // find() can therefore run actions and raise the revision.
    Clip* later = stage.find("c.later.inner");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(t.str(), "root@1 later@1 inner@1")
        << "its tree's frame 1 actions, in pre-order, as it is reached";
    EXPECT_GT(stage.revision(), revision);
    Clip& made_child = *stage.find("c.later");
    EXPECT_FALSE(made_child.visible()) << "it stands hidden until shown";
    EXPECT_EQ(made_child.current_frame(), 1);
    EXPECT_EQ(made_child.x(), 7);
    EXPECT_FALSE(clip.waiting(0));

    // Once made, it comes and goes with its frames as any other child, made from the same definition.
    clip.go_to_and_stop(2);
    EXPECT_EQ(stage.find("c.later"), nullptr);
    clip.go_to_and_stop(1);
    ASSERT_NE(stage.find("c.later"), nullptr);
    EXPECT_EQ(made, 1);
    // The second later@1 inner@1 comes from the fresh instance built on the return to frame 1. The
    // count stays at 1 because the definition was kept and make() was not called again.
    EXPECT_EQ(t.str(), "root@1 later@1 inner@1 later@1 inner@1");

    // One that goes before it was reached is not made; one given a definition takes that instead.
    auto d =
        ClipBuilder("d", 2).rests().child_later("a", make, 0, 0, FrameSet(1)).child_later("b", make).build();
    Stage second(ClipBuilder("root").child("d", d).build());
    second.launch();
    // Child "a" belongs to frame 1 alone, so this move ends its wait without calling make(). Child
    // "b" has no frame set and still waits on frame 2, where the given definition takes the place
    // of its maker.
    second.find("d")->go_to_and_stop(2);
    EXPECT_FALSE(second.find("d")->waiting(0));
    EXPECT_EQ(second.find("d.a"), nullptr);
    ASSERT_NE(second.find("d")->give_child("b", ClipBuilder("given").build()), nullptr);
    EXPECT_EQ(second.find("d.b")->def().kind, "given");
    EXPECT_EQ(made, 1);
}

// A scene defined anew (another language) keeps the children made later that were reached, made
// from the new definition, and leaves the others waiting.
TEST(StageMoves, AChildMadeLaterAndReachedIsMadeAgainWhenTheSceneIsDefinedAnew) {
    auto scene = [](std::string kind) {
        // Captures the kind by value, because the stage may call this long after scene() has
        // returned and its parameter is gone.
        auto make = [kind] { return ClipBuilder(kind, 2).rests().build(); };
        return ClipBuilder("root")
            .child("c", ClipBuilder("c").rests().child_later("a", make).child_later("b", make).build())
            .build();
    };
    Stage stage(scene("english"));
    stage.launch();
    ASSERT_NE(stage.find("c.a"), nullptr);
    // Moves "a" off its first frame so that the check after redefine() can tell a kept position
    // from a fresh start.
    stage.find("c.a")->go_to_and_stop(2);
    stage.redefine(scene("spanish"));
    ASSERT_NE(stage.find("c.a"), nullptr);
    EXPECT_EQ(stage.find("c.a")->def().kind, "spanish");
    EXPECT_EQ(stage.find("c.a")->current_frame(), 2) << "where it stood";
    // Asked before the find("c.b") below, since that lookup would itself end the wait. Index 1 is
    // "b", the second child added.
    EXPECT_TRUE(stage.find("c")->waiting(1)) << "one never reached still waits";
    ASSERT_NE(stage.find("c.b"), nullptr);
    EXPECT_EQ(stage.find("c.b")->def().kind, "spanish");
}

TEST(StageGeometry, LooksMadeFrameByFrameAreMadeOnceWhenFirstAskedFor) {
    int made = 0;
    auto counter = ClipBuilder("counter", 1000)
                       .rests()
                       .look_each(1, 1000,
                                  [&](int f) {
                                      ++made;
                                      art::Item it;
                                      // The width equals the frame number, so the bounds tell
                                      // which frame's look was used: 1 at frame 1, 700 at frame
                                      // 700.
                                      it.box = {0, 0, float(f), 10};
                                      return art::Look{{it}};
                                  })
                       .build();
    Stage stage(ClipBuilder("root").child("counter", counter).build());
    stage.launch();
    EXPECT_EQ(made, 0);
    Clip& c = *stage.find("counter");
    EXPECT_EQ(stage.bounds(c).w, 1);
    c.go_to_and_stop(700);
    EXPECT_EQ(stage.bounds(c).w, 700);
    const art::PackedLook* shown = c.def().looks_at(700).front();
    EXPECT_EQ(c.def().looks_at(700).front(), shown) << "kept once made";
    // Two calls for the two frames looked at. Neither launch() nor passing over the other 998
    // frames makes a look, and asking for frame 700 again returns the same pointer.
    EXPECT_EQ(made, 2);
}

// One row of the table below: a move made on a fresh five-frame clip that plays from frame 1, and
// the frame and playing state it must leave. "what" names the row when a check fails.
struct LimitCase {
    const char* what;
    std::function<void(Clip&)> move;
    int want_frame;
    bool want_playing;
};

TEST(StageMoves, SteppingAndGoToLimits) {
    const LimitCase cases[] = {
        {"next at the last frame does nothing",
         [](Clip& c) {
             // Starts the clip playing at the last frame, so the expected true shows that
             // next_frame() there does not even stop it, unlike a step that moves.
             c.go_to_and_play(5);
             c.next_frame();
         },
         5, true},
        {"prev at frame 1 does nothing",
         [](Clip& c) {
             c.go_to_and_play(1);
             c.prev_frame();
         },
         1, true},
        {"next steps and stops",
         [](Clip& c) {
             c.go_to_and_play(2);
             c.next_frame();
         },
         3, false},
        {"prev steps and stops",
         [](Clip& c) {
             c.go_to_and_play(3);
             c.prev_frame();
         },
         2, false},
        {"go-to below 1 goes to 1", [](Clip& c) { c.go_to_and_stop(-4); }, 1, false},
        {"go-to past the end goes to the last", [](Clip& c) { c.go_to_and_play(99); }, 5, true},
        {"an unknown label does nothing",
         [](Clip& c) {
             // Stops at 3 first. An unknown label must neither move the clip nor start it, even
             // though the call is go_to_and_play().
             c.go_to_and_stop(3);
             c.go_to_and_play("nope");
         },
         3, false},
        {"a label goes to its frame", [](Clip& c) { c.go_to_and_stop("four"); }, 4, false},
        {"play on a playing clip changes nothing",
         [](Clip& c) {
             c.go_to_and_play(2);
             c.play();
         },
         2, true},
    };
    for (const LimitCase& lc : cases) {
        // Each row gets its own stage, so no state passes from one to the next. No tick runs, so
        // the frames seen come from the moves alone.
        Stage stage(ClipBuilder("root").child("c", ClipBuilder("c", 5).label(4, "four").build()).build());
        stage.launch();
        Clip& c = *stage.find("c");
        lc.move(c);
        EXPECT_EQ(c.current_frame(), lc.want_frame) << lc.what;
        EXPECT_EQ(c.playing(), lc.want_playing) << lc.what;
    }
}

TEST(StageMoves, PlayOnAPlayingClipDoesNotRestartIt) {
    Stage stage(ClipBuilder("root").child("c", ClipBuilder("c", 10).build()).build());
    stage.launch();
    stage.tick();
    stage.tick();
    stage.find("c")->play();
    stage.tick();
    // Three ticks from frame 1 give 4. Had play() restarted the clip after the second tick, it
    // would be at 2.
    EXPECT_EQ(stage.find("c")->current_frame(), 4);
}

TEST(StageMoves, LabelIsTheNearestAtOrBefore) {
    Stage stage(ClipBuilder("root")
                    .child("c", ClipBuilder("c", 6).rests().label(2, "a").label(5, "b").build())
                    .build());
    stage.launch();
    Clip& c = *stage.find("c");
    // Frame 1 lies before the first label, at 2, so the answer is an empty string. Frame 3 falls
    // back to "a" at 2, and frame 6 to "b" at 5.
    EXPECT_EQ(c.current_label(), "");
    c.go_to_and_stop(3);
    EXPECT_EQ(c.current_label(), "a");
    c.go_to_and_stop(6);
    EXPECT_EQ(c.current_label(), "b");
}

// [SECTION] Pointer

art::Look box(float w, float h) {
    // A filled rectangle with its corner at the clip's own origin, giving the pointer something to
    // hit and the bounds a known size.
    art::Item it;
    it.box = {0, 0, w, h};
    it.fill = art::Paint::solid({1, 1, 1, 1});
    return {{it}};
}

TEST(StagePointer, TopmostNodeTakesTheTapAndCoveredControlsGetNothing) {
    int under = 0, over_taps = 0;
    auto control = ClipBuilder("control").look(box(100, 100)).build();
    auto cover = ClipBuilder("cover").look(box(50, 50)).build();
    Stage stage(ClipBuilder("root").child("control", control, 0, 0).child("cover", cover, 0, 0).build());
    stage.launch();
    // Only the control is armed. The cover has no handler, yet it still takes the tap at (10, 10),
    // since an event goes up to ancestors and not down to a sibling underneath. At (80, 80),
    // outside the 50 by 50 cover, the control is on top.
    stage.find("control")->arm_tap([&](Clip&) { ++under; });
    stage.pointer_down(10, 10);
    stage.pointer_up(10, 10);
    EXPECT_EQ(under, 0) << "the cover lies on top at (10,10)";
    stage.pointer_down(80, 80);
    stage.pointer_up(80, 80);
    EXPECT_EQ(under, 1);
    stage.find("cover")->hide();
    stage.pointer_down(10, 10);
    stage.pointer_up(10, 10);
    EXPECT_EQ(under, 2) << "a hidden node is not hit";
    (void)over_taps;
}

TEST(StagePointer, EventsBubbleToTheFirstAncestorWithAHandler) {
    std::string got;
    auto label = ClipBuilder("label").look(box(40, 20)).build();
    auto button = ClipBuilder("button").child("label", label, 10, 10).build();
    Stage stage(ClipBuilder("root")
                    .child("panel", ClipBuilder("panel").child("button", button, 100, 100).build())
                    .build());
    stage.launch();
    stage.find("panel")->arm_tap([&](Clip&) { got += "panel "; });
    stage.find("panel.button")->arm_tap([&](Clip&) { got += "button "; });
    // The label's corner is at 100 + 10 = 110 on both axes, so (115, 115) hits it. It has no
    // handler, so the tap goes up to the button and ends there; the panel, armed as well, hears
    // nothing.
    stage.pointer_down(115, 115);
    stage.pointer_up(115, 115);
    EXPECT_EQ(got, "button ");
}

TEST(StagePointer, TapNeedsPressAndReleaseOnTheSameControlAndArmingTwiceKeepsTheFirst) {
    int a = 0, b = 0, second = 0;
    Stage stage(ClipBuilder("root")
                    .child("a", ClipBuilder("a").look(box(10, 10)).build(), 0, 0)
                    .child("b", ClipBuilder("b").look(box(10, 10)).build(), 50, 0)
                    .build());
    stage.launch();
    stage.find("a")->arm_tap([&](Clip&) { ++a; });
    stage.find("a")->arm_tap([&](Clip&) { ++second; });
    stage.find("b")->arm_tap([&](Clip&) { ++b; });
    stage.pointer_down(5, 5);
    // x = 55 lies on "b", which spans 50 to 60, while the press was on "a", so neither fires. The
    // next pair uses two different points, both inside "a", and that is a tap.
    stage.pointer_up(55, 5);
    EXPECT_EQ(a + b, 0);
    stage.pointer_down(5, 5);
    stage.pointer_up(6, 6);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(second, 0);
}

TEST(StagePointer, ControlsOnlyExistOnTheirFrames) {
    int taps = 0;
    auto button = ClipBuilder("button").look(box(10, 10)).build();
    auto menu = ClipBuilder("menu", 2).rests().child("button", button, 0, 0, FrameSet(2)).build();
    Stage stage(ClipBuilder("root").child("menu", menu).build());
    stage.launch();
    Clip& m = *stage.find("menu");
    m.go_to_and_stop(2);
    // The button can be armed only while frame 2 shows it. Going back to frame 1 takes it away,
    // and its handler no longer answers at that place.
    m.find("button")->arm_tap([&](Clip&) { ++taps; });
    m.go_to_and_stop(1);
    stage.pointer_down(5, 5);
    stage.pointer_up(5, 5);
    EXPECT_EQ(taps, 0);
}

TEST(StagePointer, DragKeepsThePressOffsetAndOverlapUsesScreenRects) {
    auto piece = ClipBuilder("piece").look(box(20, 20)).build();
    auto target = ClipBuilder("target").look(box(30, 30)).build();
    auto holder = ClipBuilder("holder").child("piece", piece, 10, 10).build();
    Stage stage(
        ClipBuilder("root").child("holder", holder, 100, 0).child("target", target, 300, 300).build());
    stage.launch();
    Clip& p = *stage.find("holder.piece");
    bool dropped_hit = false;
    p.arm_press([](Clip& c) { c.stage().start_drag(c); });
    // The overlap is asked for while the drag is still on, then stop_drag() ends it. The piece's
    // rectangle runs from 300 to 320 on screen and meets the target's 300 to 330. In the holder's
    // coordinates its x would be 200 to 220, which misses it.
    p.arm_release([&](Clip& c) {
        dropped_hit = c.stage().overlaps(c, *c.stage().find("target"));
        c.stage().stop_drag();
    });
    stage.pointer_down(115, 15);  // 5,5 into the piece
    stage.pointer_move(305, 305);
    EXPECT_FLOAT_EQ(p.x(), 200);  // parent-space: 305 - 100 - 5
    EXPECT_FLOAT_EQ(p.y(), 300);
    stage.pointer_up(305, 305);
    EXPECT_TRUE(dropped_hit);
    EXPECT_EQ(stage.dragged(), nullptr);
}

TEST(StageGeometry, BoundsFollowPositionScaleAndChildren) {
    auto kid = ClipBuilder("kid").look(box(10, 10)).build();
    auto c = ClipBuilder("c", 2)
                 .rests()
                 .look(box(20, 20))
                 .pose(2, {0, 0, 2, 1, 0})
                 .child("kid", kid, 30, 0)
                 .build();
    Stage stage(ClipBuilder("root").child("c", c, 100, 50).build());
    stage.launch();
    art::Rect r = stage.bounds(*stage.find("c"));
    EXPECT_FLOAT_EQ(r.x, 100);
    // From the clip's left edge the kid ends at 30 + 10 = 40, past its own box of 20, so the union
    // is 40 wide and 20 high. The pose of frame 2 doubles both axes, kid included, giving 80 by
    // 40.
    EXPECT_FLOAT_EQ(r.w, 40);
    stage.find("c")->go_to_and_stop(2);
    r = stage.bounds(*stage.find("c"));
    EXPECT_FLOAT_EQ(r.w, 80);
    EXPECT_FLOAT_EQ(r.h, 40);
}

TEST(StageSound, SoundFollowsThePlayingState) {
    // Records the calls in order. The stage is given only a pointer, so the sink is declared
    // before it and outlives it.
    struct Sink : SoundSink {
        std::vector<std::string> log;
        void sound_start(const std::string& n, bool) override { log.push_back("start " + n); }
        void sound_stop(const std::string& n) override { log.push_back("stop " + n); }
    } sink;
    auto node = ClipBuilder("click", 3).rests().sound("click").build();
    auto voice = ClipBuilder("voice", 4).rests().sound("voice", 2).build();
    Stage stage(ClipBuilder("root").child("click", node).child("voice", voice).build());
    stage.set_sound_sink(&sink);
    stage.launch();
    stage.find("click")->play();
    stage.find("voice")->play();
    // Nothing calls stop(). Played from its resting frame 1, each clip is back there after as many
    // ticks as it has frames, 3 for "click" and 4 for "voice", which puts the stops in this order
    // within four ticks.
    for (int i = 0; i < 4; ++i) stage.tick();
    std::string s;
    for (auto& l : sink.log) s += l + ";";
    EXPECT_EQ(s, "start click;start voice;stop click;stop voice;");
}

}  // namespace
}  // namespace rq
