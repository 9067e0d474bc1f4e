#include "quiz/results.h"

#include <algorithm>
#include <string>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "quiz/review.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq::results {

namespace {

constexpr int max_count = 999;  // a play's count shown; more shows as 999+
const ui::Rect strip = ui::layout::toast;

// A number display: frame n shows n - 1, the last frame "999+".
ClipDefPtr number(std::string kind, ui::Rect box, ui::Color ink) {
    ClipBuilder b(std::move(kind), max_count + 2);
    b.rests().transparent();
    for (int n = 0; n <= max_count + 1; ++n) {
        const std::string t = n > max_count ? std::to_string(max_count) + "+" : std::to_string(n);
        b.look(n + 1, n + 1, ui::decor(ui::text(box, t, 28, 700, ink, art::Align::Left)));
    }
    return b.build();
}

// A row of three stars: frame k shows k - 1 of them filled.
ClipDefPtr stars(std::string kind, float x) {
    ClipBuilder b(std::move(kind), 4);
    b.rests().transparent();
    for (int k = 0; k <= 3; ++k) {
        art::Look l;
        for (int i = 0; i < 3; ++i) l = ui::join(l, ui::star(x + 14 + i * 28.f, strip.cy(), 12, i < k));
        b.look(k + 1, k + 1, ui::decor(l));
    }
    return b.build();
}

// A counter of answerNum as a number.
int count(Clip& from, const char* units, const char* tens) {
    return (at(from, tens).frame() - 1) * 10 + at(from, units).frame() - 1;
}

void set_number(Ref n, int value) {
    n.go_to_and_stop(std::clamp(value, 0, max_count + 1) + 1);
}

// The play's counts: the counters now less where they stood when the play began.
void count_play(Clip& card) {
    const int right =
        count(card, paths::correct_units, paths::correct_tens) - (below(card, "startright").frame() - 1);
    const int wrong =
        count(card, paths::wrong_units, paths::wrong_tens) - (below(card, "startwrong").frame() - 1);
    set_number(below(card, "playright"), right);
    set_number(below(card, "playwrong"), wrong);
}

// What the card shows, for screen readers, once its counts are final.
void announce_results(Clip& card) {
    auto shown = [&card](const char* child) { return below(card, child).frame() - 1; };
    const auto& says = content::texts::results();
    auto stars = [&says](int n) {
        return content::fill(n == 1 ? says.one_star : says.stars, {{"n", std::to_string(n)}});
    };
    announce(services(card), content::fill(says.announced, {{"right", std::to_string(shown("playright"))},
                                                            {"wrong", std::to_string(shown("playwrong"))},
                                                            {"stars", stars(shown("playstars"))},
                                                            {"best", stars(shown("beststars"))}}));
}

art::Look card_look() {
    art::Look l = ui::card(strip, ui::palette::card, strip.h / 2);
    const float y = strip.y, h = strip.h;
    l = ui::join(l, ui::round_button(ui::Icon::Check, strip.x + 30, strip.cy(), 16, ui::palette::correct,
                                     ui::palette::card));
    l = ui::join(l, ui::round_button(ui::Icon::Cross, strip.x + 130, strip.cy(), 16, ui::palette::wrong,
                                     ui::palette::card));
    l = ui::join(l, ui::text({strip.x + 424, y, 60, h}, std::string(content::texts::results().best), 24, 700,
                             ui::palette::ink_soft, art::Align::Left));
    return ui::decor(l);
}

}  // namespace

ClipDefPtr card_node() {
    const float y = strip.y, h = strip.h;
    ClipBuilder b("results", 2 + shown_ticks);
    b.look(2, 1 + shown_ticks, card_look()).area(strip).spoken(std::string(content::texts::results().close));
    b.child("playright", number("playright", {strip.x + 52, y, 70, h}, ui::palette::ink));
    b.child("playwrong", number("playwrong", {strip.x + 152, y, 70, h}, ui::palette::ink));
    b.child("playstars", stars("playstars", strip.x + 230));
    b.child("beststars", stars("beststars", strip.x + 480));
    // When this play has wrong answers, a tap on the card opens the review that lists them.
    b.child("review", ClipBuilder("review")
                          .look(ui::decor(ui::button({strip.x + 322, y + 6, 96, h - 12},
                                                     std::string(content::texts::review().open),
                                                     ui::ButtonStyle::Secondary)))
                          .transparent()
                          .build());
    // Where this play's counts started; never drawn.
    b.child("startright", number("startright", {0, 0, 0, 0}, ui::palette::ink))
        .child("startwrong", number("startwrong", {0, 0, 0, 0}, ui::palette::ink));
    b.on(1, [](Clip& card) {
        card.stop();
        card.hide();
        below(card, "startright").hide();
        below(card, "startwrong").hide();
        card.arm_tap([](Clip& c) {
            if (Ref offer = below(c, "review"); offer && offer->visible()) review::open(c);
            c.go_to_and_stop(1);
        });
    });
    // The last answer's feedback counts on the tick the quiz ends, after the quiz has acted: the
    // counts are read again a tick later.
    b.on(3, [](Clip& card) {
        count_play(card);
        announce_results(card);
    });
    b.on(2 + shown_ticks, [](Clip& card) { card.go_to_and_stop(1); });
    return b.build();
}

void note_start(Clip& from) {
    Ref card = at(from, path);
    if (!card) return;
    card.go_to_and_stop(1);  // a card still up from the last play goes
    set_number(below(*card, "startright"), count(from, paths::correct_units, paths::correct_tens));
    set_number(below(*card, "startwrong"), count(from, paths::wrong_units, paths::wrong_tens));
}

void show(Clip& from, std::string_view star_record) {
    Ref card = at(from, path);
    if (!card) return;
    count_play(*card);
    below(*card, "playstars").go_to_and_stop(at(from, paths::star_display).frame());
    below(*card, "beststars").go_to_and_stop(at(from, star_record).frame());
    Ref offer = below(*card, "review");
    review::wrong_count(from) > 0 ? offer.show() : offer.hide();
    card.show();
    card.go_to_and_play(2);
}

}  // namespace rq::results
