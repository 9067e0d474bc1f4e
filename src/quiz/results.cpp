#include "quiz/results.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "quiz/activity.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::results {

namespace {

namespace palette = ui::palette;
using art::Look;
using art::Rect;

constexpr int max_count = 999;  // a play's count shown; more shows as 999+

// [SECTION] Where the card's controls lead

// Each level's route, at index number - 1, as its level node noted it when built.
std::vector<LevelRoute>& routes() {
    static std::vector<LevelRoute> all;
    return all;
}
constexpr int max_levels = 16, max_activities = 8;  // the frames of the card's notes of a play

const LevelRoute* route(int number) {
    const auto& all = routes();
    return number >= 1 && number <= static_cast<int>(all.size()) &&
                   all[static_cast<size_t>(number - 1)].number
               ? &all[static_cast<size_t>(number - 1)]
               : nullptr;
}

// Levels 3 to 5 are open once the lock overlay has moved on.
constexpr const char* lock_overlay = "LevelsElectrochemistry.levellock";
constexpr int first_locked_level = 3;

// [SECTION] Texts

const content::texts::Results& says() {
    return content::texts::results();
}

// The headings are by this play's stars (0 to 3), then for a time-out and for a finished puzzle.
static_assert(std::tuple_size_v<decltype(content::texts::Results::headings)> == 6);
constexpr int heading_time_out = 5, heading_unrated = 6;  // frames

// The controls, their labels in the texts' order.
struct Control {
    const char* node;
    float w;
};
constexpr std::array<Control, 4> controls{{
    {"playagain", 204},
    {"next", 150},
    {"review", 170},
    {"close", 150},
}};
static_assert(std::tuple_size_v<decltype(content::texts::Results::controls)> == controls.size());

// [SECTION] Layout

constexpr Rect card_box{220, 118, 840, 460};
constexpr float centre_x = card_box.x + card_box.w / 2;
constexpr Rect heading_box{card_box.x + 30, 136, card_box.w - 60, 58};
constexpr Rect title_box{card_box.x + 30, 194, card_box.w - 60, 38};
constexpr float stars_y = 278, star_r = 40, star_pitch = 104;
constexpr Rect placed_box{card_box.x + 30, 240, card_box.w - 60, 76};
constexpr float counts_y = 332, counts_h = 52, counts_x0 = centre_x - 250, counts_pitch = 270;
constexpr float best_y = 398, best_h = 42, best_star_r = 16;
constexpr float buttons_y = 470, button_h = 80, button_gap = 16;

// The card comes in over its first frames; each star fills with a pop and a sparkle after it.
constexpr int count_frame = 3;  // a tick after the end: the last answer's feedback has counted
constexpr int fill_frame0 = 6, fill_step = 8, pop_frames = 8;
constexpr int last_frame = fill_frame0 + 2 * fill_step + pop_frames + 1;  // about 1.3 s: it waits here
constexpr int fill_frame(int j) {
    return fill_frame0 + (j - 1) * fill_step;
}

float star_x(int i) {
    return centre_x + static_cast<float>(i - 1) * star_pitch;
}

Look empty_star(float cx, float cy, float r) {
    Look l = ui::star(cx, cy, r, false);
    l.items[0].fill = art::Paint::solid(palette::card_shade);  // reads on the white card
    l.items[0].stroke = art::Paint::solid(art::Color::hex(0xA9B8C1));
    return l;
}

// A display of texts, one per frame, never the pointer's target.
ClipDefPtr texts(std::string kind, Rect box, const std::vector<std::string>& lines, float size, int weight,
                 art::Color ink, art::Align align = art::Align::Center) {
    ClipBuilder b(std::move(kind), static_cast<int>(lines.size()));
    b.rests().transparent();
    for (size_t i = 0; i < lines.size(); ++i)
        b.look(static_cast<int>(i + 1), static_cast<int>(i + 1),
               ui::decor(ui::text(box, lines[i], size, weight, ink, align)));
    return b.build();
}

// A count: frame n shows n - 1 in `shown` ("{count} right"), the last frame "999+".
// Each frame's look is made when it is first drawn: a thousand texts a count would cost launch.
ClipDefPtr number(std::string kind, Rect box, std::string_view shown = "{count}") {
    ClipBuilder b(std::move(kind), max_count + 2);
    b.rests().transparent();
    b.look_each(1, max_count + 2, [box, shown = std::string(shown)](int frame) {
        const int n = frame - 1;
        const std::string count = n <= max_count ? std::to_string(n) : std::to_string(max_count) + "+";
        return ui::decor(
            ui::text(box, content::fill(shown, {{"count", count}}), 34, 700, palette::ink, art::Align::Left));
    });
    return b.build();
}

// Three empty stars; frame k stands for k - 1 earned (the filling stars draw them).
ClipDefPtr star_row(std::string kind, float y, float r, float x0, float pitch, bool filled_on_frames) {
    ClipBuilder b(std::move(kind), 4);
    b.rests().transparent();
    for (int k = 0; k <= 3; ++k) {
        Look l;
        for (int i = 0; i < 3; ++i) {
            const float x = x0 + static_cast<float>(i) * pitch;
            l = ui::join(l, filled_on_frames && i < k ? ui::star(x, y, r, true) : empty_star(x, y, r));
        }
        b.look(k + 1, k + 1, ui::decor(l));
    }
    return b.build();
}

// One earned star: it pops in and a ring of sparks flies off it; with calmer motion both stand
// still and fade (the star in, the sparks out).
ClipDefPtr filling_star(int i) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float cx = star_x(i), cy = stars_y;
    ClipBuilder sparks("sparks", pop_frames + 1);
    Look rays;
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * pi / 4;
        rays.items.push_back(ui::segment(cx + std::cos(a) * star_r * 1.15f, cy + std::sin(a) * star_r * 1.15f,
                                         cx + std::cos(a) * star_r * 1.45f, cy + std::sin(a) * star_r * 1.45f,
                                         palette::gold, 4));
    }
    sparks.look(ui::decor(rays)).transparent().pivot(cx, cy);
    for (int f = 1; f <= pop_frames + 1; ++f) {
        const float t = static_cast<float>(f - 1) / static_cast<float>(pop_frames);
        sparks.pose(f, {.scale = 0.7f + 0.6f * t, .alpha = std::max(0.f, 1 - t)});
    }
    sparks.motion(1, pop_frames).on(pop_frames + 1, [](Clip& c) { c.stop(); });

    ClipBuilder b("fill", pop_frames + 1);
    b.look(ui::decor(ui::star(cx, cy, star_r, true))).transparent().pivot(cx, cy);
    for (int f = 1; f <= pop_frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(pop_frames);
        // Up past its size and back: 0.3, ..., 1.2 at two thirds, then 1.
        const float s = t < 0.66f ? 0.3f + 0.9f * t / 0.66f : 1.2f - 0.2f * (t - 0.66f) / 0.34f;
        b.pose(f, {.scale = s, .alpha = std::min(1.f, 0.4f + t)});
    }
    b.motion(1, pop_frames).on(pop_frames + 1, [](Clip& c) { c.stop(); });
    b.child("sparks", sparks.build());
    return b.build();
}

Look card_look() {
    Look l{{ui::scrim()}};
    l = ui::join(l, ui::card(card_box));
    l = ui::join(l, ui::round_button(ui::Icon::Check, counts_x0 + 20, counts_y + counts_h / 2, 20,
                                     palette::correct, palette::card));
    l = ui::join(l, ui::round_button(ui::Icon::Cross, counts_x0 + counts_pitch + 20, counts_y + counts_h / 2,
                                     20, palette::wrong, palette::card));
    return ui::decor(l);
}

// [SECTION] The play's counts

int count(Clip& from, const char* units, const char* tens) {
    return (at(from, tens).frame() - 1) * 10 + at(from, units).frame() - 1;
}

void set_number(Ref n, int value) {
    n.go_to_and_stop(std::clamp(value, 0, max_count + 1) + 1);
}

int shown(Clip& card, const char* child) {
    return below(card, child).frame() - 1;
}

// The play's counts: the counters now less where they stood when the play began.
void count_play(Clip& card) {
    set_number(below(card, "playright"),
               count(card, paths::correct_units, paths::correct_tens) - shown(card, "startright"));
    set_number(below(card, "playwrong"),
               count(card, paths::wrong_units, paths::wrong_tens) - shown(card, "startwrong"));
}

bool rated(Clip& card) {
    return below(card, "placed").frame() == 1;
}

std::string stars_said(int n) {
    return content::fill(n == 1 ? says().one_star : says().stars, {{"n", std::to_string(n)}});
}

// What the card shows, for screen readers, once its counts are final.
void announce_results(Clip& card) {
    announce(
        services(card),
        content::fill(
            rated(card) ? says().announced : says().announced_unrated,
            {{"heading", std::string(says().headings[static_cast<size_t>(shown(card, "heading"))])},
             {"right", std::to_string(shown(card, "playright"))},
             {"wrong", std::to_string(shown(card, "playwrong"))},
             {"stars", stars_said(shown(card, "playstars"))},
             {"best", stars_said(shown(card, "beststars"))},
             {"placed", content::fill(says().placed, {{"count", std::to_string(shown(card, "placed"))}})}}));
}

// [SECTION] The controls

// The activity the card was opened for, as noted when it opened: its level and its place there.
const LevelRoute* played_level(Clip& card) {
    return route(shown(card, "playlevel"));
}
int played_index(Clip& card) {
    return shown(card, "playactivity");
}
const kit::Activity* played(Clip& card) {
    const LevelRoute* l = played_level(card);
    const int i = played_index(card);
    return l && i < static_cast<int>(l->activities.size()) ? l->activities[static_cast<size_t>(i)] : nullptr;
}

bool level_open(Clip& card, int level) {
    return level < first_locked_level || at(card, lock_overlay).frame() >= 2;
}

bool has_next(Clip& card) {
    const LevelRoute* l = played_level(card);
    if (!l) return false;
    if (played_index(card) + 1 < static_cast<int>(l->activities.size())) return true;
    return route(l->number + 1) && level_open(card, l->number + 1);
}

// Runs a control's tap as the player's would.
void tap(Clip& from, const std::string& path) {
    if (Ref c = at(from, path)) from.stage().tap(*c);
}

// Puts the card away, and leaves the activity as its back control does when it is still open
// beneath the card (a closing frame that waits): the card's controls lead on from its menu.
void put_away(Clip& card) {
    const kit::Activity* a = played(card);
    card.go_to_and_stop(1);
    if (!a) return;
    if (Ref node = at(card, a->node()); node && node->on_screen()) kit::close(card, *a, a->back);
}

// An activity opened as its card on the stage menu opens it.
void open_card(Clip& from, const kit::Activity& a) {
    tap(from, a.menu + "." + a.card);
}

void play_again(Clip& control) {
    Clip& card = *control.parent();
    const kit::Activity* a = played(card);
    put_away(card);
    if (a) open_card(card, *a);
}

void next(Clip& control) {
    Clip& card = *control.parent();
    const LevelRoute* l = played_level(card);
    const int i = played_index(card);
    if (!l || !has_next(card)) return;
    put_away(card);
    if (i + 1 < static_cast<int>(l->activities.size())) {
        open_card(card, *l->activities[static_cast<size_t>(i + 1)]);
        return;
    }
    tap(card, l->stage + "." + l->stage_back);  // the levels menu, as the stage menu's back opens it
    tap(card, route(l->number + 1)->opener);
}

// The controls that stand this time, side by side under the counts.
void lay_out_controls(Clip& card) {
    std::vector<const Control*> standing;
    for (const Control& c : controls) {
        const bool stands = (c.node != std::string_view("next") || has_next(card)) &&
                            (c.node != std::string_view("review") || review::wrong_count(card) > 0);
        Ref node = below(card, c.node);
        stands ? node.show() : node.hide();
        if (stands) standing.push_back(&c);
    }
    float w = -button_gap;
    for (const Control* c : standing) w += c->w + button_gap;
    float x = centre_x - w / 2;
    for (const Control* c : standing) {
        if (Ref node = below(card, c->node)) node->set_position(x, buttons_y);
        x += c->w + button_gap;
    }
}

void arm_controls(Clip& card) {
    below(card, "playagain").arm_tap(play_again);
    below(card, "next").arm_tap(next);
    // The review card stands over this one; closing it comes back here.
    below(card, "review").arm_tap([](Clip& c) {
        click(c);
        review::open(c);
    });
    below(card, "close").arm_tap([](Clip& c) {
        click(c);
        c.parent()->go_to_and_stop(1);
    });
}

void show_card(Clip& from, int heading) {
    Ref card = at(from, path);
    if (!card) return;
    count_play(*card);
    below(*card, "heading").go_to_and_stop(heading);
    card.show();
    card.go_to_and_play(2);
}

}  // namespace

void note_route(LevelRoute r) {
    assert(r.number >= 1 && r.number <= max_levels && r.activities.size() <= max_activities &&
           "the card notes at most max_levels levels of max_activities activities");
    auto& all = routes();
    if (all.size() < static_cast<size_t>(r.number)) all.resize(static_cast<size_t>(r.number));
    all[static_cast<size_t>(r.number - 1)] = std::move(r);
}

ClipDefPtr card_node(const std::vector<std::string>& titles) {
    ClipBuilder b("results", last_frame);
    b.look(2, last_frame, card_look())
        .area({0, 0, design_width, design_height})
        .modal()
        .spoken(std::string(says().card));
    // It fades in over its first frames, in place: its controls' areas are whole from the start.
    for (int f = 2; f <= 6; ++f) b.pose(f, {.alpha = static_cast<float>(f - 1) / 5});
    b.child("heading", texts("heading", heading_box, {says().headings.begin(), says().headings.end()}, 40,
                             700, palette::ink));
    b.child("activityname", texts("activityname", title_box, titles, 26, 400, palette::ink_soft));
    b.child("playstars", star_row("playstars", stars_y, star_r, star_x(0), star_pitch, false));
    for (int j = 1; j <= 3; ++j)
        b.child("fill" + std::to_string(j), filling_star(j - 1), 0, 0, FrameSet(fill_frame(j), last_frame));
    std::vector<std::string> placed{""};
    for (int n = 1; n <= 99; ++n)
        placed.push_back(content::fill(says().placed, {{"count", std::to_string(n)}}));
    b.child("placed", texts("placed", placed_box, placed, 36, 700, ui::accent_face(0)));
    b.child("playright",
            number("playright", {counts_x0 + 50, counts_y, counts_pitch - 60, counts_h}, says().right));
    b.child("playwrong",
            number("playwrong", {counts_x0 + counts_pitch + 50, counts_y, counts_pitch - 60, counts_h},
                   says().wrong));
    b.child("bestlabel", texts("bestlabel", {centre_x - 150, best_y, 110, best_h}, {std::string(says().best)},
                               26, 700, palette::ink_soft, art::Align::Right));
    b.child("beststars", star_row("beststars", best_y + best_h / 2, best_star_r, centre_x - 10, 40, true));
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        b.child(c.node,
                ui::button_clip(c.node, {0, 0, c.w, button_h}, std::string(says().controls[i]),
                                c.node == std::string_view("playagain") ? ui::ButtonStyle::Primary
                                                                        : ui::ButtonStyle::Secondary));
    }
    // Never drawn: where this play's counts started, and which activity it is.
    b.child("startright", number("startright", {0, 0, 0, 0}))
        .child("startwrong", number("startwrong", {0, 0, 0, 0}))
        .child("playlevel", ClipBuilder("playlevel", 1 + max_levels).rests().build())
        .child("playactivity", ClipBuilder("playactivity", max_activities).rests().build());
    b.on(1, [](Clip& card) {
        card.stop();
        card.hide();
        for (const char* register_node : {"startright", "startwrong", "playlevel", "playactivity"})
            below(card, register_node).hide();
        arm_controls(card);
    });
    b.on(2, lay_out_controls);
    b.on(count_frame, [](Clip& card) {
        count_play(card);
        announce_results(card);
    });
    for (int j = 1; j <= 3; ++j)
        b.on(fill_frame(j), [j](Clip& card) {
            if (!rated(card) || j > shown(card, "playstars")) below(card, "fill" + std::to_string(j)).hide();
        });
    b.on(last_frame, [](Clip& card) { card.stop(); });
    return b.build();
}

void note_start(Clip& from, std::string_view activity_node) {
    Ref card = at(from, path);
    if (!card) return;
    card.go_to_and_stop(1);  // a card still up from the last play goes
    set_number(below(*card, "startright"), count(from, paths::correct_units, paths::correct_tens));
    set_number(below(*card, "startwrong"), count(from, paths::wrong_units, paths::wrong_tens));
    below(*card, "playlevel").go_to_and_stop(1);
    for (const LevelRoute& l : routes())
        for (size_t i = 0; i < l.activities.size(); ++i)
            if (l.activities[i]->node() == activity_node) {
                below(*card, "playlevel").go_to_and_stop(l.number + 1);
                below(*card, "playactivity").go_to_and_stop(static_cast<int>(i) + 1);
            }
    // The activity's name as the banner shows it now that it is open.
    below(*card, "activityname").go_to_and_stop(at(from, "banartext").frame());
}

void show(Clip& from, std::string_view star_record, bool time_out) {
    Ref card = at(from, path);
    if (!card) return;
    const int stars = at(from, paths::star_display).frame() - 1;
    below(*card, "playstars").go_to_and_stop(stars + 1);
    below(*card, "beststars").go_to_and_stop(at(from, star_record).frame());
    below(*card, "placed").go_to_and_stop(1);
    for (const char* part : {"playstars", "bestlabel", "beststars"}) below(*card, part).show();
    below(*card, "placed").hide();
    show_card(from, time_out ? heading_time_out : stars + 1);
}

void show_unrated(Clip& from, int placed) {
    Ref card = at(from, path);
    if (!card) return;
    below(*card, "playstars").go_to_and_stop(1);
    below(*card, "placed").go_to_and_stop(std::clamp(placed, 0, 99) + 1);
    for (const char* part : {"playstars", "bestlabel", "beststars"}) below(*card, part).hide();
    below(*card, "placed").show();
    show_card(from, heading_unrated);
}

}  // namespace rq::results
