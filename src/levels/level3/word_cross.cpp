// The level 3 word-cross puzzle elcl3Wordcrossqiz, and for word 1 an answer clip that shows where
// it goes.
#include "quiz/word_cross.h"

#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "levels/level3/level3.h"
#include "runtime/scene.h"

namespace rq::level3 {

namespace {

constexpr const char* answer_clip = "elcl3wcanswer";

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
        .end = {.banner = "level3", .clears_question_number = true},
    };
    return a;
}

namespace {

// Word 3 is "elcdl3d3" with the place "elcdl3d3box", while word 1 has "elcdl3d1" and
// "elcdl3d1box1".
std::string piece(int k) {
    return "elcdl3d" + std::to_string(k);
}
// The first place carries a "1" of its own.
std::string place(int k) {
    return piece(k) + (k == 1 ? "box1" : "box");
}

}  // namespace

ClipDefPtr word_cross_quiz_node() {
    const content::WordCross& bank = content::word_cross_bank("level3_word_cross");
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
    // The help stands with word 1 only; the skip control serves the words after it.
    w.help_clip = answer_clip;
    return kit::word_cross_puzzle(w).hidden().build();
}

}  // namespace rq::level3
