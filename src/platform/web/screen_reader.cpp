#include "platform/web/screen_reader.h"

#include <algorithm>

#include "game/coords.h"
#include "game/keyboard.h"

namespace rq::web {

namespace {

// Armed for press and release but not for a tap: a piece (or the like) that a tap drops at once.
bool dragged_only(const Clip& c) {
    return c.armed(PointerEvent::Press) && !c.armed(PointerEvent::Tap);
}

}  // namespace

std::vector<ReaderButton> reader_buttons(Stage& stage, const A11y& options, const HouseAdsView& ads) {
    if (ads.card != HouseAdsView::Card::None) {
        // Closing is all a tap does there, once the card allows it.
        return {{"advert",
                 ads.seconds_left > 0 ? "Advert" : "Close the advert",
                 {0, 0, design_width, design_height}}};
    }
    // What keyboard play visits, less the pieces a tap cannot hold.
    std::vector<ReaderButton> out;
    for (Clip* c : keyboard::focusables(stage)) {
        if (dragged_only(*c) && !options.taps_place()) continue;
        out.push_back({c->path(), c->def().spoken_name(c->frame_now()), keyboard::area(stage, *c)});
    }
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
