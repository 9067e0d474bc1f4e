// LevelsElectrochemistry: the electrochemistry levels menu. Ten level buttons (the first opens level
// 2, the third the rate panel), the way into level 1, the lock overlay and the back control; the
// tiles that open levels are those of levels::list.
// The buttons carry the unlocking: star records at 3 stars step them (a button's frame n shows
// n - 1 mastered activities), and the first button entering frame 3 steps the lock overlay.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "content/content.h"
#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "levels/levels.h"
#include "progress/star_record.h"
#include "runtime/scene.h"
#include "shell/shell_art.h"
#include "ui/ui.h"

namespace rq {

namespace {

namespace sa = shell_art;
namespace palette = ui::palette;
using art::Color;
using art::Item;
using art::Look;
using art::Rect;

constexpr const char* lock_name = "levellock";

const content::texts::LevelsMenu& texts() {
    return content::texts::levels_menu();
}
// A topic under each level's tile, in the order of the list.
static_assert(std::tuple_size_v<decltype(content::texts::LevelsMenu::topics)> == std::size(levels::list));

std::string level_name(int level) {
    return content::fill(texts().level, {{"n", std::to_string(level)}});
}

// Row 1: levels 1 to 5; row 2: the buttons not built yet; below them the rate button.
constexpr float tile_w = 188, tile_gap = 25, row1_y = 150, row1_h = 200, row2_y = 374, row2_h = 120;
constexpr Rect rate_box{440, 518, 400, 72};
constexpr float tile_x(int column) {
    return 120 + static_cast<float>(column) * (tile_w + tile_gap);
}

constexpr int lock_frames = 3;  // the overlay moves on at most twice

constexpr int buttons = 10;            // ElectrochemistryLeve1e to ElectrochemistryLeve10e
constexpr int rate_button_number = 3;  // the third opens the rate panel
constexpr int later_from = 6;          // the sixth to the tenth are not built yet
// Its second mastered activity (its frame 3) steps the lock overlay: the three level 1 and the two
// level 2 activities step it.
constexpr const char* lock_key = "ElectrochemistryLeve1e";

std::string button_name(int number) {
    return "ElectrochemistryLeve" + std::to_string(number) + "e";
}

// The star records that step a tile.
int records_of(const char* tile) {
    const std::string button = std::string(paths::levels_menu) + "." + tile;
    int n = 0;
    for (const StarRecord* r : star_records()) n += r->level_button == button;
    return n;
}

std::string_view topic_of(int level) {
    return texts().topics[static_cast<size_t>(level - 1)];
}

Look tile_look(int level, int records, int mastered) {
    Look l = ui::card({0, 0, tile_w, row1_h});
    l.items.push_back(ui::circle(tile_w / 2, 56, 38, ui::accent(level)));
    l.items.push_back(
        ui::text_item({tile_w / 2 - 38, 18, 76, 76}, std::to_string(level), 40, 700, palette::on_dark));
    l.items.push_back(ui::text_item({8, 98, tile_w - 16, 36}, level_name(level), 28, 700));
    l.items.push_back(
        ui::text_item({8, 132, tile_w - 16, 32}, std::string(topic_of(level)), 24, 400, palette::ink_soft));
    // One small star per activity; the gold ones are mastered (3 stars).
    for (int i = 0; i < records; ++i) {
        float x = tile_w / 2 + (static_cast<float>(i) - static_cast<float>(records - 1) / 2) * 26;
        Look star = ui::star(x, 178, 11, i < mastered);
        if (i >= mastered) {  // an empty star that reads on the white card
            star.items[0].fill = art::Paint::solid(palette::card_shade);
            star.items[0].stroke = art::Paint::solid(palette::star_edge);
        }
        l = ui::join(l, star);
    }
    return l;
}

// A level button: frame n shows n - 1 mastered activities; it rests until a star record steps it.
ClipBuilder level_button(const char* node, int frames) {
    ClipBuilder b(node, frames);
    b.rests();
    return b;
}

ClipDefPtr level_tile(const levels::Level& l) {
    const int records = records_of(l.tile);
    ClipBuilder b = level_button(l.tile, records + 1);
    for (int f = 1; f <= records + 1; ++f) b.look(f, f, tile_look(l.number, records, f - 1));
    b.area({0, 0, tile_w, row1_h})
        .spoken(content::fill(texts().tile_spoken,
                              {{"n", std::to_string(l.number)}, {"topic", std::string(topic_of(l.number))}}));
    if (std::string_view(l.tile) == lock_key)
        b.on(3, [](Clip& button) { below(*button.parent(), lock_name).next_frame(); });
    return b.build();
}

Look later_tile(int number) {
    Look l = ui::card({0, 0, tile_w, row2_h}, palette::card_shade);
    l.items.push_back(
        ui::text_item({8, 0, tile_w - 16, row2_h}, level_name(number), 28, 700, palette::ink_soft));
    return l;
}

ClipDefPtr later_button(int number) {
    const std::string node = button_name(number);
    // The tenth steps the lock overlay on entering frame 4, like the first does at frame 3.
    ClipBuilder b = level_button(node.c_str(), number == buttons ? 4 : 1);
    b.look(later_tile(number)).area({0, 0, tile_w, row2_h});
    if (number == buttons) b.on(4, [](Clip& button) { below(*button.parent(), lock_name).next_frame(); });
    return b.build();
}

ClipDefPtr rate_button() {
    Look l = ui::card({0, 0, rate_box.w, rate_box.h}, palette::card, rate_box.h / 2);
    l = ui::join(l, ui::star(52, rate_box.h / 2, 20, true));
    l.items.push_back(
        ui::text_item({84, 0, rate_box.w - 108, rate_box.h}, std::string(texts().rate), 28, 700));
    ClipBuilder b = level_button(button_name(rate_button_number).c_str(), 1);
    return b.look(l)
        .area(ui::touch_area({0, 0, rate_box.w, rate_box.h}))
        .spoken(std::string(texts().rate))
        .build();
}

// [SECTION] Lock overlay

// A plate over a tile: its headline, and under it the hint when there is one.
Look lock_plate(float x, float w, float h, std::string_view headline, std::string_view hint = {}) {
    Look l{{ui::outlined({x, 0, w, h}, palette::plate, palette::on_dark.with_alpha(0.18f), 2, 24)}};
    const float icon = h > 150 ? 56 : 40;
    l = ui::join(l, ui::icon(ui::Icon::Lock, {x + w / 2 - icon / 2, h > 150 ? 22.f : 12.f, icon, icon},
                             palette::on_dark));
    if (!hint.empty()) {
        l.items.push_back(
            ui::text_item({x + 8, 84, w - 16, 34}, std::string(headline), 26, 700, palette::on_dark));
        l.items.push_back(
            ui::text_item({x + 10, 118, w - 20, 70}, std::string(hint), 24, 400, palette::caption));
    } else {
        l.items.push_back(
            ui::text_item({x + 8, 56, w - 16, 54}, std::string(headline), 26, 700, palette::on_dark));
    }
    return l;
}

// The covering parts have real areas: a tap on a covered button lands on the overlay.
ClipDefPtr locked_levels_cover() {
    Look l;
    for (int i = 0; i < 3; ++i)
        l = ui::join(l, lock_plate(static_cast<float>(i) * (tile_w + tile_gap), tile_w, row1_h,
                                   texts().locked.headline, texts().locked.hint));
    return ClipBuilder("locked levels")
        .look(l)
        .area({0, 0, 3 * tile_w + 2 * tile_gap, row1_h})
        .modal()
        .spoken(std::string(texts().locked.spoken))
        .on(1, [](Clip& cover) { cover.arm_tap([](Clip& c) { show_toast(c, "locked"); }); })
        .build();
}

ClipDefPtr coming_soon_cover() {
    Look l;
    for (int i = 0; i < 5; ++i)
        l = ui::join(l, lock_plate(static_cast<float>(i) * (tile_w + tile_gap), tile_w, row2_h,
                                   texts().coming_soon.headline));
    return ClipBuilder("coming soon")
        .look(l)
        .area({0, 0, 5 * tile_w + 4 * tile_gap, row2_h})
        .modal()
        .spoken(std::string(texts().coming_soon.spoken))
        .on(1, [](Clip& cover) { cover.arm_tap([](Clip& c) { show_toast(c, "comingsoon"); }); })
        .build();
}

ClipDefPtr lock_overlay() {
    // Frame 1 covers levels 3 to 5 and the buttons not built yet; from frame 2 only the latter.
    return ClipBuilder(lock_name, lock_frames)
        .rests()
        .transparent()
        .child("locked", locked_levels_cover(), tile_x(2), row1_y, FrameSet(1))
        .child("soon", coming_soon_cover(), tile_x(0), row2_y)
        .build();
}

// [SECTION] Taps

void open_level(Clip& c, const levels::Level& l) {
    at(c, l.node).show();
    if (!l.menu_stays) at(c, paths::levels_menu).hide();
    banner(c, l.banner);
    click(c);
    request_connectivity_check(c);
}

void arm_controls(Clip& menu) {
    below(menu, "backbut2").arm_tap([](Clip& c) {
        at(c, paths::levels_menu).hide();
        click(c);
        at(c, paths::physical_menu).go_to_and_play(2);
        request_connectivity_check(c);
        banner(c, "Physicalchemistry");
    });
    for (const levels::Level& l : levels::list)
        below(menu, l.tile).arm_tap([&l](Clip& c) { open_level(c, l); });
    below(menu, button_name(rate_button_number)).arm_tap([](Clip& c) { at(c, paths::rate_panel).show(); });
}

}  // namespace

ClipDefPtr levels_menu_node() {
    ClipBuilder b(paths::levels_menu);
    b.modal();  // a screen over the main menu
    Look screen = ui::background(0);
    screen.items.push_back(ui::decor(
        ui::text_item({120, 92, 1040, 44}, std::string(texts().choose), 28, 400, palette::caption)));
    b.look(screen);
    // Level 1's own tile, then the ten buttons in their order: a level's tile in its column, the
    // rate button, and the buttons not built yet.
    auto add_tile = [&](const levels::Level& l) {
        b.child(l.tile, level_tile(l), tile_x(l.number - 1), row1_y);
    };
    add_tile(levels::level(1));
    for (int n = 1; n <= buttons; ++n) {
        const std::string name = button_name(n);
        const auto tile = std::find_if(std::begin(levels::list), std::end(levels::list),
                                       [&](const levels::Level& l) { return l.tile == name; });
        if (tile != std::end(levels::list))
            add_tile(*tile);
        else if (n == rate_button_number)
            b.child(name, rate_button(), rate_box.x, rate_box.y);
        else if (n >= later_from)
            b.child(name, later_button(n), tile_x(n - later_from), row2_y);
    }
    b.child(lock_name, lock_overlay());
    b.child("backbut2", ui::back_button_clip("backbut2"), ui::layout::back.x, ui::layout::back.y);
    b.on(1, [](Clip& menu) {
        menu.stop();
        arm_controls(menu);
    });
    return b.build();
}

}  // namespace rq
