#include "progress/star_record.h"

#include <cassert>
#include <map>

#include "game/nav.h"
#include "ui/ui.h"

namespace rq {

namespace {

StarRecordSpec spec(std::string record, std::string property, std::string value_stem, std::string value_tail,
                    std::string button) {
    StarRecordSpec s{
        std::move(record), std::move(property), {}, "LevelsElectrochemistry." + std::move(button)};
    for (int k = 0; k < 4; ++k)
        s.values[static_cast<size_t>(k)] = value_stem + std::to_string(k + 1) + value_tail;
    return s;
}

const std::map<std::string, StarRecordSpec, std::less<>>& specs() {
    static const std::map<std::string, StarRecordSpec, std::less<>> all = {
        {"multichoisstarl1",
         spec("mltuchoisl1star", "playerName1", "mltuchoisl1star", "", "ElectrochemistryLeve1e")},
        {"filltheblankstar", spec("elcl1filltheblankstar", "playerName111", "elcl1filltheblankstar", "",
                                  "ElectrochemistryLeve1e")},
        {"truefalsestar",
         spec("elcl1trueorfalsestar", "playerName11", "elcl1trueorfalsestar", "", "ElectrochemistryLeve1e")},
        {"elcl2multiplestar", spec("elcl1filltheblankstar1", "playerName1111", "elcl1filltheblankstar", "1",
                                   "ElectrochemistryLeve1e")},
        {"voltastare", spec("elcl1filltheblankstar1w", "playerName1111w", "elcl1filltheblankstar", "1w",
                            "ElectrochemistryLeve1e")},
        {"daniellstare", spec("elcl1filltheblankstar1g12", "playerName1111g12", "elcl1filltheblankstar",
                              "1g12", "ElectrochemistryLeve2e")},
        {"elcl3timstar", spec("elcl1filltheblankstar1g", "playerName1111g", "elcl1filltheblankstar", "1g",
                              "ElectrochemistryLeve2e")},
        {"elcl3wordcross", spec("elcl1filltheblankstar1gm", "playerName1111gm", "elcl1filltheblankstar",
                                "1gm", "ElectrochemistryLeve2e")},
        {"elcl4timemodestar", spec("elcl1filltheblankstar15fg", "playerName11115fg", "elcl1filltheblankstar",
                                   "15fg", "ElectrochemistryLeve4e")},
        {"elcl4hydrogenstar", spec("elcl1filltheblankstar15f", "playerName11115f", "elcl1filltheblankstar",
                                   "15f", "ElectrochemistryLeve4e")},
    };
    return all;
}

}  // namespace

const StarRecordSpec& star_record_spec(std::string_view node_name) {
    auto it = specs().find(node_name);
    assert(it != specs().end() && "unknown star record");
    return it->second;
}

ClipDefPtr star_record_clip(const StarRecordSpec& s, float cx, float cy, float r) {
    ClipBuilder b("star record " + s.record, 4);
    b.on(1, [s](Clip& rec) {
        Store& store = *services(rec).store;
        auto stored = store.read(s.record, s.property);
        for (int k = 2; k <= 4; ++k)
            if (stored && *stored == s.values[static_cast<size_t>(k - 1)]) rec.go_to_and_stop(k);
        store.write(s.record, s.property, s.values[0]);
        rec.stop();
    });
    for (int k = 2; k <= 4; ++k)
        b.on(k, [s, k](Clip& rec) {
            services(rec).store->write(s.record, s.property, s.values[static_cast<size_t>(k - 1)]);
            if (k == 4) at(rec, s.level_button).next_frame();
        });
    // Three stars on a dark badge, so that empty stars read on light cards too; a full record
    // gets a gold rim.
    const float pitch = r * 2.3f;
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
