#include "runtime/scene.h"

#include <cassert>

namespace rq {

ClipBuilder::ClipBuilder(std::string kind, int frames) : m_def(std::make_shared<ClipDef>()) {
    m_def->kind = std::move(kind);
    this->frames(frames);
}

ClipBuilder& ClipBuilder::frames(int count) {
    assert(count >= 1);
    m_def->frame_count = count;
    m_def->actions.resize(static_cast<size_t>(count));
    return *this;
}

ClipBuilder& ClipBuilder::on(int frame, Action action) {
    assert(frame >= 1 && frame <= m_def->frame_count && "frame action outside the timeline");
    m_def->actions[static_cast<size_t>(frame - 1)] = std::move(action);
    return *this;
}

ClipBuilder& ClipBuilder::on(const FrameSet& frames, Action action) {
    for (int f = 1; f <= m_def->frame_count; ++f)
        if (frames.has(f)) on(f, action);
    return *this;
}

ClipBuilder& ClipBuilder::then(int frame, Action action) {
    assert(frame >= 1 && frame <= m_def->frame_count && "frame action outside the timeline");
    Action& slot = m_def->actions[static_cast<size_t>(frame - 1)];
    if (!slot) {
        slot = std::move(action);
    } else {
        slot = [first = std::move(slot), second = std::move(action)](Clip& c) {
            first(c);
            second(c);
        };
    }
    return *this;
}

ClipBuilder& ClipBuilder::rests() {
    return on(1, [](Clip& c) { c.stop(); });
}

ClipBuilder& ClipBuilder::label(int frame, std::string name) {
    m_def->labels.emplace_back(std::move(name), frame);
    return *this;
}

ClipBuilder& ClipBuilder::child(std::string name, ClipDefPtr def, float x, float y, FrameSet frames) {
    assert(def && "child without a definition");
    m_def->children.push_back({std::move(name), std::move(def), std::move(frames), x, y});
    return *this;
}

ClipBuilder& ClipBuilder::slot(std::string name, float x, float y, FrameSet frames) {
    m_def->children.push_back({std::move(name), nullptr, std::move(frames), x, y});
    return *this;
}

ClipBuilder& ClipBuilder::look(art::Look look) {
    return this->look(1, m_def->frame_count, std::move(look));
}

ClipBuilder& ClipBuilder::look(int from, int to, art::Look look) {
    look.items.shrink_to_fit();
    for (art::Item& it : look.items) it.path.shrink_to_fit();
    return this->look(from, to, std::make_shared<const art::Look>(std::move(look)));
}

ClipBuilder& ClipBuilder::look(int from, int to, art::LookPtr look) {
    m_def->looks.push_back({from, to, std::move(look)});
    return *this;
}

ClipBuilder& ClipBuilder::pose(int frame, art::Pose pose) {
    assert(frame >= 1 && frame <= m_def->frame_count);
    if (m_def->poses.empty()) m_def->poses.resize(static_cast<size_t>(m_def->frame_count));
    m_def->poses[static_cast<size_t>(frame - 1)] = pose;
    return *this;
}

ClipBuilder& ClipBuilder::motion(int from, int to, bool fades) {
    assert(from >= 1 && from <= to && "a motion span outside the timeline");
    m_def->motion.push_back({from, to, fades});
    return *this;
}

ClipBuilder& ClipBuilder::pivot(float x, float y) {
    m_def->pivot_x = x, m_def->pivot_y = y;
    return *this;
}

ClipBuilder& ClipBuilder::area(art::Rect area) {
    m_def->area = area;
    return *this;
}

ClipBuilder& ClipBuilder::hidden() {
    m_def->starts_visible = false;
    return *this;
}

ClipBuilder& ClipBuilder::spoken(std::string name) {
    m_def->spoken = std::move(name);
    return *this;
}

ClipBuilder& ClipBuilder::spoken(int frame, std::string text) {
    if (frame < 1) return *this;
    if (m_def->spoken_frames.size() < static_cast<size_t>(frame))
        m_def->spoken_frames.resize(static_cast<size_t>(frame));
    m_def->spoken_frames[static_cast<size_t>(frame - 1)] = std::move(text);
    return *this;
}

ClipBuilder& ClipBuilder::modal() {
    m_def->modal = true;
    return *this;
}

ClipBuilder& ClipBuilder::transparent() {
    m_def->pointer_transparent = true;
    return *this;
}

ClipBuilder& ClipBuilder::sound(std::string name, int from_frame, bool loops) {
    m_def->sound = std::move(name);
    m_def->sound_frame = from_frame;
    m_def->sound_loops = loops;
    return *this;
}

ClipBuilder& ClipBuilder::quiet_while(std::function<bool(Clip&)> holds) {
    m_def->quiet_while = std::move(holds);
    return *this;
}

ClipDefPtr ClipBuilder::build() {
    if (m_def->poses.size() && m_def->poses.size() != static_cast<size_t>(m_def->frame_count))
        m_def->poses.resize(static_cast<size_t>(m_def->frame_count));
    m_def->finish();
    ClipDefPtr out = m_def;
    // A builder may go on to make another; it must not change the def already handed out.
    m_def = std::make_shared<ClipDef>(*m_def);
    return out;
}

}  // namespace rq
