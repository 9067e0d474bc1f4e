/*
 * Keeps a play's wrong answers as the children of a "list" clip inside the review card; the clip
 * tree is their only store. note_start swaps in an empty list, note_wrong swaps in a list with one
 * row more, and wrong_count counts the children. The list's frame is the page number, so turning a
 * page steps the list and then refreshes the page controls. note_start, note_wrong and open do
 * nothing when the card is not found.
 */
#include "quiz/review.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "game/nav.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::review {

namespace {

using ui::Rect;
namespace palette = ui::palette;

// Over the stage menu, between the title and the bottom bar: the menu's back control stays free.
constexpr Rect card_box{110, 72, 1060, 580};
constexpr Rect title_box{146, 84, 520, 44};
constexpr Rect count_box{146, 128, 540, 34};
constexpr Rect previous_box{676, 84, 160, 80};
constexpr Rect next_box{848, 84, 136, 80};
constexpr Rect close_box{996, 84, 150, 80};
// Three rows of 156 from 176 end at 644, just inside the card's bottom edge at 652; a change to
// rows_per_page has to keep that fit.
constexpr float rows_x = 134, rows_top = 176, row_w = 1012, row_h = 156;

// The name is the entry's identity when note_wrong looks for a duplicate, so the right answer and
// the explanation play no part in it. The newline keeps the two texts apart: "ab" with "c" and "a"
// with "bc" hash different strings.
std::string row_name(const Entry& e) {
    // One row per question and answer given.
    const size_t key = std::hash<std::string>{}(std::string(e.question) + '\n' + std::string(e.given));
    return "row" + std::to_string(key);
}

art::Item left_text(Rect box, std::string text, float size, int weight, ui::Color ink) {
    art::Item it = ui::text_item(box, std::move(text), size, weight, ink, art::Align::Left);
    it.style.middle = false;
    return it;
}

// Copies the entry's texts into strings of its own, so the views in `e` need to stay valid only
// during the call.
ClipDefPtr row(const Entry& e) {
    art::Look l;
    l.items.push_back(ui::rect_item({0, 0, row_w, row_h - 8}, palette::card_shade, 16));
    l.items.push_back(left_text({18, 6, row_w - 36, 60}, std::string(e.question), 24, 700, palette::ink));
    const float half = row_w / 2, answers_y = 82;
    l = ui::join(l, ui::round_button(ui::Icon::Cross, 32, answers_y, 14, palette::wrong, palette::card));
    art::Item given =
        ui::text_item({54, answers_y - 17, half - 70, 34},
                      content::fill(content::texts::review().chose, {{"answer", std::string(e.given)}}), 24,
                      400, palette::ink, art::Align::Left);
    given.style.wrap = false;
    l.items.push_back(given);
    l = ui::join(
        l, ui::round_button(ui::Icon::Check, half + 14, answers_y, 14, palette::correct, palette::card));
    art::Item right =
        ui::text_item({half + 36, answers_y - 17, half - 54, 34},
                      content::fill(content::texts::review().right, {{"answer", std::string(e.right)}}), 24,
                      700, palette::ink, art::Align::Left);
    right.style.wrap = false;
    l.items.push_back(right);
    if (!e.explanation.empty())
        l.items.push_back(
            left_text({18, 96, row_w - 36, 54}, std::string(e.explanation), 24, 400, palette::ink_soft));
    return ClipBuilder("row").look(ui::decor(l)).transparent().build();
}

std::string count_text(size_t n) {
    const auto& says = content::texts::review();
    if (n == 0) return std::string(says.none);
    return content::fill(n == 1 ? says.one : says.many, {{"n", std::to_string(n)}});
}

// The list of `rows`, a page a frame.
ClipDefPtr list(const std::vector<std::pair<std::string, ClipDefPtr>>& rows) {
    // Rounds up: 4 rows make (4 + 2) / 3 = 2 pages. The lower bound leaves an empty list one
    // frame, on which count_text puts its line for no answers.
    const int pages = std::max(1, static_cast<int>((rows.size() + rows_per_page - 1) / rows_per_page));
    ClipBuilder b("list", pages);
    b.rests().transparent();
    for (int p = 1; p <= pages; ++p) {
        std::string line = count_text(rows.size());
        if (pages > 1)
            line =
                content::fill(content::texts::review().page,
                              {{"count", line}, {"n", std::to_string(p)}, {"pages", std::to_string(pages)}});
        b.look(p, p, ui::decor(ui::text(count_box, line, 24, 400, palette::ink_soft, art::Align::Left)));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // The fourth row, i = 3, lands on page 2 in the top place, as 3 / 3 + 1 = 2 and 3 % 3 = 0.
        const int page = static_cast<int>(i / rows_per_page) + 1;
        const float y = rows_top + row_h * static_cast<float>(i % rows_per_page);
        b.child(rows[i].first, rows[i].second, rows_x, y, FrameSet(page));
    }
    return b.build();
}

// Takes the finished rows back out of the list's definition, in order, so that a longer list can
// be built without the old entries. It relies on the list having no children but rows.
std::vector<std::pair<std::string, ClipDefPtr>> rows_of(Clip& list) {
    std::vector<std::pair<std::string, ClipDefPtr>> rows;
    for (const ChildSlot& slot : list.def().children) rows.push_back({slot.name, slot.def});
    return rows;
}

// The page controls stand where there is a page to turn to.
void show_page_controls(Clip& card) {
    Ref l = below(card, "list");
    if (!l) return;
    // With one page both controls are hidden; on page 1 of 2 only "next" shows. An empty list has
    // one page too.
    const int page = l->current_frame(), pages = l->total_frames();
    Ref previous = below(card, "previous"), next = below(card, "next");
    page > 1 ? previous.show() : previous.hide();
    page < pages ? next.show() : next.hide();
}

void turn(Clip& control, int by) {
    // The control has to be a direct child of the card, because its parent is taken to be the
    // card.
    Clip& card = *control.parent();
    click(card);
    Ref l = below(card, "list");
    by > 0 ? l.next_frame() : l.prev_frame();
    // Comes after the step, since it reads the frame the list now stands on.
    show_page_controls(card);
}

}  // namespace

ClipDefPtr card_node() {
    art::Look l = ui::card(card_box);
    l = ui::join(l, ui::text(title_box, std::string(content::texts::review().title), 32, 700, palette::ink,
                             art::Align::Left));
    ClipBuilder b("review");
    b.look(l).area(card_box).modal().hidden();
    b.child("list", list({}));
    b.child("previous",
            ui::button_clip("previous", previous_box, std::string(content::texts::review().previous),
                            ui::ButtonStyle::Secondary));
    b.child("next", ui::button_clip("next", next_box, std::string(content::texts::review().more),
                                    ui::ButtonStyle::Secondary));
    b.child("close", ui::button_clip("close", close_box, std::string(content::texts::review().close),
                                     ui::ButtonStyle::Primary));
    // The taps are armed as the card enters frame 1, where "previous" starts out hidden because
    // the list is on its first page.
    b.on(1, [](Clip& card) {
        below(card, "previous").arm_tap([](Clip& c) { turn(c, -1); });
        below(card, "next").arm_tap([](Clip& c) { turn(c, 1); });
        below(card, "close").arm_tap([](Clip& c) {
            click(c);
            close(c);
        });
        show_page_controls(card);
    });
    return b.build();
}

void note_start(Clip& from) {
    Ref card = at(from, path);
    if (!card) return;
    card.hide();
    card->give_child("list", list({}));
}

void note_wrong(Clip& from, const Entry& e) {
    Ref card = at(from, path);
    Ref l = card ? below(*card, "list") : Ref();
    if (!l) return;
    auto rows = rows_of(*l);
    const std::string name = row_name(e);
    for (const auto& r : rows)
        if (r.first == name) return;
    rows.push_back({name, row(e)});
    // The whole list is built anew because the page count and the count line on every page depend
    // on the number of rows. Earlier rows keep their definitions.
    card->give_child("list", list(rows));
}

int wrong_count(Clip& from) {
    Ref l = at(from, std::string(path) + ".list");
    return l ? static_cast<int>(l->def().children.size()) : 0;
}

void open(Clip& from) {
    Ref card = at(from, path);
    if (!card) return;
    // Back to page one before the controls are refreshed, or they would be set for the page last
    // looked at.
    below(*card, "list").go_to_and_stop(1);
    card.show();
    show_page_controls(*card);
    announce(services(from), content::fill(content::texts::review().announced,
                                           {{"count", count_text(static_cast<size_t>(wrong_count(from)))}}));
}

void close(Clip& from) {
    at(from, path).hide();
}

}  // namespace rq::review
