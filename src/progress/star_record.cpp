/*
 * Ties star ratings to stored properties and builds the clips that show them. A table keyed by
 * node name holds the strings, and lookups by name or by live clip hand out references and
 * pointers into it; the table is built on first use and not changed afterwards, so they stay valid
 * while the program runs. A clip's frame is its rating: frame 1 restores it from the store, a
 * higher frame stores its own value, and frame 4 also moves a level button on.
 */
#include "progress/star_record.h"

#include <cassert>
#include <map>

#include "game/nav.h"
#include "game/paths.h"
#include "progress/stored_value.h"
#include "ui/ui.h"

namespace rq {

namespace {

// Every star record clip's kind begins so, which is how a clip is known as one.
const std::string kind_prefix = "star record ";

// The digit goes between stem and tail: stem "elcl1filltheblankstar" with tail "15fg" gives
// "elcl1filltheblankstar315fg" for frame 3. The button is passed without its menu, whose path is
// put in front here.
StarRecord make_record(std::string record, std::string property, std::string value_stem,
                       std::string value_tail, std::string button) {
    StarRecord s{std::move(record),
                 std::move(property),
                 {},
                 std::string(paths::levels_menu) + "." + std::move(button)};
    for (int k = 0; k < 4; ++k)
        s.values[static_cast<size_t>(k)] = value_stem + std::to_string(k + 1) + value_tail;
    return s;
}

// Saved progress is matched against these exact strings. If a record, property or value is
// changed, a rating saved under the old one no longer matches, and frame 1 starts it again at
// value 1. The transparent std::less<> lets find take a string_view without building a string.
const std::map<std::string, StarRecord, std::less<>>& records() {
    static const std::map<std::string, StarRecord, std::less<>> all = {
        {"multichoisstarl1",
         make_record("mltuchoisl1star", "playerName1", "mltuchoisl1star", "", "ElectrochemistryLeve1e")},
        {"filltheblankstar", make_record("elcl1filltheblankstar", "playerName111", "elcl1filltheblankstar",
                                         "", "ElectrochemistryLeve1e")},
        {"truefalsestar", make_record("elcl1trueorfalsestar", "playerName11", "elcl1trueorfalsestar", "",
                                      "ElectrochemistryLeve1e")},
        {"elcl2multiplestar", make_record("elcl1filltheblankstar1", "playerName1111", "elcl1filltheblankstar",
                                          "1", "ElectrochemistryLeve1e")},
        {"voltastare", make_record("elcl1filltheblankstar1w", "playerName1111w", "elcl1filltheblankstar",
                                   "1w", "ElectrochemistryLeve1e")},
        {"daniellstare", make_record("elcl1filltheblankstar1g12", "playerName1111g12",
                                     "elcl1filltheblankstar", "1g12", "ElectrochemistryLeve2e")},
        {"elcl3timstar", make_record("elcl1filltheblankstar1g", "playerName1111g", "elcl1filltheblankstar",
                                     "1g", "ElectrochemistryLeve2e")},
        {"elcl3wordcross", make_record("elcl1filltheblankstar1gm", "playerName1111gm",
                                       "elcl1filltheblankstar", "1gm", "ElectrochemistryLeve2e")},
        {"elcl4timemodestar", make_record("elcl1filltheblankstar15fg", "playerName11115fg",
                                          "elcl1filltheblankstar", "15fg", "ElectrochemistryLeve4e")},
        {"elcl4hydrogenstar", make_record("elcl1filltheblankstar15f", "playerName11115f",
                                          "elcl1filltheblankstar", "15f", "ElectrochemistryLeve4e")},
    };
    return all;
}

}  // namespace

// The name must be a key of the table.
const StarRecord& star_record(std::string_view node_name) {
    auto it = records().find(node_name);
    assert(it != records().end() && "unknown star record");
    return it->second;
}

// The map sorts by key, which gives the order by node name. The pointers are into the table, so
// the caller does not own them.
std::vector<const StarRecord*> star_records() {
    std::vector<const StarRecord*> all;
    for (const auto& [name, record] : records()) all.push_back(&record);
    return all;
}

// The kind shows that star_record_clip built the clip, but the entry is picked by the clip's
// instance name, since the kind carries the record's name and not the key. A clip of another kind
// gives null even if its name is in the table.
const StarRecord* star_record_shown_by(const Clip& clip) {
    if (clip.def().kind.rfind(kind_prefix, 0) != 0) return nullptr;
    auto it = records().find(clip.name());
    return it == records().end() ? nullptr : &it->second;
}

ClipDefPtr star_record_clip(const StarRecord& s, float cx, float cy, float r) {
    ClipBuilder b(kind_prefix + s.record, 4);
    // The actions hold their own copy of the record, so they do not depend on how long the
    // caller's lives.
    b.on(1, [s](Clip& rec) {
        Store& store = *services(rec).store;
        auto stored = store.read(s.record, s.property);
        int frame = 1;
        // A missing value equals none of the strings, so it leaves frame at 1, as unknown text
        // does.
        for (int k = 2; k <= 4; ++k)
            if (stored == s.values[static_cast<size_t>(k - 1)]) frame = k;
        // A stored rating is only read: its frame's action finds it in place. Value 1 is written
        // only where no valid value was stored.
        if (frame > 1)
            rec.go_to_and_stop(frame);
        else if (stored != s.values[0])
            store.write(s.record, s.property, s.values[0]);
        // Without this the clip would play on from frame 1 into the frames that store higher
        // ratings.
        rec.stop();
    });
    for (int k = 2; k <= 4; ++k)
        b.on(k, [s, k](Clip& rec) {
            store_value(*services(rec).store, s.record, s.property, s.values[static_cast<size_t>(k - 1)]);
            // A restore to frame 4 comes through here too, so the button gets its step again
            // although nothing is written. Records may share a button, and each full one moves it
            // by one frame.
            if (k == 4) at(rec, s.level_button).next_frame();
        });
    // Three stars on a dark badge, so that empty stars read on light cards too; a full record
    // gets a gold rim.
    const float pitch = r * 2.3f;
    // The badge is 7.5 r wide and centred on cx. With r = 14 the star centres are 32.2 apart, and
    // the badge is 105 wide and 37.8 high.
    const ui::Rect badge{cx - pitch - r * 1.45f, cy - r * 1.35f, 2 * pitch + r * 2.9f, r * 2.7f};
    for (int k = 1; k <= 4; ++k) {
        art::Item pill = ui::rect_item(badge, ui::palette::deep.with_alpha(0.88f), badge.h / 2);
        if (k == 4) {
            pill.stroke = art::Paint::solid(ui::palette::gold);
            pill.stroke_width = 2.5f;
        }
        art::Look look{{pill}};
        for (int i = 0; i < 3; ++i)
            look = ui::join(look, ui::star(cx + static_cast<float>(i - 1) * pitch, cy, r, i < k - 1));
        b.look(k, k, look);
    }
    return b.transparent().build();
}

}  // namespace rq
