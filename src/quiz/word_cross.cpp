#include "quiz/word_cross.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "quiz/drag_piece.h"
#include "quiz/pieces.h"
#include "ui/shapes.h"
#include "ui/ui.h"

namespace rq::kit {

namespace {

using art::Rect;
namespace palette = ui::palette;
namespace texts = content::texts;

constexpr Rect grid_area{120, 92, 528, 552};  // right of the back control, above the shared displays
constexpr Rect card_box{676, 92, 564, 552};
constexpr float max_cell = 48;
constexpr float tile_gap = 2;  // between a square's edge and its tile
constexpr float control_w = 150, control_h = 80;
constexpr int acting_frame = 24;  // the advance, 23 ticks (about 1 s) after a hit
const ui::Color square_edge = ui::palette::square_edge;

int length(const content::CrossWord& w) {
    return static_cast<int>(w.word.size());
}

Rect strip(const content::CrossWord& w, float x, float y, float cell) {
    const float n = static_cast<float>(length(w)) * cell;
    return w.across ? Rect{x, y, n, cell} : Rect{x, y, cell, n};
}

// Every square of the grid: white with a thin edge, like the blank crossword on paper.
art::Look grid_look(const content::WordCross& bank, const WordCrossLayout& lay) {
    art::Look l;
    std::vector<bool> used(static_cast<size_t>(bank.rows * bank.cols), false);
    for (const content::CrossWord& w : bank.words)
        for (int i = 0; i < length(w); ++i) {
            const int r = w.across ? w.row : w.row + i, c = w.across ? w.col + i : w.col;
            used[static_cast<size_t>(r * bank.cols + c)] = true;
        }
    for (int r = 0; r < bank.rows; ++r)
        for (int c = 0; c < bank.cols; ++c) {
            if (!used[static_cast<size_t>(r * bank.cols + c)]) continue;
            const Rect sq{lay.grid.x + static_cast<float>(c) * lay.cell,
                          lay.grid.y + static_cast<float>(r) * lay.cell, lay.cell, lay.cell};
            l.items.push_back(
                ui::outlined({sq.x + 1, sq.y + 1, sq.w - 2, sq.h - 2}, palette::card, square_edge, 1.5f, 5));
        }
    return l;
}

float letter_size(float cell) {
    return std::max(24.f, std::round(cell * 0.54f));
}

// The word's letters in its squares, shown once it has hit.
art::Look grid_word_look(const content::CrossWord& w, float cell, int level) {
    art::Look l;
    for (int i = 0; i < length(w); ++i) {
        const float x = w.across ? static_cast<float>(i) * cell : 0,
                    y = w.across ? 0 : static_cast<float>(i) * cell;
        l.items.push_back(
            ui::rect_item({x + 1, y + 1, cell - 2, cell - 2}, ui::accent(level).with_alpha(0.22f), 5));
        l.items.push_back(ui::text_item({x, y, cell, cell}, std::string(1, w.word[static_cast<size_t>(i)]),
                                        letter_size(cell), 700, palette::ink));
    }
    return l;
}

art::Look word_look(const WordCrossLayout& lay, const content::CrossWord& w, int level) {
    art::Look l;
    l.items.push_back(ui::rect_item(lay.tray, ui::accent(level).with_alpha(0.10f), 16));
    l = ui::join(
        l, ui::text({lay.clue.x, lay.card.y + 18, lay.clue.w, 32},
                    std::string(w.across ? texts::word_cross().where_across : texts::word_cross().where_down),
                    24, 700, ui::under_white(ui::accent(level)), art::Align::Left));
    art::Item clue = ui::text_item(lay.clue, std::string(w.clue), 28, 400, palette::ink, art::Align::Left);
    clue.style.middle = false;
    l.items.push_back(clue);
    return l;
}

art::Look complete_look(const content::WordCross& bank, const WordCrossLayout& lay, int level) {
    const Rect c = lay.card;
    art::Look l =
        ui::round_button(ui::Icon::Check, c.cx(), c.y + 150, 56, palette::correct, palette::on_dark);
    const auto& says = texts::word_cross().complete;
    l = ui::join(l, ui::text({c.x + 24, c.y + 226, c.w - 48, 56}, std::string(says.title), 40, 700,
                             ui::under_white(ui::accent(level))));
    l = ui::join(l, ui::text({c.x + 24, c.y + 290, c.w - 48, 44},
                             content::fill(says.words, {{"count", std::to_string(bank.words.size())}}), 28));
    l = ui::join(
        l, ui::text({c.x + 40, c.y + 360, c.w - 80, 80}, std::string(says.back), 24, 400, palette::ink_soft));
    return l;
}

void hit(Clip& puzzle, const std::shared_ptr<const WordCross>& w, int k) {
    if (!take_answer(puzzle)) return;
    below(puzzle, w->activity.delay).play();
    at(puzzle, paths::correct_feedback).play();
    below(puzzle, grid_word_name(k)).go_to_and_stop(2);
    if (!w->activity.rating_counter.empty()) below(puzzle, w->activity.rating_counter).next_frame();
    if (w->on_hit) w->on_hit(puzzle, k);
}

void enter_word(Clip& puzzle, const std::shared_ptr<const WordCross>& w, int k) {
    if (k == 1) {
        puzzle.stop();
        below(puzzle, w->back_control).arm_tap([w](Clip& c) { close(c, w->activity, w->activity.back); });
        // Word 1 stays on frame 1 through a close from there: every opening starts it over.
        below(puzzle, grid_word_name(1)).go_to_and_stop(1);
        if (Ref piece = below(puzzle, w->piece(1))) reset_piece(*piece);
    } else if (w->counts_words && !w->activity.question_number.empty()) {
        at(puzzle, w->activity.question_number).next_frame();
    }
    if (k == 2 && !w->skip_control.empty())
        below(puzzle, w->skip_control).arm_tap([](Clip& skip) {
            Clip& p = *skip.parent();
            if (!answered(p)) p.next_frame();  // a hit is already moving on
        });
    open_answers(puzzle);
    if (Ref piece = below(puzzle, w->piece(k)))
        arm_drag(*piece, {.target = w->activity.node() + "." + w->place(k),
                          .on_hit = [w, k](Clip& p) { hit(*p.parent(), w, k); },
                          .on_miss = [](Clip& p) { play_sound(p, "wrongsound"); }});
    if (w->on_enter) w->on_enter(puzzle, k);
}

}  // namespace

Rect WordCrossLayout::place(const content::CrossWord& w) const {
    return strip(w, grid.x + static_cast<float>(w.col) * cell, grid.y + static_cast<float>(w.row) * cell,
                 cell);
}

std::pair<float, float> WordCrossLayout::start(const content::CrossWord& w) const {
    const Rect r = strip(w, 0, 0, cell);
    return {std::round(tray.cx() - r.w / 2), std::round(tray.cy() - r.h / 2)};
}

WordCrossLayout word_cross_layout(const content::WordCross& bank) {
    assert(bank.rows > 0 && bank.cols > 0 && "a word-cross bank with a grid");
    WordCrossLayout l;
    l.cell = std::floor(std::min({grid_area.w / static_cast<float>(bank.cols),
                                  grid_area.h / static_cast<float>(bank.rows), max_cell}));
    const float w = l.cell * static_cast<float>(bank.cols), h = l.cell * static_cast<float>(bank.rows);
    l.grid = {std::round(grid_area.cx() - w / 2), std::round(grid_area.cy() - h / 2), w, h};
    l.card = card_box;
    l.clue = {card_box.x + 24, card_box.y + 54, card_box.w - 48, 118};
    l.tray = {card_box.x + 24, card_box.y + 184, card_box.w - 48, card_box.h - 184 - 24};
    l.control = {l.tray.x + l.tray.w - control_w, l.tray.y + l.tray.h - control_h, control_w, control_h};
    l.note = {l.tray.x + 16, l.control.y, l.tray.w - control_w - 32, control_h};
    return l;
}

art::Look word_tiles(const content::CrossWord& w, float cell, int level) {
    art::Look l;
    const Rect all = strip(w, 0, 0, cell);
    l.items.push_back(ui::decor(
        ui::rect_item({all.x + tile_gap, all.y + tile_gap + 4, all.w - 2 * tile_gap, all.h - 2 * tile_gap},
                      ui::palette::shadow, 7)));
    for (int i = 0; i < length(w); ++i) {
        const float x = w.across ? static_cast<float>(i) * cell : 0,
                    y = w.across ? 0 : static_cast<float>(i) * cell;
        l.items.push_back(
            ui::rect_item({x + tile_gap, y + tile_gap, cell - 2 * tile_gap, cell - 2 * tile_gap},
                          ui::accent_face(level), 7));
        l.items.push_back(ui::text_item({x, y, cell, cell}, std::string(1, w.word[static_cast<size_t>(i)]),
                                        letter_size(cell), 700, palette::on_dark));
    }
    return l;
}

std::string grid_word_name(int word) {
    return "gridword" + std::to_string(word);
}

ClipBuilder word_cross_puzzle(const WordCross& def) {
    assert(def.bank && !def.bank->words.empty() && def.piece && def.place &&
           "a word-cross puzzle needs its words");
    auto w = std::make_shared<const WordCross>(def);
    const content::WordCross& bank = *w->bank;
    const WordCrossLayout lay = word_cross_layout(bank);
    const int words = static_cast<int>(bank.words.size());
    const int end_frame = words + 1;

    const Activity& a = w->activity;
    ClipBuilder b(a.name, end_frame);
    b.modal();  // a screen over the stage menu it was opened from
    b.look(1, end_frame,
           std::make_shared<const art::Look>(ui::join(ui::background(w->level), grid_look(bank, lay))));
    b.look(1, end_frame, std::make_shared<const art::Look>(ui::card(lay.card)));
    for (int k = 1; k <= words; ++k)
        b.look(k, k, word_look(lay, bank.words[static_cast<size_t>(k - 1)], w->level));
    if (!w->end_closes) b.look(end_frame, end_frame, complete_look(bank, lay, w->level));

    for (int k = 1; k <= words; ++k) {
        const content::CrossWord& cw = bank.words[static_cast<size_t>(k - 1)];
        const Rect place = lay.place(cw);
        b.child(grid_word_name(k),
                ClipBuilder(grid_word_name(k), 2)
                    .rests()
                    .transparent()
                    .look(2, 2, grid_word_look(cw, lay.cell, w->level))
                    .build(),
                place.x, place.y, FrameSet(k, end_frame));
        b.child(w->place(k),
                ClipBuilder(w->place(k))
                    .area({0, 0, place.w, place.h})
                    .transparent()
                    .spoken(std::string(cw.across ? texts::word_cross().place_across
                                                  : texts::word_cross().place_down))
                    .build(),
                place.x, place.y, FrameSet(k));
    }
    b.child(a.delay, advance_delay(a.delay, acting_frame, [](Clip& d) { d.parent()->next_frame(); }));
    b.child(answer_lock_name, answer_lock());
    if (!a.rating_counter.empty())
        b.child(a.rating_counter,
                rating_counter(a.rating_counter, words + 1, w->rating_star_frames, a.star_record()));
    if (w->add_children) w->add_children(b);
    if (!w->skip_control.empty())
        b.child(w->skip_control,
                ui::button_clip(w->skip_control, lay.control, std::string(texts::word_cross().skip),
                                ui::ButtonStyle::Secondary, w->level),
                0, 0, FrameSet(2, words));
    b.child(w->back_control, ui::back_button_clip(w->back_control), ui::layout::back.x, ui::layout::back.y);
    for (int k = 1; k <= words; ++k) {
        const content::CrossWord& cw = bank.words[static_cast<size_t>(k - 1)];
        auto [x, y] = lay.start(cw);
        b.child(w->piece(k),
                ClipBuilder(w->piece(k))
                    .look(word_tiles(cw, lay.cell, w->level))
                    .area(ui::touch_area(strip(cw, 0, 0, lay.cell)))
                    .spoken(std::string(cw.word) + ": " + std::string(cw.clue))
                    .build(),
                x, y, FrameSet(k));
    }

    for (int k = 1; k <= words; ++k) b.on(k, [w, k](Clip& puzzle) { enter_word(puzzle, w, k); });
    if (w->end_closes) b.on(end_frame, [w](Clip& puzzle) { close(puzzle, w->activity, w->activity.end); });
    return b;
}

}  // namespace rq::kit
