// optionscard: a modal card over the main menu. Each control changes one access option, which is
// stored at once and takes effect at once; the close control puts the card away.
#include "shell/options_card.h"

#include <algorithm>
#include <string>

#include "content/content.h"
#include "game/a11y.h"
#include "game/nav.h"
#include "shell/shell_art.h"
#include "ui/ui.h"

namespace rq {

namespace {

namespace palette = ui::palette;
using art::Color;
using art::Look;
using art::Rect;

// Full path, so that the card can be found both from its own controls and from the main menu's
// button.
const char* const card_path = "Chemistrybarnch.optionscard";

constexpr Rect card_box{120, 66, 1040, 584};  // clear of the banner above and the counters below
// The centre lies 50 in from the card's right edge and 46 below its top, so a circle of radius 30
// stays inside the card.
constexpr float close_cx = 1110, close_cy = 112, close_r = 30;

// Left column: three switches, then the countdown's choices.
constexpr float left_x = 160, left_w = 460;
// The rows start at 164, 248 and 332. Each holds 70 of text, so the last ends at 402, above the
// countdown label at 420.
constexpr float switch_y0 = 164, switch_step = 84;
constexpr Rect switch_face{0, 0, 104, 52};
// Four chips fill 4 * 108 + 3 * 9 = 459 of the column's 460; a fifth choice or a wider chip needs
// a new layout.
constexpr float timer_label_y = 420, chip_y = 466, chip_w = 108, chip_h = 56, chip_gap = 9;

// Right column: three volumes.
constexpr float right_x = 680, right_w = 440;
constexpr float volume_y0 = 164, volume_step = 104;
constexpr float step_r = 28, bar_x = 748, bar_w = 264, bar_h = 20;
// Must divide 100, since the level display has one frame per step, 100 / 10 + 1 = 11, and the
// frame number is worked out from it.
constexpr int volume_step_size = 10;

// The card's texts; its switches, countdown choices and volumes say theirs in the order below.
const content::texts::Options& texts() {
    return content::texts::options();
}

// Holding the option as a pointer to member lets one handler and one display loop serve every
// switch.
struct Switch {
    const char* node;
    bool A11y::*option;
};
constexpr Switch switches[] = {
    {"taptoplace", &A11y::tap_to_place},
    {"keyboardplay", &A11y::keyboard},
    {"calmermotion", &A11y::reduced_motion},
};
// The assert compares counts and not order: swapping two rows here without swapping their texts
// still compiles and gives each switch the other's title.
static_assert(std::tuple_size_v<decltype(content::texts::Options::switches)> == std::size(switches));

struct TimerChoice {
    const char* node;
    // Compared for equality when the card is shown, so a stored scale that is not in the table
    // leaves all four chips unlit.
    int scale;
};
constexpr TimerChoice timer_choices[] = {
    {"timernormal", 1},
    {"timertwice", 2},
    {"timerfour", 4},
    {"timeroff", 0},
};
static_assert(std::tuple_size_v<decltype(content::texts::Options::timer_choices)> ==
              std::size(timer_choices));

struct Volume {
    // The suffixes down, up and level make the node names, in options_card_node as well as in the
    // handlers; they have to agree in both.
    const char* name;  // node names start with it
    int A11y::*option;
};
constexpr Volume volumes[] = {
    {"music", &A11y::music_volume},
    {"effects", &A11y::effects_volume},
    {"voice", &A11y::voice_volume},
};
static_assert(std::tuple_size_v<decltype(content::texts::Options::volumes)> == std::size(volumes));

// Finds the index by pointer difference, so entry must be a reference to the element in the table.
// A copied entry has another address and gives a meaningless index.
template <class Table, size_t n>
size_t index_in(const Table (&table)[n], const Table& entry) {
    return static_cast<size_t>(&entry - table);
}
std::string switch_title(const Switch& s) {
    return std::string(texts().switches[index_in(switches, s)].title);
}
std::string volume_title(const Volume& v) {
    return std::string(texts().volumes[index_in(volumes, v)]);
}
// A volume as it is said when it changes: "Music 40%".
std::string said_level(const Volume& v, int level) {
    return content::fill(texts().said_level, {{"title", volume_title(v)}, {"level", std::to_string(level)}});
}

float volume_y(size_t i) {
    return volume_y0 + volume_step * static_cast<float>(i);
}

// [SECTION] Looks

Look switch_look(bool on) {
    const Rect r = switch_face;
    Look l{{ui::rect_item(r, on ? ui::accent_face(0) : palette::disabled, r.h / 2)}};
    // The knob is 42 wide with 5 around it: x 57 when on, 5 when off. The word takes the free
    // side, 46 wide, from x 8 when on and from x 50 when off.
    const float knob = r.h - 10, kx = on ? r.x + r.w - knob - 5 : r.x + 5;
    l.items.push_back(ui::ellipse_item({kx, r.y + 5, knob, knob}, art::Paint::solid(palette::card)));
    l.items.push_back(ui::text_item({on ? r.x + 8 : r.x + knob + 8, r.y, r.w - knob - 16, r.h},
                                    std::string(on ? texts().switch_on : texts().switch_off), 24, 700,
                                    palette::on_dark));
    return l;
}

Look chip_look(std::string_view label, bool chosen) {
    const Rect r{0, 0, chip_w, chip_h};
    Look l{{ui::outlined(r, chosen ? ui::accent_face(0) : palette::card,
                         chosen ? ui::accent_face(0) : palette::disabled, 2, r.h / 2)}};
    l.items.push_back(ui::text_item({r.x + 6, r.y, r.w - 12, r.h}, std::string(label), 24, 700,
                                    chosen ? palette::on_dark : palette::ink));
    return l;
}

// The level of a volume: a bar filled to it and the figure, one frame per step of ten.
Look level_look(size_t i, int level) {
    const float y = volume_y(i) + 58;
    Look l{{ui::rect_item({bar_x, y, bar_w, bar_h}, palette::card_shade, bar_h / 2)}};
    // At level 0 the fill is left out altogether. Above that it is kept at least as wide as it is
    // high, so that its rounded ends hold their shape; level 10 gives 26.4.
    if (level > 0)
        l.items.push_back(
            ui::rect_item({bar_x, y, std::max(bar_h, bar_w * static_cast<float>(level) / 100), bar_h},
                          ui::accent_face(0), bar_h / 2));
    l.items.push_back(ui::text_item({right_x + right_w - 110, volume_y(i), 110, 40},
                                    content::fill(texts().level, {{"level", std::to_string(level)}}), 26, 700,
                                    palette::ink, art::Align::Right));
    return l;
}

Look card_look() {
    // The dim plate covers the whole 1280 by 720 stage and the card is drawn over it. Only what
    // never changes is drawn here; switches, chips and levels are clips of their own with a frame
    // for each state.
    Look l{{ui::rect_item({0, 0, 1280, 720}, palette::dim)}};
    l = ui::join(l, ui::card(card_box));
    l.items.push_back(ui::text_item({left_x, 80, 700, 60}, std::string(texts().title), 40, 700, palette::ink,
                                    art::Align::Left));
    for (size_t i = 0; i < std::size(switches); ++i) {
        const float y = switch_y0 + switch_step * static_cast<float>(i);
        l.items.push_back(ui::text_item({left_x, y, 330, 38}, switch_title(switches[i]), 28, 700,
                                        palette::ink, art::Align::Left));
        l.items.push_back(ui::text_item({left_x, y + 36, 330, 34}, std::string(texts().switches[i].detail),
                                        24, 400, palette::ink_soft, art::Align::Left));
    }
    l.items.push_back(ui::text_item({left_x, timer_label_y, left_w, 38}, std::string(texts().countdown), 28,
                                    700, palette::ink, art::Align::Left));
    for (size_t i = 0; i < std::size(volumes); ++i)
        l.items.push_back(ui::text_item({right_x, volume_y(i), right_w - 120, 40}, volume_title(volumes[i]),
                                        28, 700, palette::ink, art::Align::Left));
    l.items.push_back(ui::text_item({right_x, 490, right_w, 70}, std::string(texts().kept), 24, 400,
                                    palette::ink_soft, art::Align::Left));
    // The divider at x 650 is midway between the left column's end at 620 and the right column's
    // start at 680. The reading order splits at the same x.
    l.items.push_back(ui::segment(650, 160, 650, 620, palette::card_shade, 2));
    return ui::decor(l);
}

// [SECTION] Controls

// A switch or a choice: frame 1 off, frame 2 on, each said as it stands.
ClipDefPtr two_state(const std::string& node, Look off, Look on, Rect face, const std::string& spoken,
                     const std::string& said_off, const std::string& said_on) {
    // The clip does not change frame by itself when tapped. Its handler changes the option, and
    // show_options then picks the frame from the stored value, so the picture cannot get ahead of
    // the option.
    return ClipBuilder(node, 2)
        .rests()
        .look(1, 1, std::move(off))
        .look(2, 2, std::move(on))
        .area(ui::touch_area(face))
        .spoken(spoken)
        .spoken(1, said_off)
        .spoken(2, said_on)
        .build();
}

// Named with the level it stands at: "Music louder, now 70 %".
ClipDefPtr step_control(const std::string& node, ui::Icon icon, float cx, float cy, std::string spoken,
                        int A11y::*option) {
    return ClipBuilder(node)
        .look(ui::round_button(icon, cx, cy, step_r, palette::card_shade, palette::ink))
        .area(ui::touch_area({cx - step_r, cy - step_r, 2 * step_r, 2 * step_r}))
        .spoken(spoken)
        .says([spoken, option](Clip& c) {
            // With no services on the stage there is no level to read, and the control gives its
            // plain name.
            if (!c.stage().has_services()) return spoken;
            // The level is read at the moment of speaking, so it is right after any number of
            // steps.
            return content::fill(texts().said_step,
                                 {{"control", spoken}, {"level", std::to_string(services(c).a11y.*option)}});
        })
        .build();
}

ClipDefPtr level_display(size_t i) {
    ClipBuilder b(std::string(volumes[i].name) + "level", 100 / volume_step_size + 1);
    b.rests().transparent();
    // Frame f shows level (f - 1) * 10: frame 1 is 0 and frame 11 is 100. show_options relies on
    // this mapping.
    for (int f = 1; f <= 100 / volume_step_size + 1; ++f)
        b.look(f, f, level_look(i, (f - 1) * volume_step_size));
    return b.build();
}

// Every control shows the options as they are now.
void show_options(Clip& card) {
    const A11y& o = services(card).a11y;
    for (const Switch& s : switches) below(card, s.node).go_to_and_stop(o.*s.option ? 2 : 1);
    for (const TimerChoice& t : timer_choices)
        below(card, t.node).go_to_and_stop(o.timer_scale == t.scale ? 2 : 1);
    // Rounds to the nearest ten before choosing the frame: 34 gives 1 + 39 / 10 = 4, which shows
    // 30, and 35 gives 1 + 40 / 10 = 5, which shows 40. The option itself is not rounded.
    for (const Volume& v : volumes)
        below(card, std::string(v.name) + "level")
            .go_to_and_stop(1 + (o.*v.option + volume_step_size / 2) / volume_step_size);
}

// Store a change, show it, say it for screen readers, and let it act at once.
void change(Clip& control, const A11y& now, const std::string& said) {
    Services& s = services(control);
    // Copied before the new options go in, because saving needs both sets and the focus check
    // below compares them.
    const A11y was = s.a11y;
    s.a11y = now;
    // With no store the change still takes effect, but it is not saved.
    if (s.store) save_a11y(*s.store, was, now);
    // Turning keyboard play off drops the focus, which would otherwise stay on a control that the
    // keyboard no longer serves.
    if (was.keyboard && !now.keyboard) control.stage().set_focus(nullptr);
    // Comes after the new options are in place, since show_options reads them from the services
    // and not from an argument.
    if (Ref card = at(control, card_path)) show_options(*card);
    announce(s, said);
}

void arm_controls(Clip& card) {
    // The card is hidden as soon as its first frame runs, and stays so until open_options shows
    // it.
    card.hide();
    below(card, "closeoptions").arm_tap([](Clip& c) {
        click(c);
        at(c, card_path).hide();
    });
    // The handlers keep references into the tables, which last as long as the program. They must
    // not refer to a local copy, both for lifetime and because index_in needs the original
    // element.
    for (const Switch& sw : switches)
        below(card, sw.node).arm_tap([&sw](Clip& c) {
            // Work on a copy and hand it to change. Editing the services' options directly would
            // make the old and new sets equal there, and the focus would not be dropped.
            A11y o = services(c).a11y;
            o.*sw.option = !(o.*sw.option);
            click(c);
            // The option has been flipped already, so the sentence chosen tells the new state.
            change(c, o,
                   content::fill(o.*sw.option ? texts().said_on : texts().said_off,
                                 {{"title", switch_title(sw)}}));
        });
    for (const TimerChoice& t : timer_choices)
        below(card, t.node).arm_tap([&t](Clip& c) {
            A11y o = services(c).a11y;
            o.timer_scale = t.scale;
            click(c);
            change(c, o, std::string(texts().timer_choices[index_in(timer_choices, t)].spoken));
        });
    for (const Volume& v : volumes) {
        // Steps land on tens: from 35, down is 30 and up is 40.
        below(card, std::string(v.name) + "down").arm_tap([&v](Clip& c) {
            A11y o = services(c).a11y;
            // Rounding up first makes a step down from between two tens land on the ten just
            // below: 35 goes to 40 and then 30, while 40 stays 40 and gives 30. From 0 the result
            // would be -10, and the max holds it at 0.
            const int at_or_above =
                (o.*v.option + volume_step_size - 1) / volume_step_size * volume_step_size;
            o.*v.option = std::max(0, at_or_above - volume_step_size);
            change(c, o, said_level(v, o.*v.option));
            click(c);  // heard at the new levels
        });
        below(card, std::string(v.name) + "up").arm_tap([&v](Clip& c) {
            A11y o = services(c).a11y;
            // The mirror of the step down, rounding down before adding: 95 goes to 90 and then
            // 100, and 100 would give 110 but is held at 100.
            o.*v.option = std::min(100, o.*v.option / volume_step_size * volume_step_size + volume_step_size);
            change(c, o, said_level(v, o.*v.option));
            click(c);
        });
    }
}

}  // namespace

ClipDefPtr options_card_node() {
    // The card's area is the full stage and it is modal, so a tap beside a control lands on the
    // card and does not reach the main menu behind it.
    ClipBuilder b("optionscard");
    // Read down the switches and the countdown's choices, then down the volumes.
    b.look(card_look())
        .area({0, 0, 1280, 720})
        .modal()
        .spoken(1, std::string(texts().title))
        .columns(card_box.y + 90, {0, 650});
    b.child("closeoptions",
            ClipBuilder("closeoptions")
                .look(ui::round_button(ui::Icon::Close, close_cx, close_cy, close_r, palette::card_shade,
                                       palette::ink))
                .area(ui::touch_area({close_cx - close_r, close_cy - close_r, 2 * close_r, 2 * close_r}))
                .spoken(std::string(texts().close))
                .build());
    for (size_t i = 0; i < std::size(switches); ++i) {
        const Switch& s = switches[i];
        const std::string title = switch_title(s);
        // Each switch sits at the right end of its row, x 160 + 460 - 104 = 516, and 10 below the
        // row's top, level with the two lines of text.
        b.child(s.node,
                two_state(s.node, switch_look(false), switch_look(true), switch_face, title,
                          content::fill(texts().said_off, {{"title", title}}),
                          content::fill(texts().said_on, {{"title", title}})),
                left_x + left_w - switch_face.w, switch_y0 + switch_step * static_cast<float>(i) + 10);
    }
    // Chips start at x 160, 277, 394 and 511. An unchosen chip says just its name, and the chosen
    // one says that it is chosen.
    for (size_t i = 0; i < std::size(timer_choices); ++i) {
        const auto& says = texts().timer_choices[i];
        const std::string spoken(says.spoken);
        b.child(timer_choices[i].node,
                two_state(timer_choices[i].node, chip_look(says.label, false), chip_look(says.label, true),
                          {0, 0, chip_w, chip_h}, spoken, spoken,
                          content::fill(texts().chosen, {{"choice", spoken}})),
                left_x + (chip_w + chip_gap) * static_cast<float>(i), chip_y);
    }
    for (size_t i = 0; i < std::size(volumes); ++i) {
        const Volume& v = volumes[i];
        // Middle of the bar, which starts 58 below the row's top: 232, 336 and 440 for the three
        // rows. The step buttons are centred on it.
        const float cy = volume_y(i) + 58 + bar_h / 2;
        b.child(std::string(v.name) + "down",
                step_control(std::string(v.name) + "down", ui::Icon::Minus, right_x + step_r, cy,
                             content::fill(texts().quieter, {{"title", volume_title(v)}}), v.option));
        b.child(std::string(v.name) + "up",
                step_control(std::string(v.name) + "up", ui::Icon::Plus, right_x + right_w - step_r, cy,
                             content::fill(texts().louder, {{"title", volume_title(v)}}), v.option));
        // Placed without an offset, as level_look already draws in the card's coordinates; the
        // step controls work the same way.
        b.child(std::string(v.name) + "level", level_display(i));
    }
    b.on(1, arm_controls);
    return b.build();
}

void open_options(Clip& from) {
    Ref card = at(from, card_path);
    if (!card) return;
    // Brings the controls up to date while the card is still hidden, so it never appears with the
    // states of an earlier opening.
    show_options(*card);
    card.show();
    click(from);
}

}  // namespace rq
