#include "levels/level3/word_cross.h"

#include <cassert>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "quiz/word_cross.h"
#include "runtime/scene.h"

namespace rq::level3 {

namespace {

constexpr int level = 3;
constexpr int words = 10;
constexpr const char* answer_clip = "elcl3wcanswer";

const kit::Activity& activity() {
    // Leaving has put the puzzle on frame 1, so the opening does not send it there; only the back
    // control clicks.
    static const kit::Activity a{
        .node = std::string(paths::level3) + ".elcl3Wordcrossqiz",
        .menu = paths::level3_stage,
        .delay = "elcl3wcdelay",
        .open = {.banner = "elcl3wordcross",
                 .question_number = paths::question_number_10,
                 .rating_counter = "elcl3awctostar"},
        .back = {.click = true, .banner = "level3", .question_numbers = {paths::question_number_10}},
        .end = {.banner = "level3", .question_numbers = {paths::question_number_10}},
    };
    return a;
}

std::string piece(int k) {
    return "elcdl3d" + std::to_string(k);
}
// The first place carries a "1" of its own.
std::string place(int k) {
    return piece(k) + (k == 1 ? "box1" : "box");
}

}  // namespace

void open_word_cross(Clip& from) {
    kit::open(from, activity());
}

ClipDefPtr word_cross_quiz_node() {
    const content::WordCross& bank = content::word_cross_bank("level3_word_cross");
    assert(bank.words.size() == words && "the level 3 puzzle has ten words");
    kit::WordCross w{
        .activity = activity(),
        .name = "elcl3Wordcrossqiz",
        .bank = &bank,
        .level = level,
        .back_control = "backbuttonelcl3wc",
        .piece = piece,
        .place = place,
        .question_number = paths::question_number_10,
        .rating_counter = "elcl3awctostar",
        .rating_star_frames = {4, 7, 10},
        .star_record = std::string(paths::level3_stage) + ".elcl3Wordcross.elcl3wordcross",
        .skip_control = "nextbutton",
    };
    // The help stands with word 1 only; the skip control serves the words after it.
    w.help_clip = answer_clip;
    return kit::word_cross_puzzle(w).hidden().build();
}

}  // namespace rq::level3
