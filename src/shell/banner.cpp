// banartext: the title banner, never played; each labelled frame names a screen.
#include <string>
#include <utility>
#include <vector>

#include "content/content.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "quiz/results.h"
#include "runtime/scene.h"
#include "shell/store_notes.h"
#include "ui/ui.h"

namespace rq {

namespace {

using Titles = content::texts::Banner::Titles;

// The text is a pointer to member, so this table stays constexpr and holds no words of its own:
// banner_node() reads them through it from the texts it fetches while building.
struct Title {
    const char* label;
    std::string_view Titles::*text;
    int level;  // accent
};

// The order of rows is the order of frames: row 0 becomes frame 1, so "level1", the fourth row, is
// frame 4. A row put in the middle would move the frames of those after it.
constexpr Title titles[] = {
    {"Chemistrybranches", &Titles::chemistry_branches, 0},
    {"Physicalchemistry", &Titles::physical_chemistry, 0},
    {"Electrochemistry", &Titles::electrochemistry, 0},
    {"level1", &Titles::level1, 1},
    {"elcl1Multiplechoice", &Titles::level1_multiple_choice, 1},
    {"elcl1filltheblank", &Titles::level1_fill_blank, 1},
    {"elcl1trueorfalse", &Titles::level1_true_false, 1},
    {"level2", &Titles::level2, 2},
    {"level2m", &Titles::level2_multiple_choice, 2},
    {"level2v", &Titles::level2_volta, 2},
    {"level3", &Titles::level3, 3},
    {"level3m", &Titles::level3_time_mode, 3},
    {"level3d", &Titles::level3_daniell_cell, 3},
    {"elcl3wordcross", &Titles::level3_word_cross, 3},
    {"level4", &Titles::level4, 4},
    {"level4m", &Titles::level4_timed_true_false, 4},
    {"level5", &Titles::level5, 5},
    {"level5m", &Titles::level5_word_cross, 5},
    {"level4h", &Titles::level4_hydrogen_electrode, 4},  // last: scripts go to the others by frame
};

// The toast's label comes from store_note_label() here and in Game::show_store_notes(), so the
// label the game asks for is one the toast was built with.
ui::ToastMessage note(StoreNotice notice) {
    return {std::string(store_note_label(notice)), std::string(store_note_text(notice))};
}

}  // namespace

ClipDefPtr banner_node() {
    constexpr int count = static_cast<int>(std::size(titles));
    ClipBuilder b(paths::banner, count);
    b.rests().transparent().heading();
    const ui::Rect r = ui::layout::title;
    const auto& says = content::texts::banner();
    for (int f = 1; f <= count; ++f) {
        const Title& t = titles[f - 1];
        b.label(f, t.label);
        // The level's chip before the title, on the right in a right-to-left language, where the
        // title ends short of the lives meter.
        const bool rtl = ui::right_to_left();
        // The title keeps 12 px from the chip on either side. Left to right, the chip ends at r.x
        // + 8 and the text starts at r.x + 20; right to left, the text ends 40 short of the right
        // edge and the chip starts 28 short of it.
        art::Item chip =
            ui::rect_item({rtl ? r.x + r.w - 28 : r.x, r.y + 12, 8, r.h - 24}, ui::accent(t.level), 4);
        art::Look l{{chip}};
        const std::string title(says.titles.*t.text);
        l = ui::join(l, ui::text({rtl ? r.x : r.x + 20, r.y, r.w - (rtl ? 40 : 20), r.h}, title, 32, 700,
                                 ui::palette::on_dark, art::Align::Left));
        b.look(f, f, l).spoken(f, title);
    }
    // The names follow the order of the frames, so names[f - 1] belongs to frame f. The closure
    // below keeps its own copy, because it runs after this function's locals are gone.
    std::vector<std::string> names;
    for (const Title& t : titles) names.emplace_back(says.titles.*t.text);
    b.child_later("results",
                  [names] { return results::card_node(names); });  // made as the first activity opens
    // One clip carries both the banner's own notes and the store's. Game finds the store's by
    // label through show_note(), so a notice the store can raise needs its row here.
    b.child("toast", ui::toast_clip("toast", {{"comingsoon", std::string(says.notes.coming_soon)},
                                              {"locked", std::string(says.notes.locked)},
                                              note(StoreNotice::NotSaved),
                                              note(StoreNotice::NotSavedDiskFull),
                                              note(StoreNotice::SavedAgain),
                                              note(StoreNotice::SomeUnread)}));
    return b.build();
}

}  // namespace rq
