#include "platform/web/screen_reader.h"

#include <algorithm>

#include "driver/controls.h"

namespace rq::web {

namespace {

// Armed for press and release but not for a tap: a piece (or the like) that a tap drops at once.
bool dragged_only(const Clip& c) {
    return c.armed(PointerEvent::Press) && !c.armed(PointerEvent::Tap);
}

void drop_targets(Stage& stage, Clip& c, std::vector<ReaderButton>& out) {
    if (!c.visible_now()) return;
    if (c.drop_target() && c.on_screen()) {
        const art::Rect area = stage.bounds(c);
        if (!area.empty()) out.push_back({c.path(), c.def().spoken, area});
    }
    for (const auto& child : c.slots())
        if (child) drop_targets(stage, *child, out);
}

// Rows from the top: a button joins the row whose first button's centre lies below its top edge;
// each row is read from the left.
void reading_order(std::vector<ReaderButton>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const ReaderButton& a, const ReaderButton& b) { return a.area.y < b.area.y; });
    for (auto row = buttons.begin(); row != buttons.end();) {
        const float centre = row->area.cy();
        auto end =
            std::find_if(row, buttons.end(), [centre](const ReaderButton& b) { return b.area.y >= centre; });
        std::stable_sort(row, end,
                         [](const ReaderButton& a, const ReaderButton& b) { return a.area.x < b.area.x; });
        row = end;
    }
}

}  // namespace

std::vector<ReaderButton> reader_buttons(Stage& stage, const A11y& options, const HouseAdsView& ads) {
    if (ads.card != HouseAdsView::Card::None) {
        // Closing is all a tap does there, once the card allows it.
        return {{"advert",
                 ads.seconds_left > 0 ? "Advert" : "Close the advert",
                 {0, 0, design_width, design_height}}};
    }
    std::vector<ReaderButton> out;
    for (const ControlReach& c : reach_of_controls(stage)) {
        if (!c.covered_by.empty() || c.area.empty()) continue;
        if (dragged_only(*c.node) && (!options.taps_place() || c.node->placed())) continue;
        out.push_back({c.path, c.spoken, c.area});
    }
    if (stage.held()) drop_targets(stage, stage.root(), out);
    reading_order(out);
    return out;
}

std::string reader_lines(const std::vector<ReaderButton>& buttons) {
    std::string lines;
    for (const ReaderButton& b : buttons) {
        std::string name = b.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return ch == '\t' || ch == '\n'; }, ' ');
        lines += b.key + '\t' + name;
        for (float v : {b.area.x, b.area.y, b.area.w, b.area.h}) lines += '\t' + number(v);
        lines += '\n';
    }
    return lines;
}

}  // namespace rq::web
