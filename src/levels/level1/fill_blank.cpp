// Level 1 fill-in-the-blank quiz l1filltheblank: the sentences of its bank (fifteen), one per
// frame, whose blanks are filled in order by choosing one of two words. Each sentence clip elcl1qS
// has a frame per blank (step k offers the words of blank k) and a completion frame; the frame
// after the last sentence closes the quiz.
#include <bit>
#include <cmath>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "levels/level1/level1.h"
#include "levels/level1/sentence_layout.h"
#include "quiz/pieces.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::level1 {

namespace {

constexpr int acting_frame = 24;  // the delay steps the quiz 23 ticks after the completion

constexpr ui::Rect card_box{120, 88, 1040, 448};
constexpr ui::Rect caption_box{160, 97, 960, 34};
// The sentence over the room for a wrong word's misconception line.
constexpr ui::Rect misconception_box{144, 468, 992, 62};
constexpr ui::Rect choice_boxes[2] = {{220, 544, 400, 92}, {660, 544, 400, 92}};

namespace colour {
const ui::Color filled_ink = ui::palette::filled_ink;
const ui::Color filled_pill = ui::palette::filled_pill;
const ui::Color slot_fill = ui::palette::gap;
const ui::Color later_ink = ui::palette::later_ink;
const ui::Color later_slot = ui::palette::later_gap;
const ui::Color done_ink = ui::palette::done_ink;
const ui::Color done_pill = ui::palette::done_pill;
}  // namespace colour

// [SECTION] Choices and completion

void choose_right(Clip& choice) {
    Clip& sentence = *choice.parent();  // the choice goes with its step; the sentence stays
    const bool last = sentence.current_frame() == sentence.total_frames() - 1;
    sentence.next_frame();
    click(sentence);
    at(sentence, paths::correct_units).next_frame();
    if (!last) play_sound(sentence, "correctsound");
}

void choose_wrong(Clip& choice, const content::Sentence& s, int k) {
    choice.go_to_and_play("wrong");  // shakes and flashes red
    Clip& sentence = *choice.parent();
    kit::show_misconception(sentence, 1);
    const content::Blank& blank = s.blanks[static_cast<size_t>(k - 1)];
    review::note_wrong(sentence, {.question = s.shown(static_cast<size_t>(k - 1)),
                                  .given = blank.wrong,
                                  .right = blank.right,
                                  .explanation = blank.explanation});
    play_sound(choice, "wrongsound");
    click(choice);
    at(choice, paths::wrong_units).next_frame();
}

void complete(Clip& sentence) {
    below(*sentence.parent(), fill_blank_activity().delay).play();  // at rest on frame 1
    at(sentence, paths::correct_feedback).play();
}

// [SECTION] Quiz node

void enter_sentence(Clip& quiz, int s) {
    if (s == 1) {
        at(quiz, fill_blank_activity().question_number).go_to_and_stop(1);
        quiz.stop();
        below(quiz, "backbut5").arm_tap([](Clip& c) {
            kit::close(c, fill_blank_activity(), fill_blank_activity().back);
        });
        // Going to frame 1 from frame 1 keeps sentence 1 where it was; every opening starts it over.
        below(quiz, "elcl1q1").go_to_and_stop(1);
        return;
    }
    at(quiz, fill_blank_activity().question_number).next_frame();
    if (s == 8) request_connectivity_check(quiz);
}

// [SECTION] Art

art::Item slot_item(const art::Rect& box, float size, ui::Color fill, float stroke = 0) {
    const float h = std::round(size * 1.3f);
    art::Item it = ui::rect_item({box.x, box.y + (box.h - h) / 2, box.w, h}, fill, 10);
    if (stroke > 0) {
        it.stroke = art::Paint::solid(ui::palette::gold);
        it.stroke_width = stroke;
    }
    return it;
}

art::Item word_item(const art::Rect& box, std::string text, float size, int weight, ui::Color ink,
                    art::Align align = art::Align::Left) {
    art::Item it = ui::text_item(box, std::move(text), size, weight, ink, align);
    it.style.wrap = false;
    return it;
}

// The sentence with `filled` blanks filled; filled == blank count is the completed sentence.
art::Look step_look(const content::Sentence& s, const level1::SentenceLayout& lay, int filled) {
    const bool done = filled == static_cast<int>(s.blank_count());
    art::Look l;
    if (done) {
        art::Item ring = ui::rect_item(card_box, ui::palette::card, 24);
        ring.fill = art::Paint::none();
        ring.stroke = art::Paint::solid(ui::palette::correct);
        ring.stroke_width = 6;
        l.items.push_back(ring);
        l = ui::join(l, ui::round_button(ui::Icon::Check, caption_box.x + 16, caption_box.cy(), 17,
                                         ui::palette::correct, ui::palette::card));
        l = ui::join(l, ui::text({caption_box.x + 44, caption_box.y, caption_box.w - 44, caption_box.h},
                                 std::string(content::texts::fill_blank().complete), 24, 700,
                                 colour::done_ink, art::Align::Left));
    } else {
        l = ui::join(l, ui::text(caption_box, std::string(content::texts::fill_blank().caption), 24, 400,
                                 ui::palette::ink_soft, art::Align::Left));
    }
    // Neighbouring words of one colour on one line are drawn as one run, spaced by the font itself.
    const level1::SentencePiece* run_start = nullptr;
    std::string run;
    float run_end = 0;
    bool run_later = false;
    auto flush = [&] {
        if (!run_start) return;
        art::Rect box = run_start->box;
        box.w = run_end - box.x;
        box.w += 0.02f * box.w + 2;  // room for the estimate's error; the renderer shrinks the rest
        l.items.push_back(
            word_item(box, run, lay.size, 400, run_later ? colour::later_ink : ui::palette::ink));
        run_start = nullptr;
        run.clear();
    };
    for (const level1::SentencePiece& p : lay.pieces) {
        if (p.kind == level1::SentencePiece::Kind::Blank) {
            flush();
            const content::Blank& blank = s.blanks[static_cast<size_t>(p.blank)];
            if (p.blank < filled) {
                l.items.push_back(slot_item(p.box, lay.size, done ? colour::done_pill : colour::filled_pill));
                l.items.push_back(word_item(p.box, std::string(blank.right), lay.size, 700,
                                            done ? colour::done_ink : colour::filled_ink,
                                            art::Align::Center));
            } else if (p.blank == filled) {
                l.items.push_back(slot_item(p.box, lay.size, colour::slot_fill, 3));
            } else {
                l.items.push_back(slot_item(p.box, lay.size, colour::later_slot));
            }
            continue;
        }
        const bool later = p.segment > filled;
        if (run_start && (later != run_later || p.line != run_start->line)) flush();
        if (!run_start) {
            run_start = &p;
            run_later = later;
        } else if (p.space_before) {
            run += ' ';
        }
        run += p.text;
        run_end = p.box.x + p.box.w;
    }
    flush();
    return ui::decor(std::move(l));
}

ClipDefPtr sentence_clip(const std::string& name, const content::Sentence& s) {
    const int n = static_cast<int>(s.blank_count());
    const level1::SentenceLayout lay = level1::layout_sentence(s, level1::sentence_area);
    ClipBuilder b(name, n + 1);
    for (int k = 1; k <= n + 1; ++k) b.look(k, k, step_look(s, lay, k - 1));
    for (int k = 1; k <= n; ++k) {
        const content::Blank& blank = s.blanks[static_cast<size_t>(k - 1)];
        const bool left = blank.side == content::Side::left;  // the bank places them irregularly
        b.child("right",
                ui::button_clip("right", choice_boxes[left ? 0 : 1], std::string(blank.right),
                                ui::ButtonStyle::Answer, level),
                0, 0, FrameSet(k));
        b.child("wrong",
                ui::button_clip("wrong", choice_boxes[left ? 1 : 0], std::string(blank.wrong),
                                ui::ButtonStyle::Answer, level),
                0, 0, FrameSet(k));
        b.child(kit::misconception_name, kit::misconception_line(misconception_box, {blank.misconception}), 0,
                0, FrameSet(k));
        b.on(k, [k, &s](Clip& sentence) {
            if (k == 1) sentence.stop();
            kit::show_misconception(sentence, 0);  // an opening may come back to the step it stands on
            below(sentence, "right").arm_tap(choose_right);
            below(sentence, "wrong").arm_tap([k, &s](Clip& c) { choose_wrong(c, s, k); });
        });
    }
    b.on(n + 1, complete);
    return b.build();
}

}  // namespace

const kit::Activity& fill_blank_activity() {
    static const kit::Activity a{
        .level = paths::level1,
        .name = "l1filltheblank",
        .menu = paths::level1_stage,
        .card = "Filltheblank1but",
        .star = "filltheblankstar",
        .delay = "elcl1fillblanddlaytime",
        .question_number = paths::question_number_15,
        .open = opening("elcl1filltheblank", "writethesuitablesound"),
        .back = {.banner = "level1", .question_numbers = every_question_number()},
        // The end frame stays where it is: the next opening's go-to frame 1 starts sentence 1 over.
        .end = {.to_frame_1 = false,
                .banner = "level1",
                .question_numbers = every_question_number(),
                .shows_results = true},
    };
    return a;
}

ClipDefPtr fill_blank_quiz_node() {
    const auto& bank = content::level1_fill_blank();
    const int sentences = static_cast<int>(bank.size()), end_frame = sentences + 1;
    const kit::Activity& a = fill_blank_activity();
    ClipBuilder b(a.name, end_frame);
    b.look(1, sentences, ui::card(card_box));
    for (int s = 1; s <= sentences; ++s) {
        const std::string name = "elcl1q" + std::to_string(s);
        b.child(name, sentence_clip(name, bank[static_cast<size_t>(s - 1)]), 0, 0, FrameSet(s));
        b.on(s, [s](Clip& quiz) { enter_sentence(quiz, s); });
    }
    kit::stars_at(b, {6, 11, 15}, a.star_record());
    b.child("backbut5", ui::back_button_clip("backbut5"), ui::layout::back.x, ui::layout::back.y);
    b.child(a.delay, advance_delay(a.delay, acting_frame, [](Clip& d) { d.parent()->next_frame(); }));
    b.on(end_frame, [](Clip& quiz) { kit::close(quiz, fill_blank_activity(), fill_blank_activity().end); });
    return b.build();
}

}  // namespace rq::level1
