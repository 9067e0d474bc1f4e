/*
 * Assembles a clip definition through chained calls, each of which edits one shared ClipDef and
 * returns the builder. The constructor sets the frame count, and that count bounds the actions and
 * poses given later, so the timeline has to be long enough before they are added. build() trims
 * the poses, finishes the definition and hands out the very object the builder holds. def() is
 * what lets a builder go on after that: it detaches from a definition that is held elsewhere
 * before giving it out for editing.
 */
#include "runtime/scene.h"

#include <algorithm>
#include <cassert>

namespace rq {

ClipBuilder::ClipBuilder(std::string kind, int frames) : m_def(std::make_shared<ClipDef>()) {
    m_def->kind = std::move(kind);
    this->frames(frames);
}

ClipBuilder& ClipBuilder::frames(int count) {
    assert(count >= 1);
    def().frame_count = count;
    // Shortening drops the actions past the new end for good, while poses past it stay until
    // build(). After frames(5) and then frames(10), a pose on frame 8 is back in range but an
    // action on 8 is gone.
    std::erase_if(def().actions, [count](const auto& a) { return a.first > count; });
    return *this;
}

ClipBuilder& ClipBuilder::on(int frame, Action action) {
    assert(frame >= 1 && frame <= def().frame_count && "frame action outside the timeline");
    def().action_slot(frame) = std::move(action);
    return *this;
}

ClipBuilder& ClipBuilder::on(const FrameSet& frames, Action action) {
    // Walking the timeline rather than the set means frames of the set past the end are skipped,
    // where on() for a single frame would assert. Each frame gets its own copy of the action.
    for (int f = 1; f <= def().frame_count; ++f)
        if (frames.has(f)) on(f, action);
    return *this;
}

ClipBuilder& ClipBuilder::then(int frame, Action action) {
    assert(frame >= 1 && frame <= def().frame_count && "frame action outside the timeline");
    Action& slot = def().action_slot(frame);
    if (!slot) {
        slot = std::move(action);
    } else {
        // The old action is moved into the new one before the slot is overwritten, so repeated
        // calls nest and still run in the order they were added.
        slot = [first = std::move(slot), second = std::move(action)](Clip& c) {
            first(c);
            second(c);
        };
    }
    return *this;
}

// Replaces an action already set on frame 1; add further work there with then() afterwards.
ClipBuilder& ClipBuilder::rests() {
    return on(1, [](Clip& c) { c.stop(); });
}

ClipBuilder& ClipBuilder::label(int frame, std::string name) {
    def().labels.emplace_back(std::move(name), frame);
    return *this;
}

ClipBuilder& ClipBuilder::child(std::string name, ClipDefPtr def, float x, float y, FrameSet frames) {
    assert(def && "child without a definition");
    this->def().children.push_back({std::move(name), std::move(def), std::move(frames), x, y});
    return *this;
}

ClipBuilder& ClipBuilder::slot(std::string name, float x, float y, FrameSet frames) {
    def().children.push_back({std::move(name), nullptr, std::move(frames), x, y});
    return *this;
}

ClipBuilder& ClipBuilder::look(art::Look look) {
    // The span is fixed at the current frame count: a look added at 1 frame is still recorded as 1
    // to 1 after frames(10).
    return this->look(1, def().frame_count, std::move(look));
}

ClipBuilder& ClipBuilder::look(int from, int to, art::Look look) {
    return this->look(from, to, art::pack(std::move(look)));
}

ClipBuilder& ClipBuilder::look(int from, int to, art::LookPtr look) {
    def().looks.push_back({from, to, std::move(look)});
    return *this;
}

ClipBuilder& ClipBuilder::pose(int frame, art::Pose pose) {
    assert(frame >= 1 && frame <= def().frame_count);
    auto& poses = def().poses;
    auto at =
        std::lower_bound(poses.begin(), poses.end(), frame, [](const auto& p, int f) { return p.first < f; });
    // The list stays sorted by frame with one pose a frame, which the binary search relies on.
    // With poses on 2 and 5, frame 4 goes in before 5, and a second pose for 5 replaces the first.
    if (at != poses.end() && at->first == frame)
        at->second = pose;
    else
        poses.insert(at, {frame, pose});
    return *this;
}

ClipBuilder& ClipBuilder::motion(int from, int to, bool fades) {
    assert(from >= 1 && from <= to && "a motion span outside the timeline");
    def().motion.push_back({from, to, fades});
    return *this;
}

ClipBuilder& ClipBuilder::pivot(float x, float y) {
    def().pivot_x = x, def().pivot_y = y;
    return *this;
}

ClipBuilder& ClipBuilder::area(art::Rect area) {
    def().area = area;
    return *this;
}

ClipBuilder& ClipBuilder::hidden() {
    def().starts_visible = false;
    return *this;
}

ClipBuilder& ClipBuilder::spoken(std::string name) {
    def().spoken = std::move(name);
    return *this;
}

ClipBuilder& ClipBuilder::spoken(int frame, std::string text) {
    if (frame < 1) return *this;
    // Frame 3 on an empty list grows it to three entries and fills index 2, leaving the first two
    // empty.
    if (def().spoken_frames.size() < static_cast<size_t>(frame))
        def().spoken_frames.resize(static_cast<size_t>(frame));
    def().spoken_frames[static_cast<size_t>(frame - 1)] = std::move(text);
    return *this;
}

ClipBuilder& ClipBuilder::says(std::function<std::string(Clip&)> words) {
    m_def->says = std::move(words);
    return *this;
}

ClipBuilder& ClipBuilder::heading() {
    m_def->reads = ClipDef::Reads::Heading;
    return *this;
}

ClipBuilder& ClipBuilder::status() {
    m_def->reads = ClipDef::Reads::Status;
    return *this;
}

ClipBuilder& ClipBuilder::columns(float top, std::vector<float> starts) {
    m_def->columns_top = top;
    m_def->columns = std::move(starts);
    return *this;
}

ClipBuilder& ClipBuilder::modal() {
    def().modal = true;
    return *this;
}

ClipBuilder& ClipBuilder::transparent() {
    def().pointer_transparent = true;
    return *this;
}

ClipBuilder& ClipBuilder::sound(std::string name, int from_frame, bool loops) {
    def().sound = std::move(name);
    def().sound_frame = from_frame;
    def().sound_loops = loops;
    return *this;
}

ClipBuilder& ClipBuilder::quiet_while(std::function<bool(Clip&)> holds) {
    def().quiet_while = std::move(holds);
    return *this;
}

ClipDefPtr ClipBuilder::build() {
    ClipDef& d = def();
    std::erase_if(d.poses,
                  [&d](const auto& p) { return p.first > d.frame_count || p.second == art::Pose{}; });
    d.poses.shrink_to_fit();
    d.finish();
    return m_def;
}

// A builder may go on to make a variant after build(); the definition already handed out is then
// copied first, never changed.
ClipDef& ClipBuilder::def() {
    // A count above one means another owner, such as a pointer from build() or a copied builder.
    // Once the others let go, edits happen in place again.
    if (m_def.use_count() > 1) m_def = std::make_shared<ClipDef>(*m_def);
    return *m_def;
}

}  // namespace rq
