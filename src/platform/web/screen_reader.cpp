#include "platform/web/screen_reader.h"

#include <algorithm>
#include <unordered_map>

#include "content/content.h"
#include "game/coords.h"
#include "game/keyboard.h"

namespace rq::web {

namespace {

bool control(const Clip& c) {
    return c.armed(PointerEvent::Tap) || c.armed(PointerEvent::Press);
}

bool within(const Clip* node, const Clip* of) {
    for (const Clip* c = node; c; c = c->parent())
        if (c == of) return true;
    return false;
}

// The nodes on screen that say something and are no control: in drawing order, with where each
// was met in it.
struct Words {
    Clip* node;
    std::string said;
    int order;
};

void gather(Clip& c, std::vector<Words>& out, std::unordered_map<const Clip*, int>& order) {
    if (!c.visible_now() || c.def().pose_at(c.frame_now()).alpha <= 0) return;
    order[&c] = static_cast<int>(order.size());
    if (c.on_screen() && !control(c) && !c.drop_target()) {
        // Words of its own: a control's name on a control not armed yet is not read.
        std::string said = c.def().says ? c.def().says(c) : c.def().spoken_at(c.frame_now());
        if (!said.empty()) out.push_back({&c, std::move(said), order[&c]});
    }
    for (const auto& child : c.slots())
        if (child) gather(*child, out, order);
}

// Whether a screen drawn over the node hides it: the one a tap at the node's centre reaches is
// modal, drawn after the node and not around it.
bool hidden_under(Stage& stage, const Clip& node, const art::Rect& r,
                  const std::unordered_map<const Clip*, int>& order) {
    Clip* hit = stage.hit_test(r.cx(), r.cy());
    for (Clip* c = hit; c; c = c->parent()) {
        if (!c->def().modal || within(&node, c)) continue;
        auto at = order.find(c), mine = order.find(&node);
        if (at != order.end() && mine != order.end() && at->second > mine->second) return true;
    }
    return false;
}

}  // namespace

std::vector<ReaderItem> reader_items(Stage& stage, const HouseAdsView& ads) {
    if (ads.card != HouseAdsView::Card::None) {
        // Closing is all a tap does there, once the card allows it.
        const auto& says = content::texts::house_ads().reader;
        return {{.key = "advert",
                 .name = std::string(ads.seconds_left > 0 ? says.advert : says.close),
                 .area = {0, 0, design_width, design_height}}};
    }
    std::vector<Words> words;
    std::unordered_map<const Clip*, int> order;
    gather(stage.root(), words, order);

    std::vector<ReaderItem> heading, texts, out;
    std::vector<keyboard::Spot> spots;  // the buttons and the statuses, to be read where they stand
    std::unordered_map<const Clip*, std::string> status;
    for (Words& w : words) {
        const art::Rect r = keyboard::drawn_area(stage, *w.node);
        if (r.empty() || hidden_under(stage, *w.node, r, order)) continue;
        switch (w.node->def().reads) {
            case ClipDef::Reads::Heading:
                heading.push_back({ReaderItem::Kind::Heading, w.node->path(), std::move(w.said), r});
                break;
            case ClipDef::Reads::Text:
                texts.push_back({ReaderItem::Kind::Text, w.node->path(), std::move(w.said), r});
                break;
            case ClipDef::Reads::Status:
                status[w.node] = std::move(w.said);
                spots.push_back({w.node, r});
                break;
        }
    }
    Clip* const ring = keyboard::focused(stage);
    for (Clip* c : keyboard::focusables(stage, true)) {
        const art::Rect r = keyboard::area(stage, *c);
        if (control(*c) || !hidden_under(stage, *c, r, order)) spots.push_back({c, r});
    }
    keyboard::reading_order(spots);

    out = std::move(heading);
    out.insert(out.end(), texts.begin(), texts.end());
    for (const keyboard::Spot& s : spots) {
        if (auto found = status.find(s.node); found != status.end()) {
            out.push_back({ReaderItem::Kind::Text, s.node->path(), found->second, s.area});
            continue;
        }
        ReaderItem b{ReaderItem::Kind::Button, s.node->path(), spoken_now(*s.node), s.area};
        b.focused = s.node == ring;
        b.held = stage.held() == s.node;
        b.waiting = s.node->drop_target() && !control(*s.node) && !stage.held();
        out.push_back(std::move(b));
    }
    return out;
}

std::string reader_lines(const std::vector<ReaderItem>& items) {
    std::string lines;
    for (const ReaderItem& it : items) {
        std::string name = it.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return ch == '\t' || ch == '\n'; }, ' ');
        lines += it.kind == ReaderItem::Kind::Heading ? "h\t"
                 : it.kind == ReaderItem::Kind::Text  ? "t\t"
                                                      : "b\t";
        lines += it.key + '\t' + name;
        for (float v : {it.area.x, it.area.y, it.area.w, it.area.h}) lines += '\t' + number(v);
        lines += '\t';
        if (it.focused) lines += 'f';
        if (it.held) lines += 'p';
        if (it.waiting) lines += 'w';
        lines += '\n';
    }
    return lines;
}

}  // namespace rq::web
