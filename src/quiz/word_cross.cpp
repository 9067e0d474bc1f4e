/*
 * Builds a crossword activity as one clip in which frame k is the step for word k and one more
 * frame ends it. word_cross_puzzle places the children by word_cross_layout, and entering frame k
 * runs enter_word, which opens the answers, resets the clue page and the note, and arms that
 * word's piece. A drop then goes to hit, whose delay steps the puzzle on, or to missed, which
 * shows a note and adds a row to the review. The callbacks share one constant copy of the
 * activity's definition.
 */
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
#include "quiz/review.h"
#include "ui/shapes.h"
#include "ui/ui.h"

namespace rq::kit {

namespace {

using art::Rect;
namespace palette = ui::palette;
namespace texts = content::texts;

constexpr Rect grid_area{120, 92, 432, 432};  // right of the back control, at the top
constexpr float tray_gap = 16;                // between the grid and a waiting word
constexpr float trays_right = 668, trays_bottom = 652;
constexpr Rect card_box{676, 84, 564, 572};  // above the shared displays
// The header row keeps clear of the feedback badge at the card's top right.
constexpr Rect across_tab{696, 92, 118, 50}, down_tab{820, 92, 118, 50};
constexpr float note_h = 66;  // two lines of 24-px text on their band
constexpr float max_cell = 48;
constexpr float clue_line = 33;   // a clue list line of 24-px text, as the fonts lay it out
constexpr float tile_gap = 2;     // between a square's edge and its tile
constexpr int acting_frame = 24;  // the advance, 23 ticks (about 1 s) after a hit
const ui::Color square_edge = ui::palette::square_edge;

// Counts bytes, and each byte is later drawn as one letter in one square, so a bank's words need
// letters of a single byte.
int length(const content::CrossWord& w) {
    return static_cast<int>(w.word.size());
}

// The box a word covers from x, y: five letters at cell 48 are 240 by 48 across and 48 by 240
// down. Places, waiting positions and tiles all take their size from here.
Rect strip(const content::CrossWord& w, float x, float y, float cell) {
    const float n = static_cast<float>(length(w)) * cell;
    return w.across ? Rect{x, y, n, cell} : Rect{x, y, cell, n};
}

// Cell 48 gives 25.92, rounded to 26; cell 40 would give 22 and is held at 24, the smallest letter
// drawn.
float letter_size(float cell) {
    return std::max(24.f, std::round(cell * 0.54f));
}

// Every square of the grid: white with a thin edge, like the blank crossword on paper; a square
// where a word begins shows its number.
art::Look grid_look(const content::WordCross& bank, const WordCrossLayout& lay,
                    const std::vector<int>& numbers) {
    art::Look l;
    // One flag per square, row by row, so a square where two words cross is drawn once. The words
    // have to lie within the bank's rows and cols, as the index is formed straight from their
    // positions.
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
    // The numbers go on after all the squares. Two words that begin in one square have the same
    // number there, so the second text falls exactly on the first.
    for (size_t i = 0; i < bank.words.size(); ++i) {
        const content::CrossWord& w = bank.words[i];
        const Rect sq{lay.grid.x + static_cast<float>(w.col) * lay.cell,
                      lay.grid.y + static_cast<float>(w.row) * lay.cell, lay.cell, lay.cell};
        l.items.push_back(
            ui::text_item(sq, std::to_string(numbers[i]), letter_size(lay.cell), 700, palette::ink_soft));
    }
    return l;
}

// The word's letters in its squares, shown once it has hit; its number moves to the corner.
art::Look grid_word_look(const content::CrossWord& w, float cell, int level, int number) {
    art::Look l;
    for (int i = 0; i < length(w); ++i) {
        const float x = w.across ? static_cast<float>(i) * cell : 0,
                    y = w.across ? 0 : static_cast<float>(i) * cell;
        // The opaque face goes down first to cover the large number that grid_look drew in the
        // square; the accent over it is see-through and would not hide it.
        l.items.push_back(ui::rect_item({x + 1, y + 1, cell - 2, cell - 2}, palette::card, 5));
        l.items.push_back(
            ui::rect_item({x + 1, y + 1, cell - 2, cell - 2}, ui::accent(level).with_alpha(0.22f), 5));
        if (i == 0)
            l.items.push_back(ui::text_item({x + 3, y + 1, cell * 0.4f, cell * 0.36f}, std::to_string(number),
                                            std::round(cell * 0.3f), 700, palette::ink_soft,
                                            art::Align::Left));
        l.items.push_back(ui::text_item({x, y, cell, cell}, std::string(1, w.word[static_cast<size_t>(i)]),
                                        letter_size(cell), 700, palette::ink));
    }
    return l;
}

// Roughly how many lines of 24-px text `text` takes in `width`: the core cannot measure text.
int lines_of(std::string_view text, float width) {
    // In UTF-8 the later bytes of a character begin with the bits 10 and are not counted, so "é"
    // counts once. At 12.4 units a character, 100 characters in a width of 468 come to 2.65, hence
    // 3 lines. Empty text still takes one line.
    int chars = 0;
    for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80;  // code points, not bytes
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(chars) * 12.4f / width)));
}

// A page of the clue list: the across or the down clues in number order, `marked` (a word's
// index, or -1) in the accent, and a bar under the page's tab.
art::Look clue_page(const content::WordCross& bank, const std::vector<int>& numbers,
                    const WordCrossLayout& lay, bool across, int marked, int level) {
    art::Look l;
    const Rect tab = across ? across_tab : down_tab;
    l.items.push_back(
        ui::rect_item({tab.x + 20, tab.y + tab.h + 2, tab.w - 40, 5}, ui::accent_face(level), 2));
    // Sorts indices and not the words themselves, so numbers[i] and the comparison with `marked`
    // keep to the bank's order.
    std::vector<size_t> order;
    for (size_t i = 0; i < bank.words.size(); ++i)
        if (bank.words[i].across == across) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
    const float number_w = 40, text_w = lay.clues.w - number_w - 24;
    float y = lay.clues.y;
    for (size_t i : order) {
        const content::CrossWord& w = bank.words[i];
        // The estimated height also moves the next clue down: two lines take 66 units. An estimate
        // that is too low would let a clue run into the one below it.
        const float h = static_cast<float>(lines_of(w.clue, text_w)) * clue_line;
        if (static_cast<int>(i) == marked) {
            l.items.push_back(
                ui::rect_item({lay.clues.x, y, lay.clues.w, h}, ui::accent(level).with_alpha(0.16f), 10));
            l.items.push_back(ui::rect_item({lay.clues.x, y, 6, h}, ui::accent_face(level), 3));
        }
        art::Item n = ui::text_item({lay.clues.x + 12, y, number_w, clue_line}, std::to_string(numbers[i]),
                                    24, 700, ui::under_white(ui::accent(level)), art::Align::Left);
        n.style.middle = false;
        l.items.push_back(n);
        art::Item clue = ui::text_item({lay.clues.x + 12 + number_w, y, text_w, h}, std::string(w.clue), 24,
                                       400, palette::ink, art::Align::Left);
        clue.style.middle = false;
        l.items.push_back(clue);
        y += h;
    }
    return ui::decor(l);
}

// The clue list: frame 2k - 1 is word k's page with its clue marked, frame 2k the other page.
ClipDefPtr clue_list(const content::WordCross& bank, const std::vector<int>& numbers,
                     const WordCrossLayout& lay, int level) {
    const int words = static_cast<int>(bank.words.size());
    ClipBuilder b("clues", 2 * words);
    b.rests().transparent();
    // If word 3 runs across, frame 5 is the across page with its clue marked and frame 6 the down
    // page with none, as word 3 is not on that page. show_page relies on this pairing.
    for (int k = 1; k <= words; ++k) {
        const bool across = bank.words[static_cast<size_t>(k - 1)].across;
        b.look(2 * k - 1, 2 * k - 1, clue_page(bank, numbers, lay, across, k - 1, level));
        b.look(2 * k, 2 * k, clue_page(bank, numbers, lay, !across, -1, level));
    }
    return b.build();
}

ClipDefPtr tab(const std::string& name, Rect r, const std::string& label, int level) {
    return ClipBuilder(name)
        .look(ui::button(r, label, ui::ButtonStyle::Secondary, level))
        .area(ui::touch_area(r))
        .spoken(content::fill(texts::word_cross().tabs.spoken, {{"label", label}}))
        .build();
}

// The miss note: frame 1 + j says which clue place j holds, over the line of help.
ClipDefPtr miss_note(const content::WordCross& bank, const std::vector<int>& numbers,
                     const WordCrossLayout& lay) {
    // Ten words make 12 frames: 1 has no look and leaves the line of help in view, 2 to 11 are the
    // places, and 12 is for a drop on none of them. missed works out the same frame numbers.
    ClipBuilder b("missnote", 2 + static_cast<int>(bank.words.size()));
    b.rests().transparent();
    auto note = [&](const std::string& text) {
        art::Look l;
        l.items.push_back(ui::rect_item(lay.note, palette::card, 12));
        l.items.push_back(ui::rect_item(lay.note, palette::wrong.with_alpha(0.12f), 12));
        art::Item t = ui::text_item({lay.note.x + 10, lay.note.y + 2, lay.note.w - 16, lay.note.h - 4}, text,
                                    24, 400, palette::ink, art::Align::Left);
        l.items.push_back(t);
        return ui::decor(l);
    };
    for (size_t j = 0; j < bank.words.size(); ++j) {
        const int frame = static_cast<int>(j) + 2;
        const std::string text = content::fill(
            texts::word_cross().miss.on_place,
            {{"place", clue_name(bank.words[j], numbers[j])}, {"clue", std::string(bank.words[j].clue)}});
        b.look(frame, frame, note(text)).spoken(frame, text);
    }
    // Dropped where no place is.
    const int last = 2 + static_cast<int>(bank.words.size());
    const std::string off_grid(texts::word_cross().miss.off_grid);
    b.look(last, last, note(off_grid)).spoken(last, off_grid);
    return b.build();
}

// The place of another word that a miss was dropped on most, or -1 for none.
int place_under(Clip& puzzle, const WordCrossLayout& lay, const content::WordCross& bank, int k,
                const Rect& dropped) {
    // The dropped bounds are in screen units and the layout is in the puzzle's own, so each place
    // is mapped to the screen before the two are compared.
    const Transform t = puzzle.stage().transform_of(puzzle);
    int best = -1;
    float most = 0;
    for (size_t j = 0; j < bank.words.size(); ++j) {
        if (static_cast<int>(j) == k - 1) continue;
        const Rect p = t.apply(lay.place(bank.words[j]));
        const float w = std::min(p.x + p.w, dropped.x + dropped.w) - std::max(p.x, dropped.x);
        const float h = std::min(p.y + p.h, dropped.y + dropped.h) - std::max(p.y, dropped.y);
        // Both sides are tested because boxes apart in both directions give two negatives, whose
        // product is positive. An overlap of 40 by 30 (1200) beats one of 20 by 48 (960); on a tie
        // the earlier word stays.
        if (w > 0 && h > 0 && w * h > most) most = w * h, best = static_cast<int>(j);
    }
    return best;
}

// The clue list turned to the across or the down page, on word k of the puzzle.
void show_page(Clip& puzzle, const content::WordCross& bank, bool across) {
    // The puzzle's frame is the word's number. The end frame is past the last word and has no clue
    // list, so it is turned away here.
    const int k = puzzle.current_frame();
    if (k < 1 || k > static_cast<int>(bank.words.size())) return;
    // With word 3 running across, the across tab goes to frame 5 and the down tab to frame 6.
    const bool own = bank.words[static_cast<size_t>(k - 1)].across == across;
    below(puzzle, "clues").go_to_and_stop(own ? 2 * k - 1 : 2 * k);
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
    // Comes before everything else: when the answer is not taken, no feedback plays, nothing is
    // counted and on_hit does not run.
    if (!take_answer(puzzle)) return;
    // This is what moves the puzzle on: the delay's action steps its parent by one frame. Until
    // then the puzzle stays on word k with the answer taken.
    below(puzzle, w->activity.delay).play();
    at(puzzle, paths::correct_feedback).play();
    // Frame 2 holds the letters. The grid word stays on screen up to the end frame, while the
    // piece goes with frame k.
    below(puzzle, grid_word_name(k)).go_to_and_stop(2);
    below(puzzle, "missnote").go_to_and_stop(1);
    // The same condition as in enter_word and for the help children, so the clip is looked up only
    // on steps that have one.
    if (!w->help_clip.empty() && (k == 1 || w->help_on_every_word)) below(puzzle, w->help_clip).hide();
    if (!w->activity.rating_counter.empty()) below(puzzle, w->activity.rating_counter).next_frame();
    if (w->on_hit) w->on_hit(puzzle, k);
}

// A miss: the note names the clue of the place it was dropped on.
void missed(Clip& puzzle, const std::shared_ptr<const WordCross>& w, int k, const Rect& dropped) {
    // The layout, like the numbers below, is worked out again from the bank. Both depend on
    // nothing else, so they agree with what the puzzle was built from.
    const int j = place_under(puzzle, word_cross_layout(*w->bank), *w->bank, k, dropped);
    Ref note = below(puzzle, "missnote");
    if (!note) return;
    // Place j = 3 is on frame 5, since frame 1 is the blank one and j counts from 0. With no place
    // under the piece, the last frame says so.
    note.go_to_and_stop(j >= 0 ? j + 2 : note->total_frames());
    announce(services(puzzle), note->def().spoken_at(note->current_frame()));
    const std::vector<int> numbers = word_numbers(*w->bank);
    const content::CrossWord& word = w->bank->words[static_cast<size_t>(k - 1)];
    const auto& says = texts::word_cross().review;
    const std::string where =
        j >= 0 ? content::fill(says.on_place, {{"place", clue_name(w->bank->words[static_cast<size_t>(j)],
                                                                   numbers[static_cast<size_t>(j)])}})
               : std::string(says.off_grid);
    // Entry holds views, so the composed texts are kept in locals that last until note_wrong has
    // returned.
    const std::string question = content::fill(
        says.question,
        {{"place", clue_name(word, numbers[static_cast<size_t>(k - 1)])}, {"clue", std::string(word.clue)}});
    // The place is part of the answer given: the same word dropped on another clue's place makes a
    // new row, and on the same place again it does not.
    const std::string given = content::fill(says.given, {{"word", std::string(word.word)}, {"where", where}});
    review::note_wrong(
        puzzle, {.question = question, .given = given, .right = word.word, .explanation = word.explanation});
}

// Word k's help at rest, its wrong press and "Show me" armed.
void offer_help(Clip& puzzle, const std::string& help) {
    // Plays on from where the clip stands, so from rest the red flash comes before the ghost.
    // "Show me" below jumps past the flash straight to the ghost.
    below(puzzle, "wrongpress").arm_press([help](Clip& c) {
        play_sound(c, "wrongsound");
        below(*c.parent(), help).play();
    });
    below(puzzle, "showanswer").arm_tap([help](Clip& c) {
        below(*c.parent(), help).go_to_and_play(help_show_frame);
    });
    // hit hides the clip and a press may have left it partway, so a step that offers help both
    // rewinds it and shows it again.
    Ref clip = below(puzzle, help);
    clip.go_to_and_stop(1);
    clip.show();
}

void enter_word(Clip& puzzle, const std::shared_ptr<const WordCross>& w, int k) {
    if (k == 1) {
        // Later words are reached by single steps, from the delay after a hit or from the skip
        // control, so the puzzle does not run on by itself.
        puzzle.stop();
        below(puzzle, w->back_control).arm_tap([w](Clip& c) { close(c, w->activity, w->activity.back); });
        // Word 1 stays on frame 1 through a close from there: every opening starts it over.
        below(puzzle, grid_word_name(1)).go_to_and_stop(1);
        // Has to come before arm_drag below, which records where the piece stands at that moment
        // as its home. A piece left on its target by an earlier play would otherwise take the
        // target as its home.
        if (Ref piece = below(puzzle, w->piece(1))) reset_piece(*piece);
    } else if (w->counts_words && !w->activity.question_number.empty()) {
        // Stepped on entering word 2 and later, so ten words make nine steps here; word 1 leaves
        // the display as it finds it.
        at(puzzle, w->activity.question_number).next_frame();
    }
    // The skip control is on screen from frame 2 to the last word, so it is armed on the first of
    // those frames.
    if (k == 2 && !w->skip_control.empty())
        below(puzzle, w->skip_control).arm_tap([](Clip& skip) {
            Clip& p = *skip.parent();
            if (!answered(p)) p.next_frame();  // a hit is already moving on
        });
    // hit takes the answer for one word, so each step opens the answers again before its piece can
    // be dropped.
    open_answers(puzzle);
    // Opens the page that has this word's own clue, marked, whichever tab was tapped during the
    // word before.
    show_page(puzzle, *w->bank, w->bank->words[static_cast<size_t>(k - 1)].across);
    below(puzzle, "missnote").go_to_and_stop(1);
    if (k == 1) {
        below(puzzle, "across").arm_tap([w](Clip& c) { show_page(*c.parent(), *w->bank, true); });
        below(puzzle, "down").arm_tap([w](Clip& c) { show_page(*c.parent(), *w->bank, false); });
    }
    if (w->shows_word_number) below(puzzle, "wordnumber").go_to_and_stop(k);
    if (!w->help_clip.empty() && (k == 1 || w->help_on_every_word)) offer_help(puzzle, w->help_clip);
    // The target is a path from the root, hence the activity's node before the place's name. On a
    // miss the sound plays first, then on_miss_over brings the note and the review row. The
    // callbacks receive the piece, whose parent is the puzzle.
    if (Ref piece = below(puzzle, w->piece(k)))
        arm_drag(*piece, {.target = w->activity.node() + "." + w->place(k),
                          .on_hit = [w, k](Clip& p) { hit(*p.parent(), w, k); },
                          .on_miss = [](Clip& p) { play_sound(p, "wrongsound"); },
                          .on_miss_over = [w, k](Clip& p, const Rect& r) { missed(*p.parent(), w, k, r); }});
    // Runs last, when the step's own controls and piece are armed, so the activity can still alter
    // them.
    if (w->on_enter) w->on_enter(puzzle, k);
}

}  // namespace

// At cell 43, a word at row 2, column 3 of a grid starting at 120, 92 has its place at 120 + 129 =
// 249, 92 + 86 = 178.
Rect WordCrossLayout::place(const content::CrossWord& w) const {
    return strip(w, grid.x + static_cast<float>(w.col) * cell, grid.y + static_cast<float>(w.row) * cell,
                 cell);
}

std::pair<float, float> WordCrossLayout::start(const content::CrossWord& w) const {
    // Only the size matters here, so it is taken at 0, 0. It has to be computed before the local
    // `strip` below hides the function of that name.
    const Rect r = strip(w, 0, 0, cell);
    const Rect& tray = w.across ? across : down;
    // A word down waits at the top of its tray, but under the no-connection strip's reach (D17).
    const Rect strip = ui::touch_area(ui::layout::notice_strip);
    // An across word is centred in its tray both ways, a down word only sideways. Rounding keeps
    // the centred coordinates on whole units.
    return {std::round(tray.cx() - r.w / 2),
            w.across ? std::round(tray.cy() - r.h / 2) : std::max(tray.y, strip.y + strip.h + 4)};
}

WordCrossLayout word_cross_layout(const content::WordCross& bank) {
    // Both counts are divisors below.
    assert(bank.rows > 0 && bank.cols > 0 && "a word-cross bank with a grid");
    WordCrossLayout l;
    // The tightest limit wins: 12 rows by 10 columns allow 36 and 43.2, so the cell is 36 and the
    // grid 360 by 432. An 8 by 8 grid would allow 54 and is held at 48. Rounding down keeps the
    // grid within its area.
    l.cell = std::floor(std::min({grid_area.w / static_cast<float>(bank.cols),
                                  grid_area.h / static_cast<float>(bank.rows), max_cell}));
    const float w = l.cell * static_cast<float>(bank.cols), h = l.cell * static_cast<float>(bank.rows);
    l.grid = {grid_area.x, grid_area.y, w, h};
    // Under the grid: a word across waits over the line of help, which takes the rest when there
    // is more room than two lines need.
    const float under = l.grid.y + h + tray_gap;
    // Halves the room under the grid, less the gap of 8. A 6 by 6 grid at cell 48 ends at 380, so
    // the tray starts at 396 and is 124 high, and the note takes 528 to 652.
    const float across_h = std::max(l.cell + 2, std::round((trays_bottom - under) / 2 - 4));
    // The note keeps its two lines when room is short: under a grid 432 high it starts at 586 and
    // not at 600, and the tray is cut from 52 to 38 to stay 8 clear of it.
    const float note_y = std::min(under + across_h + 8, trays_bottom - note_h);
    l.across = {grid_area.x, under, trays_right - grid_area.x, std::min(across_h, note_y - 8 - under)};
    l.note = {grid_area.x, note_y, trays_right - grid_area.x, trays_bottom - note_y};
    // Takes the width the grid leaves: beside a grid 288 wide it starts at 424 and is 244 wide.
    l.down = {l.grid.x + w + tray_gap, l.grid.y, trays_right - (l.grid.x + w + tray_gap),
              trays_bottom - l.grid.y};
    l.card = card_box;
    l.heading = {card_box.x + 24, card_box.y + 8, card_box.w - 48, 50};
    l.clues = {card_box.x + 16, card_box.y + 66, card_box.w - 32, 466};
    l.control = {down_tab.x + down_tab.w + 6, card_box.y + 8, 140, 50};
    l.footer = {card_box.x + 24, card_box.y + card_box.h - 40, card_box.w - 48, 34};
    return l;
}

// Numbers the starting squares row by row, left to right, and returns them in the bank's word
// order. Starts (0,2), (0,0), (0,0), (3,1) sort to three distinct squares and give 2, 1, 1, 3: an
// across and a down word from one square share a number.
std::vector<int> word_numbers(const content::WordCross& bank) {
    std::vector<std::pair<int, int>> starts;
    for (const content::CrossWord& w : bank.words) starts.push_back({w.row, w.col});
    std::vector<std::pair<int, int>> order = starts;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::vector<int> numbers;
    for (const auto& s : starts)
        numbers.push_back(static_cast<int>(std::lower_bound(order.begin(), order.end(), s) - order.begin()) +
                          1);
    return numbers;
}

std::string clue_name(const content::CrossWord& w, int number) {
    const auto& says = texts::word_cross().place;
    return content::fill(w.across ? says.across : says.down, {{"n", std::to_string(number)}});
}

namespace {

constexpr int glide_frames = 24;  // 1 s at 24 Hz
constexpr int hold_frames = 24;   // 1 s
// The ghost appears on help_show_frame, so its 48 frames end exactly on the help clip's last one.
constexpr int help_frames = help_show_frame - 1 + glide_frames + hold_frames;

// A ghost of the word that glides from where it waits to its place and waits there.
ClipDefPtr ghost(const content::CrossWord& word, const WordCrossLayout& lay, int level) {
    art::Look l = ui::decor(word_tiles(word, lay.cell, level));
    // Fades the tiles only; the ring is added after this loop and keeps its full strength.
    for (art::Item& it : l.items) it.alpha = 0.6f;
    const Rect place = lay.place(word);
    auto [x, y] = lay.start(word);
    art::Item ring = ui::outlined({-3, -3, place.w + 6, place.h + 6}, palette::gold, palette::gold, 4, 9);
    // Without its fill the ring is a bare outline, and the letters under it stay visible.
    ring.fill = art::Paint::none();
    l.items.push_back(ring);
    ClipBuilder b("ghost", glide_frames + hold_frames);
    b.look(l).transparent();
    // Relative to the waiting position, because word_help puts the ghost there.
    const float dx = place.x - x, dy = place.y - y;
    for (int f = 1; f <= glide_frames + hold_frames; ++f) {
        // Dividing by 23 makes frame 1 give 0 and frame 24 exactly 1; the cap holds the ghost on
        // its place for the remaining frames.
        const float t = std::min(1.f, static_cast<float>(f - 1) / static_cast<float>(glide_frames - 1));
        // Slow at both ends: t = 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 about 0.84.
        const float ease = t * t * (3 - 2 * t);
        art::Pose p;
        p.dx = dx * ease, p.dy = dy * ease;
        b.pose(f, p);
    }
    b.motion(1, glide_frames);
    return b.build();
}

}  // namespace

ClipDefPtr word_help(const std::string& name, const content::CrossWord& word, const WordCrossLayout& lay,
                     int level) {
    // Three stretches on one timeline: frame 1 is the hint at rest, frame 2 up to help_show_frame
    // the flash, and from there the ghost with its own note.
    ClipBuilder b(name, help_frames);
    b.rests().transparent();
    const auto& says = texts::word_cross().help;
    auto note = [&](std::string_view text, ui::Color color) {
        art::Look l{{ui::rect_item(lay.note, palette::card, 12)}};
        l.items.push_back(ui::text_item({lay.note.x + 12, lay.note.y, lay.note.w - 24, lay.note.h},
                                        std::string(text), 24, 700, color, art::Align::Left));
        return ui::decor(l);
    };
    b.look(1, 1, note(says.how, palette::ink_soft));
    // A wrong press: the word it should have been flashes red before the ghost shows the way.
    const Rect tiles = [&] {
        auto [x, y] = lay.start(word);
        // Only the place's width and height are used; the position is where the piece waits.
        const Rect p = lay.place(word);
        return Rect{x - 6, y - 6, p.w + 12, p.h + 12};
    }();
    art::Look flash = note(says.wrong_press, ui::under_white(palette::wrong));
    art::Item ring = ui::decor(ui::outlined(tiles, palette::wrong, palette::wrong, 5, 10));
    ring.fill = art::Paint::none();
    flash.items.push_back(ring);
    b.look(2, help_show_frame - 1, flash);
    b.look(help_show_frame, help_frames, note(says.shown, ui::under_white(ui::accent(level))));
    auto [x, y] = lay.start(word);
    b.child("ghost", ghost(word, lay, level), x, y, FrameSet(help_show_frame, help_frames));
    return b.build();
}

art::Look word_tiles(const content::CrossWord& w, float cell, int level) {
    art::Look l;
    const Rect all = strip(w, 0, 0, cell);
    // One shadow for the whole word, first in the list so that the tiles cover it, and 4 units
    // lower so that its edge shows beneath them.
    l.items.push_back(ui::decor(
        ui::rect_item({all.x + tile_gap, all.y + tile_gap + 4, all.w - 2 * tile_gap, all.h - 2 * tile_gap},
                      palette::shadow, 7)));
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

// Words count from 1 here, like the puzzle's frames, while the bank's vector counts from 0.
std::string grid_word_name(int word) {
    return "gridword" + std::to_string(word);
}

ClipBuilder word_cross_puzzle(const WordCross& def) {
    assert(def.bank && !def.bank->words.empty() && def.piece && def.place &&
           "a word-cross puzzle needs its words");
    // The handlers set below run long after this call, so each holds a share of this copy and does
    // not refer to the caller's `def`.
    auto w = std::make_shared<const WordCross>(def);
    const content::WordCross& bank = *w->bank;
    const WordCrossLayout lay = word_cross_layout(bank);
    const int words = static_cast<int>(bank.words.size());
    // The step after the last word lands here. With end_closes the activity closes on entering it;
    // otherwise the completion card is drawn.
    const int end_frame = words + 1;
    const std::vector<int> numbers = word_numbers(bank);

    const Activity& a = w->activity;
    ClipBuilder b(a.name, end_frame);
    b.modal();  // a screen over the stage menu it was opened from
    b.look(1, end_frame, art::pack(ui::join(ui::background(w->level), grid_look(bank, lay, numbers))));
    b.look(1, end_frame, art::pack(ui::card(lay.card)));
    if (!w->end_closes) b.look(end_frame, end_frame, complete_look(bank, lay, w->level));

    for (int k = 1; k <= words; ++k) {
        const content::CrossWord& cw = bank.words[static_cast<size_t>(k - 1)];
        const Rect place = lay.place(cw);
        // Empty on its own frame 1 and filled by hit. It lasts from word k's step to the end
        // frame, so solved words stay in the grid.
        b.child(grid_word_name(k),
                ClipBuilder(grid_word_name(k), 2)
                    .rests()
                    .transparent()
                    .look(2, 2, grid_word_look(cw, lay.cell, w->level, numbers[static_cast<size_t>(k - 1)]))
                    .build(),
                place.x, place.y, FrameSet(k, end_frame));
        // Present on frame k alone, so the places of other words are not there as drop targets
        // during this step.
        b.child(w->place(k),
                ClipBuilder(w->place(k))
                    .area({0, 0, place.w, place.h})
                    .transparent()
                    .spoken(content::fill(texts::word_cross().place_spoken,
                                          {{"place", clue_name(cw, numbers[static_cast<size_t>(k - 1)])}}))
                    .build(),
                place.x, place.y, FrameSet(k));
    }
    b.child(a.delay, advance_delay(a.delay, acting_frame, [](Clip& d) { d.parent()->next_frame(); }));
    b.child(answer_lock_name, answer_lock());
    // One frame more than there are words: it starts on frame 1 and takes a step per hit, so ten
    // hits end on frame 11.
    if (!a.rating_counter.empty())
        b.child(a.rating_counter,
                rating_counter(a.rating_counter, words + 1, w->rating_star_frames, a.star_record()));
    b.child("clues", clue_list(bank, numbers, lay, w->level), 0, 0, FrameSet(1, words));
    b.child("across", tab("across", across_tab, std::string(texts::word_cross().tabs.across), w->level), 0, 0,
            FrameSet(1, words));
    b.child("down", tab("down", down_tab, std::string(texts::word_cross().tabs.down), w->level), 0, 0,
            FrameSet(1, words));
    if (w->shows_word_number) {
        ClipBuilder n("wordnumber", words);
        n.rests().transparent();
        const Rect box = lay.footer;
        for (int k = 1; k <= words; ++k)
            n.look(k, k,
                   ui::decor(
                       ui::text(box,
                                content::fill(texts::word_cross().word_number,
                                              {{"n", std::to_string(k)}, {"count", std::to_string(words)}}),
                                24, 700, palette::ink_soft, art::Align::Right)));
        b.child("wordnumber", n.build(), 0, 0, FrameSet(1, words));
    }
    if (!w->help_clip.empty()) {
        // Pressing the grid instead of the word is the wrong press.
        const FrameSet on = w->help_on_every_word ? FrameSet(1, words) : FrameSet(1);
        // The help clips share one name but each is on its own word's frame, so looking up that
        // name gives the help of the current word.
        for (int k = 1; k <= (w->help_on_every_word ? words : 1); ++k)
            b.child(w->help_clip,
                    word_help(w->help_clip, bank.words[static_cast<size_t>(k - 1)], lay, w->level), 0, 0,
                    FrameSet(k));
        b.child("wrongpress",
                ClipBuilder("wrongpress")
                    .area(lay.grid)
                    .spoken(std::string(texts::word_cross().help.grid))
                    .build(),
                0, 0, on);
        b.child("showanswer",
                ui::button_clip("showanswer", lay.control, std::string(texts::word_cross().help.show_me),
                                ui::ButtonStyle::Secondary, w->level),
                0, 0, on);
    }
    b.child("missnote", miss_note(bank, numbers, lay), 0, 0, FrameSet(1, words));
    if (w->add_children) w->add_children(b);
    // Uses the same box as "Show me". With help on word 1 only, the two are never on screen
    // together, as this one starts at frame 2.
    if (!w->skip_control.empty())
        b.child(w->skip_control,
                ui::button_clip(w->skip_control, lay.control, std::string(texts::word_cross().skip),
                                ui::ButtonStyle::Secondary, w->level),
                0, 0, FrameSet(2, words));
    b.child(w->back_control, ui::back_button_clip(w->back_control), ui::layout::back.x, ui::layout::back.y);
    // The pieces are added after the other children. The position given here is the one
    // reset_piece returns a piece to, and so the home that arm_drag records on a fresh start.
    for (int k = 1; k <= words; ++k) {
        const content::CrossWord& cw = bank.words[static_cast<size_t>(k - 1)];
        auto [x, y] = lay.start(cw);
        b.child(w->piece(k),
                ClipBuilder(w->piece(k))
                    .look(word_tiles(cw, lay.cell, w->level))
                    .area(ui::touch_area(strip(cw, 0, 0, lay.cell)))
                    .spoken(std::string(cw.word) + ", " + clue_name(cw, numbers[static_cast<size_t>(k - 1)]) +
                            ": " + std::string(cw.clue))
                    .build(),
                x, y, FrameSet(k));
    }

    for (int k = 1; k <= words; ++k) b.on(k, [w, k](Clip& puzzle) { enter_word(puzzle, w, k); });
    if (w->end_closes) b.on(end_frame, [w](Clip& puzzle) { close(puzzle, w->activity, w->activity.end); });
    // Returned unbuilt, so the caller can add to the puzzle before building it.
    return b;
}

}  // namespace rq::kit
