// The level 3 word-cross puzzle elcl3Wordcrossqiz, and for word 1 an answer clip that shows where
// it goes.
#include "quiz/word_cross.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/level3/level3.h"
#include "runtime/scene.h"
#include "ui/shapes.h"
#include "ui/ui.h"

namespace rq::level3 {

namespace {

constexpr int words = 10;
constexpr const char* answer_clip = "elcl3wcanswer";
// The answer clip: frame 1 rests with a line of help; a wrong press plays it from there, the
// show-answer control from frame 5, where a ghost of word 1 glides to its place and waits there.
constexpr int show_frame = 5;
constexpr int glide_frames = 24;  // 1 s at 24 Hz
constexpr int hold_frames = 24;   // 1 s
constexpr int answer_frames = show_frame - 1 + glide_frames + hold_frames;

}  // namespace

const kit::Activity& word_cross_activity() {
    // Leaving has put the puzzle on frame 1, so the opening does not send it there; only the back
    // control clicks.
    static const kit::Activity a{
        .level = paths::level3,
        .name = "elcl3Wordcrossqiz",
        .menu = paths::level3_stage,
        .card = "elcl3Wordcross",
        .star = "elcl3wordcross",
        .delay = "elcl3wcdelay",
        .question_number = paths::question_number_10,
        .rating_counter = "elcl3awctostar",
        .open = {.banner = "elcl3wordcross"},
        .back = {.click = true, .banner = "level3", .clears_question_number = true},
        .end = {.banner = "level3", .clears_question_number = true, .shows_results = true},
    };
    return a;
}

namespace {

std::string piece(int k) {
    return "elcdl3d" + std::to_string(k);
}
// The first place carries a "1" of its own.
std::string place(int k) {
    return piece(k) + (k == 1 ? "box1" : "box");
}

ClipDefPtr ghost(const content::CrossWord& word, const kit::WordCrossLayout& lay) {
    art::Look l = ui::decor(kit::word_tiles(word, lay.cell, level));
    for (art::Item& it : l.items) it.alpha = 0.6f;
    const art::Rect place = lay.place(word);
    auto [x, y] = lay.start(word);
    art::Item ring =
        ui::outlined({-3, -3, place.w + 6, place.h + 6}, ui::palette::gold, ui::palette::gold, 4, 9);
    ring.fill = art::Paint::none();
    l.items.push_back(ring);
    ClipBuilder b("ghost", glide_frames + hold_frames);
    b.look(l).transparent();
    const float dx = place.x - x, dy = place.y - y;
    for (int f = 1; f <= glide_frames + hold_frames; ++f) {
        const float t = std::min(1.f, static_cast<float>(f - 1) / static_cast<float>(glide_frames - 1));
        const float ease = t * t * (3 - 2 * t);
        art::Pose p;
        p.dx = dx * ease, p.dy = dy * ease;
        b.pose(f, p);
    }
    b.motion(1, glide_frames);
    return b.build();
}

ClipDefPtr answer_clip_node(const content::CrossWord& word, const kit::WordCrossLayout& lay) {
    ClipBuilder b(answer_clip, answer_frames);
    b.rests().transparent();
    auto note = [&](const char* text, ui::Color color) {
        return art::Look{{ui::decor(ui::text_item(lay.note, text, 24, 700, color, art::Align::Left))}};
    };
    b.look(1, 1, note("Press the word, then drag it to where it fits.", ui::palette::ink_soft));
    // A wrong press: the word it should have been flashes red before the ghost shows the way.
    const art::Rect tiles = [&] {
        auto [x, y] = lay.start(word);
        const art::Rect p = lay.place(word);
        return art::Rect{x - 6, y - 6, p.w + 12, p.h + 12};
    }();
    art::Look flash = note("Press the word itself, not the grid.", ui::under_white(ui::palette::wrong));
    art::Item ring = ui::decor(ui::outlined(tiles, ui::palette::wrong, ui::palette::wrong, 5, 10));
    ring.fill = art::Paint::none();
    flash.items.push_back(ring);
    b.look(2, show_frame - 1, flash);
    b.look(show_frame, answer_frames,
           note("Here is its place. Now drag it there.", ui::under_white(ui::accent(level))));
    auto [x, y] = lay.start(word);
    b.child("ghost", ghost(word, lay), x, y, FrameSet(show_frame, answer_frames));
    return b.build();
}

}  // namespace

ClipDefPtr word_cross_quiz_node() {
    const content::WordCross& bank = content::word_cross_bank("level3_word_cross");
    assert(bank.words.size() == words && "the level 3 puzzle has ten words");
    const kit::WordCrossLayout lay = kit::word_cross_layout(bank);
    kit::WordCross w{
        .activity = word_cross_activity(),
        .bank = &bank,
        .level = level,
        .back_control = "backbuttonelcl3wc",
        .piece = piece,
        .place = place,
        .rating_star_frames = {4, 7, 10},
        .skip_control = "nextbutton",
    };
    w.add_children = [&](ClipBuilder& b) {
        b.child(answer_clip, answer_clip_node(bank.words.front(), lay), 0, 0, FrameSet(1));
        // Pressing the grid instead of the word is the wrong press.
        b.child("wrongpress", ClipBuilder("wrongpress").area(lay.grid).spoken("The grid").build(), 0, 0,
                FrameSet(1));
        b.child("showanswer",
                ui::button_clip("showanswer", lay.control, "Show me", ui::ButtonStyle::Secondary, level), 0,
                0, FrameSet(1));
    };
    w.on_enter = [](Clip& puzzle, int k) {
        if (k != 1) return;
        below(puzzle, "wrongpress").arm_press([](Clip& c) {
            play_sound(c, "wrongsound");
            below(*c.parent(), answer_clip).play();
        });
        below(puzzle, "showanswer").arm_tap([](Clip& c) {
            below(*c.parent(), answer_clip).go_to_and_play(show_frame);
        });
        // Every opening shows word 1 with its help at rest.
        Ref answer = below(puzzle, answer_clip);
        answer.go_to_and_stop(1);
        answer.show();
    };
    w.on_hit = [](Clip& puzzle, int k) {
        if (k == 1) below(puzzle, answer_clip).hide();
    };
    return kit::word_cross_puzzle(w).hidden().build();
}

}  // namespace rq::level3
