// The web front end's C++ side: the draw list the page's canvas carries out, the local-storage
// store, and the network kinds the browser reports.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/root_nodes.h"
#include "game/services.h"
#include "platform/web/draw_list.h"
#include "platform/web/web_network.h"
#include "platform/web/web_store.h"
#include "runtime/scene.h"

namespace rq::web {
namespace {

using art::Color;
using art::Item;
using art::Look;
using art::Paint;
using art::Rect;

// [SECTION] The draw list, read back

struct Command {
    // Fields mirror the flat float list: the opcode first, then its operands. For Text and
    // Picture, args[0] stays the index into the list's strings, and decode also resolves it into
    // `text`.
    Op op;
    std::vector<float> args;
    std::string text;  // Text: the string; Picture: the asset
};

// Reads a paint's operands into `out`.
size_t read_paint(const std::vector<float>& c, size_t i, std::vector<float>& out) {
    // Works on the shared list from index i and returns the index just past the paint, so the
    // caller can go on from there. The kind is stored first in `out`, which puts a solid paint's
    // red channel right after it.
    int kind = int(c[i]);
    out.push_back(c[i++]);
    if (kind == 0) return i;
    // Kinds 1 and 2 carry four fixed floats, the others six. Apart from kinds 0 and 1, a stop
    // count and five floats per stop follow, so kind 2 with two stops takes 1 + 4 + 1 + 10 = 16
    // floats.
    size_t fixed = kind == 1 ? 4 : kind == 2 ? 4 : 6;
    out.insert(out.end(), c.begin() + long(i), c.begin() + long(i + fixed));
    i += fixed;
    if (kind == 1) return i;
    size_t stops = size_t(c[i]);
    out.insert(out.end(), c.begin() + long(i), c.begin() + long(i + 1 + stops * 5));
    return i + 1 + stops * 5;
}

// Splits a frame's commands (none when nothing changed); fails the test on a malformed list.
std::vector<Command> decode(const DrawList& list, const std::vector<float>& c) {
    std::vector<Command> out;
    // An empty list is a valid frame that changed nothing, so it must not reach the "no End"
    // failure below.
    if (c.empty()) return out;
    size_t i = 0;
    // Copies the next n operands into the command and moves the cursor past them. Its argument is
    // worked out before the cursor moves, so the cases below can use c[i] to size their own
    // operands.
    auto take = [&](Command& cmd, size_t n) {
        cmd.args.insert(cmd.args.end(), c.begin() + long(i), c.begin() + long(i + n));
        i += n;
    };
    while (i < c.size()) {
        // Opcodes travel as floats like the operands. The cursor is already past the opcode inside
        // the switch, so c[i] is the first operand there and c[i - 1] the opcode itself.
        Command cmd{Op(int(c[i++])), {}, {}};
        switch (cmd.op) {
            case Op::End:
                out.push_back(cmd);
                EXPECT_EQ(i, c.size()) << "commands after End";
                return out;
            // The first operand counts the boxes and each box has four floats, so a whole-target
            // frame with one box reads 1 + 4 = 5 operands.
            case Op::Frame: take(cmd, 1 + 4 * size_t(c[i])); break;
            case Op::FrameEnd: break;
            case Op::Matrix: take(cmd, 6); break;
            case Op::Rect:
            case Op::Ellipse: take(cmd, 4); break;
            case Op::RoundRect: take(cmd, 5); break;
            case Op::Path: {
                // Segments differ in length, so each is sized by its own code: 0 and 1 carry two
                // floats, 2 carries six, and other codes none. Codes and operands all end up in
                // args, after the segment count.
                size_t n = size_t(c[i]);
                take(cmd, 1);
                for (size_t k = 0; k < n; ++k) {
                    int seg = int(c[i]);
                    take(cmd, 1 + (seg == 0 || seg == 1 ? 2 : seg == 2 ? 6 : 0));
                }
                break;
            }
            case Op::Fill: i = read_paint(c, i, cmd.args); break;
            case Op::Stroke:
                // The single operand ahead of the paint shifts the paint's kind to args[1],
                // whereas for Fill it is at args[0].
                take(cmd, 1);
                i = read_paint(c, i, cmd.args);
                break;
            case Op::Text:
                take(cmd, 16);
                // at() throws on an index outside the string table, so a bad index fails the test
                // instead of reading stray memory.
                cmd.text = list.strings().at(size_t(cmd.args[0]));
                break;
            case Op::Picture:
                take(cmd, 6);
                cmd.text = list.strings().at(size_t(cmd.args[0]));
                break;
            case Op::GroupBegin: take(cmd, 4); break;
            // The third operand is a flag: when it is 1, six more floats follow, nine in all. The
            // tests below take args[0] as the layer's alpha, args[1] as its darkening and args[2]
            // as the shadow flag.
            case Op::GroupEnd: take(cmd, 3 + (c[i + 2] == 1 ? 6 : 0)); break;
            // The length of an unknown command cannot be told, so decoding stops here; going on
            // would read its operands as opcodes.
            default: ADD_FAILURE() << "unknown opcode " << c[i - 1] << " at " << i - 1; return out;
        }
        out.push_back(cmd);
    }
    // Reached only when the floats run out before an End command, as the End case returns from
    // inside the loop.
    ADD_FAILURE() << "no End";
    return out;
}

Item box(Rect r, Color c) {
    Item it;
    it.box = r;
    it.fill = Paint::solid(c);
    return it;
}

// A backdrop, a node that moves, one that hides, a control, a faded node, a text and a piece.
ClipDefPtr scene() {
    Item label;
    label.kind = Item::Kind::Text;
    label.box = {100, 600, 400, 60};
    label.text = "Zn → Zn²⁺ + 2e⁻";
    label.style.size = 30;
    label.style.weight = 700;
    // Children are drawn in the order they are added, which the layer test relies on: the button's
    // group comes before the fader's. The fader is opaque on frame 1 and at half alpha on frame 2.
    return ClipBuilder("root")
        .look(Look{{box({0, 0, 1280, 720}, Color::hex(0x0E3B4F))}})
        .child("mover", ClipBuilder("mover").look(Look{{box({0, 0, 80, 80}, Color::hex(0xB87333))}}).build(),
               100, 100)
        .child("toggler",
               ClipBuilder("toggler").look(Look{{box({0, 0, 60, 60}, Color::hex(0xA8B3BD))}}).build(), 900,
               100)
        .child("button",
               ClipBuilder("button").look(Look{{box({0, 0, 200, 90}, Color::hex(0xFFFFFF))}}).build(), 500,
               500)
        .child("fader",
               ClipBuilder("fader", 2)
                   .rests()
                   .pose(2, {.alpha = 0.5f})
                   .look(Look{{box({0, 0, 50, 50}, Color::hex(0x2E9E5B))}})
                   .build(),
               1100, 300)
        .child("caption", ClipBuilder("caption").look(Look{{label}}).build())
        .build();
}

// Keeps one stage with one draw list, because the list works out each frame from what it drew
// before. A test that needs a first frame makes a new Drawn or calls forget() on the list.
struct Drawn {
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(scene());
    DrawList list;
    Drawn() { stage->launch(); }
    std::vector<Command> frame(int w = 2532, int h = 1170) { return decode(list, list.frame(*stage, w, h)); }
};

// Sums the redrawn boxes in device pixels. Boxes that overlap are counted twice, so the result can
// exceed the area really touched but never falls below it.
double redrawn_area(const DrawList& list) {
    double a = 0;
    for (const DeviceBox& b : list.redrawn()) a += (b.x1 - b.x0) * (b.y1 - b.y0);
    return a;
}

// The point is in device pixels. A box holds its left and top edges but not its right and bottom
// ones, so a point on a border shared by two boxes belongs to just one.
bool covers(const DrawList& list, double x, double y) {
    for (const DeviceBox& b : list.redrawn())
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

TEST(WebDrawList, FirstFrameIsWholeThenOnlyWhatChangedThenNothing) {
    Drawn d;
    // The button is armed so that the press and release steps below have a control to act on:
    // (600, 540) lies inside its 200 by 90 box placed at (500, 500).
    d.stage->find("button")->arm_tap([](Clip&) {});
    const int w = 2532, h = 1170;  // a 844x390 phone at device scale 3
    // The axes scale separately, about 1.98 across and 1.625 down, so design points must be
    // multiplied by both factors before they are compared with device boxes.
    const double sx = w / 1280.0, sy = h / 720.0;
    std::vector<Command> first = d.frame();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first[0].op, Op::Frame);
    EXPECT_EQ(first[0].args, (std::vector<float>{1, 0, 0, float(w), float(h)}));
    // The stretch over the target on both axes from the top-left corner.
    ASSERT_EQ(first[1].op, Op::Matrix);
    EXPECT_FLOAT_EQ(first[1].args[0], float(sx));
    EXPECT_FLOAT_EQ(first[1].args[3], float(sy));

    struct Step {
        const char* what;
        std::function<void()> change;
        // Left empty, it means the step must yield no commands at all. The move lists two points
        // because the place left behind has to be repainted as well: the 80-wide mover is centred
        // on (140, 140) before and on (340, 180) after.
        std::vector<std::pair<double, double>> must_cover;  // design points
    } steps[] = {
        {"nothing", [] {}, {}},
        {"move", [&] { d.stage->find("mover")->set_position(300, 140); }, {{140, 140}, {340, 180}}},
        {"hide", [&] { d.stage->find("toggler")->hide(); }, {{930, 130}}},
        {"show", [&] { d.stage->find("toggler")->show(); }, {{930, 130}}},
        {"fade", [&] { d.stage->find("fader")->go_to_and_stop(2); }, {{1125, 325}}},
        {"press", [&] { d.stage->pointer_down(600, 540); }, {{600, 540}}},
        {"release", [&] { d.stage->pointer_up(600, 540); }, {{600, 540}}},
        {"nothing again", [] {}, {}},
    };
    // The steps build on each other, as each frame is compared with the one drawn before it.
    // "show" needs "hide" to have run, and "release" needs "press".
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::vector<Command> cmds = d.frame();
        if (step.must_cover.empty()) {
            EXPECT_TRUE(cmds.empty());
            continue;
        }
        ASSERT_FALSE(cmds.empty());
        // An eighth of the target is 370,305 device pixels. The moved square needs about 41,000
        // for its old and new places together, so the limit leaves room for margins but not for a
        // full redraw.
        EXPECT_LT(redrawn_area(d.list), double(w) * h / 8) << "a small change redraws a small area";
        for (auto [x, y] : step.must_cover) EXPECT_TRUE(covers(d.list, x * sx, y * sy)) << x << "," << y;
    }
    // Nothing on the stage has changed since the last step, so the full redraw that follows comes
    // from forgetting alone.
    d.list.forget();
    d.frame();
    EXPECT_DOUBLE_EQ(redrawn_area(d.list), double(w) * h);
    d.frame(1280, 720);
    EXPECT_DOUBLE_EQ(redrawn_area(d.list), 1280.0 * 720) << "a new size draws everything";
}

TEST(WebDrawList, ChangesUnderAnOpaqueRectangleAreNotRedrawnUntilItGoes) {
    // The cover spans x 200 to 1000 over the full height, and each place the small square takes in
    // this test lies within it. `faded` has the same box and colour, so only its alpha sets it
    // apart.
    auto cover = ClipBuilder("cover").look(Look{{box({200, 0, 800, 720}, Color::hex(0x12706F))}}).build();
    auto faded = ClipBuilder("faded")
                     .pose(1, {.alpha = 0.9f})
                     .look(Look{{box({200, 0, 800, 720}, Color::hex(0x12706F))}})
                     .build();
    auto below = ClipBuilder("below").look(Look{{box({0, 0, 40, 40}, Color::hex(0xB87333))}}).build();
    // The order of children decides what is hidden: `below` lies under both rectangles, while
    // `seen`, made from the same definition, lies above them.
    Stage stage(ClipBuilder("root")
                    .child("below", below, 400, 300)
                    .child("cover", cover)
                    .child("faded", faded)
                    .child("seen", below, 400, 300)
                    .build());
    stage.launch();
    // With the faded rectangle out of the way, the opaque cover alone decides the first checks.
    stage.find("faded")->hide();
    DrawList list;
    list.frame(stage, 1280, 720);
    stage.find("below")->set_position(500, 320);
    EXPECT_TRUE(list.frame(stage, 1280, 720).empty()) << "hidden beneath the cover";
    stage.find("seen")->set_position(500, 320);
    EXPECT_FALSE(list.frame(stage, 1280, 720).empty()) << "above the cover";
    stage.find("cover")->hide();
    stage.find("faded")->show();
    // Takes up the swap of the two rectangles, so that the next frame's boxes come from the move
    // alone.
    list.frame(stage, 1280, 720);
    stage.find("below")->set_position(520, 340);
    list.frame(stage, 1280, 720);
    // The target has the design size here, so design and device points are the same. (530, 350)
    // lies inside the square both at (500, 320) and at (520, 340).
    EXPECT_TRUE(covers(list, 530, 350)) << "a translucent rectangle hides nothing";
    stage.find("cover")->show();
    list.frame(stage, 1280, 720);
    stage.find("below")->set_position(400, 300);
    EXPECT_TRUE(list.frame(stage, 1280, 720).empty()) << "the cover back";
}

TEST(WebDrawList, PressedFadedAndLiftedNodesAreDrawnAsLayers) {
    Drawn d;
    d.stage->find("button")->arm_tap([](Clip&) {});
    d.stage->find("fader")->go_to_and_stop(2);
    d.stage->pointer_down(600, 540);
    std::vector<Command> cmds = d.frame();
    std::vector<std::vector<float>> ends;
    for (const Command& c : cmds)
        if (c.op == Op::GroupEnd) ends.push_back(c.args);
    // The pressed button darker, the faded node at half: each a layer of its own.
    ASSERT_EQ(ends.size(), 2u);
    // The pressed button keeps full alpha and is darkened by 0.15; the fader has alpha 0.5 and no
    // darkening.
    EXPECT_FLOAT_EQ(ends[0][0], 1);
    EXPECT_FLOAT_EQ(ends[0][1], 0.15f);
    EXPECT_FLOAT_EQ(ends[1][0], 0.5f);
    EXPECT_FLOAT_EQ(ends[1][1], 0);

    // A piece held by the pointer is drawn after everything, over its shadow.
    d.stage->pointer_up(600, 540);
    // The press falls inside the mover, which covers 100 to 180 on both axes, before the drag
    // starts.
    d.stage->pointer_down(140, 140);
    d.stage->start_drag(*d.stage->find("mover"));
    d.stage->pointer_move(700, 300);
    // A whole frame is needed here: in a partial one the last fill would only be the last of the
    // redrawn part, not of the scene.
    d.list.forget();
    cmds = d.frame();
    // Zero can stand for "not found", since the first command of a frame is Frame and never a
    // GroupEnd.
    size_t last_fill = 0, lifted_end = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].op == Op::Fill) last_fill = i;
        if (cmds[i].op == Op::GroupEnd && cmds[i].args[2] == 1) lifted_end = i;
    }
    ASSERT_NE(lifted_end, 0u) << "no shadowed layer";
    // The group's end comes after the last fill, so that fill lies inside the lifted layer and no
    // other node is painted over the piece.
    EXPECT_GT(lifted_end, last_fill) << "the piece's fill is the last one";
    EXPECT_FLOAT_EQ(cmds[last_fill].args[1], float(0xB8) / 255);  // copper: the piece's own colour
}

TEST(WebDrawList, TheLookOverTheStageIsDrawnLastAndRedrawnWhenItIsAnother) {
    Drawn d;
    auto banner = art::pack(Look{{box({960, 0, 320, 50}, Color::hex(0x0A2A38))}});
    std::vector<Command> cmds = decode(d.list, d.list.frame(*d.stage, 1280, 720, banner));
    auto last_fill =
        std::find_if(cmds.rbegin(), cmds.rend(), [](const Command& c) { return c.op == Op::Fill; });
    ASSERT_NE(last_fill, cmds.rend());
    EXPECT_FLOAT_EQ(last_fill->args[1], float(0x0A) / 255) << "the banner's colour, over everything";
    EXPECT_TRUE(d.list.frame(*d.stage, 1280, 720, banner).empty()) << "the same look";
    auto next = std::make_shared<const art::PackedLook>(*banner);
    EXPECT_FALSE(d.list.frame(*d.stage, 1280, 720, next).empty()) << "another look";
    EXPECT_TRUE(covers(d.list, 1100, 25));
    EXPECT_LT(redrawn_area(d.list), 1280.0 * 720 / 8);
    d.list.frame(*d.stage, 1280, 720, nullptr);
    EXPECT_TRUE(covers(d.list, 1100, 25)) << "gone";
}

TEST(WebDrawList, TextGoesToThePageWithItsBoxAndStyle) {
    Drawn d;
    std::vector<Command> cmds = d.frame();
    auto text = std::find_if(cmds.begin(), cmds.end(), [](const Command& c) { return c.op == Op::Text; });
    ASSERT_NE(text, cmds.end());
    EXPECT_EQ(text->text, "Zn → Zn²⁺ + 2e⁻");
    // The font family goes through the string table just like the text, with its index in the
    // second operand.
    EXPECT_EQ(d.list.strings().at(size_t(text->args[1])), "Noto Sans");
    EXPECT_EQ(std::vector<float>(text->args.begin() + 2, text->args.begin() + 9),
              (std::vector<float>{100, 600, 400, 60, 30, 700, 0}));
    EXPECT_EQ(text->args[9], 1) << "centred";
}

TEST(WebDrawList, ReducedMotionDrawsASlideStillAndFadedAsSoonAsItIsOn) {
    // Frames 1 and 2 slide in from 300 to the right; frame 3 is where it settles.
    ClipDefPtr slide = ClipBuilder("slide", 3)
                           .rests()
                           .look(Look{{box({0, 0, 100, 100}, Color::hex(0xB87333))}})
                           .pose(1, {.dx = 300})
                           .pose(2, {.dx = 150})
                           .motion(1, 2)
                           .build();
    Stage stage(ClipBuilder("root")
                    .look(Look{{box({0, 0, 1280, 720}, Color::hex(0x0E3B4F))}})
                    .child("slide", slide, 200, 200)
                    .build());
    stage.launch();
    Services services;
    // The stage gets a pointer, so changing the setting on `services` later takes effect in the
    // next frame without another call.
    stage.set_services(&services);
    DrawList list;
    // Where the slide's look is drawn (the x of its matrix, at the design size) and the layer
    // alphas of the frame.
    auto drawn = [&] {
        // Matrices with no horizontal offset are skipped, which leaves out the backdrop at x 0 and
        // keeps only the slide's.
        std::vector<Command> cmds = decode(list, list.frame(stage, 1280, 720));
        std::vector<float> xs, alphas;
        for (const Command& c : cmds) {
            if (c.op == Op::Matrix && c.args[4] != 0) xs.push_back(c.args[4]);
            if (c.op == Op::GroupEnd) alphas.push_back(c.args[0]);
        }
        return std::pair{xs, alphas};
    };
    using Floats = std::vector<float>;
    // The slide sits at 200 and frame 1 adds 300, giving 500, with no layer since nothing fades.
    EXPECT_EQ(drawn(), std::pair(Floats{500}, Floats{}));
    // Only the setting changes; the clip stays on frame 1, so the next drawing must differ without
    // any tick.
    services.a11y.reduced_motion = true;
    EXPECT_EQ(drawn(), std::pair(Floats{200}, Floats{0.5f}));  // half of a two-frame fade
    stage.find("slide")->go_to_and_stop(2);
    // On the second and last frame of the motion the fade is complete, so no layer is needed. The
    // 150 offset of that frame is dropped as well.
    EXPECT_EQ(drawn(), std::pair(Floats{200}, Floats{}));
    services.a11y.reduced_motion = false;
    // With the setting off, frame 2 is drawn at its own offset again: 200 + 150 = 350.
    EXPECT_EQ(drawn(), std::pair(Floats{350}, Floats{}));
}

// [SECTION] The store

struct Storage {
    std::map<std::string, std::string> values;
    bool full = false;  // every set fails
    // Counts attempts, including those refused when the storage is full, as it goes up before that
    // check.
    int sets = 0;
    // The callbacks hold `this`, so the Storage must outlive any store built on them and must not
    // be moved. The fixed time makes the name of a set-aside key predictable.
    WebStore::Backend backend() {
        return {
            .get = [this](const std::string& k) -> std::optional<std::string> {
                auto f = values.find(k);
                if (f == values.end()) return std::nullopt;
                return f->second;
            },
            .set =
                [this](const std::string& k, const std::string& v) {
                    ++sets;
                    if (full) return false;
                    values[k] = v;
                    return true;
                },
            .now = [] { return std::string("2025-01-02T03-04-05-678Z"); },
        };
    }
};

TEST(WebStore, EveryWriteGoesThroughAndAReopenedStoreReadsItBack) {
    Storage storage;
    // Holds a real tab, a line break and backslashes. The backslash followed by the letter t must
    // not come back as a tab, which an encoding that leaves backslashes unescaped would get wrong.
    const std::string awkward = "tab\there\nnew line \\ back\\tslash é₂";
    {
        WebStore store(storage.backend());
        EXPECT_EQ(store.status(), "");
        EXPECT_EQ(store.read("myName", "playerName1"), std::nullopt);
        EXPECT_TRUE(store.write("myName", "playerName1", "life3"));
        // Checked while the store is still alive, so the value must be written during the call and
        // not when the store is destroyed.
        EXPECT_EQ(storage.sets, 1);
        EXPECT_TRUE(store.write("odd\trecord", "p\n", awkward));
        EXPECT_EQ(storage.sets, 2);
    }
    WebStore reopened(storage.backend());
    EXPECT_EQ(reopened.status(), "");
    EXPECT_EQ(reopened.read("myName", "playerName1"), "life3");
    EXPECT_EQ(reopened.read("odd\trecord", "p\n"), awkward);
}

// A damaged line drops only itself: every record that reads is kept, the whole text is set aside,
// and the player hears once that some progress could not be read.
TEST(WebStore, ADamagedLineDropsOnlyItselfAndTheTextIsKeptAside) {
    const std::string lives = "myName\tplayerName\tlife5\n",
                      star = "mltuchoisl1star\tplayerName1\tmltuchoisl1star3\n";
    struct Case {
        const char* name;
        std::string text;
        bool lives_kept, star_kept;
    };
    const Case cases[] = {
        {"emptied", "", false, false},
        {"not ours", "something else\n", false, false},
        {"a version we do not know", "redoxquest-progress 2\n" + lives + star, true, true},
        {"no header", lives + star, true, true},
        {"a field short", "redoxquest-progress 1\nmyName\tplayerName\n" + star, false, true},
        {"a broken escape", "redoxquest-progress 1\n" + lives + "mltuchoisl1star\tplayerName1\tx\\q\n", true,
         false},
        {"the last line cut short", "redoxquest-progress 1\n" + lives + star.substr(0, 20), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage storage;
        storage.values[WebStore::key] = c.text;
        WebStore store(storage.backend());
        const std::string aside = std::string(WebStore::key) + ".damaged-2025-01-02T03-04-05-678Z";
        EXPECT_EQ(storage.values[aside], c.text) << "never deleted";
        EXPECT_NE(store.status().find(aside), std::string::npos) << store.status();
        EXPECT_EQ(store.read("myName", "playerName"),
                  c.lives_kept ? std::optional<std::string>("life5") : std::nullopt);
        EXPECT_EQ(store.read("mltuchoisl1star", "playerName1"),
                  c.star_kept ? std::optional<std::string>("mltuchoisl1star3") : std::nullopt);
        EXPECT_EQ(store.take_notices(), std::vector<StoreNotice>{StoreNotice::SomeUnread});
        // What was kept is stored again in the plain form.
        EXPECT_EQ(WebStore::decode(storage.values[WebStore::key]).damaged, false);
        EXPECT_EQ(WebStore(storage.backend()).read("myName", "playerName"),
                  store.read("myName", "playerName"));
    }
    // Line ends of another system read whole: nothing is set aside or said.
    Storage crlf;
    crlf.values[WebStore::key] = "redoxquest-progress 1\r\nmyName\tplayerName\tlife5\r\n";
    WebStore store(crlf.backend());
    EXPECT_EQ(store.status(), "");
    EXPECT_EQ(store.read("myName", "playerName"), "life5");
    EXPECT_TRUE(store.take_notices().empty());
    EXPECT_EQ(crlf.values.size(), 1u);
}

// A write the browser refuses is said once and tried again by the next write, which writes all.
TEST(WebStore, ARefusedWriteIsSaidOnceAndTriedAgainWithTheNextWrite) {
    Storage storage;
    WebStore store(storage.backend());
    storage.full = true;
    EXPECT_FALSE(store.write("myName", "playerName", "life2"));
    EXPECT_FALSE(store.write("myName", "playerName", "life3"));
    EXPECT_EQ(store.take_notices(), std::vector<StoreNotice>{StoreNotice::NotSaved});
    storage.full = false;
    EXPECT_TRUE(store.write("mltuchoisl1star", "playerName1", "mltuchoisl1star2"));
    EXPECT_EQ(store.take_notices(), std::vector<StoreNotice>{StoreNotice::SavedAgain});
    WebStore reopened(storage.backend());
    EXPECT_EQ(reopened.read("myName", "playerName"), "life3");
    EXPECT_EQ(reopened.read("mltuchoisl1star", "playerName1"), "mltuchoisl1star2");
}

TEST(WebStore, FullStorageLosesNothingForThisRunAndSaysSo) {
    Storage storage;
    storage.values[WebStore::key] = "damaged";
    // Set before the store is built, because it is the constructor that tries to copy the damaged
    // value aside.
    storage.full = true;
    WebStore store(storage.backend());
    EXPECT_NE(store.status().find("nor kept aside"), std::string::npos) << store.status();
    EXPECT_EQ(storage.values[WebStore::key], "damaged") << "left where it was";
    // The result reports that the browser's storage refused the value; the store still holds it in
    // memory, so the read below succeeds.
    EXPECT_FALSE(store.write("myName", "playerName1", "life2"));
    EXPECT_EQ(store.read("myName", "playerName1"), "life2");
}

// [SECTION] The network

TEST(WebNetwork, TheBrowsersConnectionKindsAsInterfaces) {
    // A missing or unfamiliar type counts as wifi. "none" also takes that name but is inactive
    // even when the browser says it is online.
    struct Case {
        bool online;
        const char* type;
        const char* name;
        bool active;
    } cases[] = {
        {true, "wifi", "wifi", true},   {true, "cellular", "mobile", true},
        {true, "", "wifi", true},       {true, "unknown", "wifi", true},
        {true, "other", "wifi", true},  {true, "ethernet", "ethernet", true},
        {false, "wifi", "wifi", false}, {false, "cellular", "mobile", false},
        {false, "", "wifi", false},     {true, "none", "wifi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.online ? "online " : "offline ") + c.type);
        std::vector<NetInterface> list = interfaces_from(c.online, c.type);
        // There is one interface even when offline; its `active` flag carries the state, not the
        // length of the list.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, c.name);
        EXPECT_EQ(list[0].active, c.active);
    }
}

}  // namespace
}  // namespace rq::web

// [SECTION] The fonts' characters

namespace rq::web {
namespace {

// Decodes UTF-8 into code points, so that texts can be compared with the font list by character
// and not by byte.
std::u32string code_points(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 110 in the top bits means two bytes, 1110 three, and
        // other values from 0x80 up are taken as four.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        // Each following byte adds six bits. For é, bytes C3 A9, the lead leaves 3, and 3 << 6 |
        // 0x29 gives 0xE9. The size check stops at the end of a string cut inside a character.
        for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

void texts_of(const ClipDefPtr& def, std::set<const ClipDef*>& seen, std::vector<std::string>& out) {
    if (!def || !seen.insert(def.get()).second) return;
    for (const LookSpan& span : def->looks)
        if (span.look)
            for (art::PackedLook::ItemRef it : *span.look)
                if (it.kind() == Item::Kind::Text) out.push_back(it.text());
    for (const ChildSlot& slot : def->children) texts_of(slot.def, seen, out);
}

// The web build carries the fonts cut to assets/fonts/characters.txt (the content checker holds
// the content files to it); the texts written into the scenes must keep to it too.
TEST(FontCharacters, EveryTextOfTheScenesIsInTheCutFonts) {
    std::ifstream in(std::string(RQ_SOURCE_DIR) + "/assets/fonts/characters.txt");
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u32string allowed = code_points(all);
    std::set<const ClipDef*> seen;
    std::vector<std::string> texts;
    texts_of(root_scene(), seen, texts);
    // Guards against an empty pass: if the walk found few or no texts, the loop below would
    // succeed without checking much.
    ASSERT_GT(texts.size(), 50u);
    // Line breaks are let through because they need no glyph. EXPECT lets the loop go on after a
    // failure, so one run reports each missing character with its text.
    for (const std::string& t : texts)
        for (char32_t cp : code_points(t))
            EXPECT_TRUE(cp == '\n' || allowed.find(cp) != std::u32string::npos)
                << "U+" << std::hex << unsigned(cp) << " in \"" << t << "\"";
}

}  // namespace
}  // namespace rq::web
