// banartext: the title banner, never played; each labelled frame names a screen.
#include <utility>

#include "game/paths.h"
#include "game/root_nodes.h"
#include "quiz/results.h"
#include "runtime/scene.h"
#include "shell/store_notes.h"
#include "ui/ui.h"

namespace rq {

namespace {

struct Title {
    const char* label;
    const char* text;
    int level;  // accent
};

constexpr Title titles[] = {
    {"Chemistrybranches", "Branches of Chemistry", 0},
    {"Physicalchemistry", "Physical Chemistry", 0},
    {"Electrochemistry", "Electrochemistry", 0},
    {"level1", "Level 1", 1},
    {"elcl1Multiplechoice", "Level 1 · Choose the answer", 1},
    {"elcl1filltheblank", "Level 1 · Fill in the blanks", 1},
    {"elcl1trueorfalse", "Level 1 · True or false", 1},
    {"level2", "Level 2", 2},
    {"level2m", "Level 2 · Multiple choice", 2},
    {"level2v", "Level 2 · The Volta cell", 2},
    {"level3", "Level 3", 3},
    {"level3m", "Level 3 · Time mode", 3},
    {"level3d", "Level 3 · The Daniell cell", 3},
    {"elcl3wordcross", "Level 3 · Word cross", 3},
    {"level4", "Level 4", 4},
    {"level4m", "Level 4 · Against the clock", 4},
    {"level5", "Level 5", 5},
    {"level5m", "Level 5 · Word cross", 5},
    {"level4h", "Level 4 · The hydrogen electrode", 4},  // last: scripts go to the others by frame
};

ui::ToastMessage note(StoreNotice notice) {
    return {std::string(store_note_label(notice)), std::string(store_note_text(notice))};
}

}  // namespace

ClipDefPtr banner_node() {
    constexpr int count = static_cast<int>(std::size(titles));
    ClipBuilder b(paths::banner, count);
    b.rests().transparent();
    const ui::Rect r = ui::layout::title;
    for (int f = 1; f <= count; ++f) {
        const Title& t = titles[f - 1];
        b.label(f, t.label);
        art::Item chip = ui::rect_item({r.x, r.y + 12, 8, r.h - 24}, ui::accent(t.level), 4);
        art::Look l{{chip}};
        l = ui::join(l, ui::text({r.x + 20, r.y, r.w - 20, r.h}, t.text, 32, 700, ui::palette::on_dark,
                                 art::Align::Left));
        b.look(f, f, l);
    }
    b.child("results", results::card_node());
    b.child("toast", ui::toast_clip("toast", {{"comingsoon", "Coming soon"},
                                              {"locked", "Locked: master two activities first"},
                                              note(StoreNotice::NotSaved),
                                              note(StoreNotice::NotSavedDiskFull),
                                              note(StoreNotice::SavedAgain),
                                              note(StoreNotice::SomeUnread)}));
    return b.build();
}

}  // namespace rq
