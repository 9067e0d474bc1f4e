/*
 * Runs a tree of timeline clips: each tick moves the playing clips on a frame, and pointer input
 * is routed to handlers armed on them. Clip's public methods mostly run a clip's first action
 * through ensure_init, then hand over to Stage, where enter is the single way to change frame: it
 * swaps children, settles playing and sound, then runs the frame's action. Clips taken off the
 * tree are only marked dead and parked in a graveyard until the next tick begins, so raw pointers
 * held by running actions and handlers stay readable meanwhile. Changes that may alter the drawing
 * bump a shared revision through touch. A stage must be launched once before it has a root, and a
 * definition needs finish before its derived flags mean anything.
 */
#include "runtime/stage.h"

#include <algorithm>
#include <cassert>

#include "runtime/looks.h"
#include "runtime/rest.h"

namespace rq {

// [SECTION] FrameSet

FrameSet FrameSet::of(std::initializer_list<int> frames) {
    // An empty list leaves no ranges, which has() reads as every frame, not as none.
    FrameSet s;
    for (int f : frames) s.m_ranges.emplace_back(f, f);
    return s;
}

// On a set that means every frame this narrows instead of adding: plus(5, 8) on a default FrameSet
// leaves only frames 5 to 8. Ranges may overlap, since has() stops at the first that fits.
FrameSet& FrameSet::plus(int from, int to) {
    m_ranges.emplace_back(from, to);
    return *this;
}

bool FrameSet::has(int frame) const {
    if (m_ranges.empty()) return true;
    for (const auto& [from, to] : m_ranges)
        if (frame >= from && frame <= to) return true;
    return false;
}

// [SECTION] ClipDef

namespace {

bool frame_before(const std::pair<int, Action>& a, int frame) {
    return a.first < frame;
}

}  // namespace

// The binary search needs actions in ascending frame order. The shared empty Action lets callers
// test the result without a null check.
const Action& ClipDef::action(int frame) const {
    static const Action none;
    auto at = std::lower_bound(actions.begin(), actions.end(), frame, frame_before);
    return at != actions.end() && at->first == frame ? at->second : none;
}

// Inserts at the sorted place, so action() can go on searching: with actions on 1 and 9, asking
// for 5 puts an empty one between them. An insertion may move the other entries, so a reference
// from an earlier call must not be kept across it.
Action& ClipDef::action_slot(int frame) {
    auto at = std::lower_bound(actions.begin(), actions.end(), frame, frame_before);
    if (at == actions.end() || at->first != frame) at = actions.insert(at, {frame, Action{}});
    return at->second;
}

const std::string& ClipDef::spoken_at(int frame) const {
    static const std::string none;
    // Frames count from 1 and the vector from 0, so frame 1 reads entry 0. The list may be shorter
    // than the timeline; frames past its end have no words.
    return frame >= 1 && static_cast<size_t>(frame) <= spoken_frames.size()
               ? spoken_frames[static_cast<size_t>(frame - 1)]
               : none;
}

std::string spoken_now(Clip& clip) {
    return clip.def().says ? clip.def().says(clip) : clip.def().spoken_name(clip.frame_now());
}

// The first of several equal labels wins. Zero can mean unknown because frames start at 1, and the
// label forms of go_to_and_stop and go_to_and_play rely on that to ignore unknown labels.
int ClipDef::label_frame(std::string_view label) const {
    for (const auto& [name, frame] : labels)
        if (name == label) return frame;
    return 0;
}

// Labels need not be sorted, so all are scanned for the greatest frame not past the given one:
// with labels on 1, 10 and 30, frame 12 gives the one on 10. Of two on the same frame the first
// listed wins. The view points into the definition's own strings.
std::string_view ClipDef::label_at_or_before(int frame) const {
    std::string_view best;
    int best_frame = 0;
    for (const auto& [name, f] : labels)
        if (f <= frame && f > best_frame) best = name, best_frame = f;
    return best;
}

std::vector<const art::PackedLook*> ClipDef::looks_at(int frame) const {
    std::vector<const art::PackedLook*> out;
    // Keeps the order of the spans, which is the drawing order.
    for (const LookSpan& s : looks)
        if (frame >= s.from && frame <= s.to) out.push_back(s.look.get());
    return out;
}

art::Pose ClipDef::pose_at(int frame) const {
    auto at = std::lower_bound(poses.begin(), poses.end(), frame,
                               [](const std::pair<int, art::Pose>& p, int f) { return p.first < f; });
    return at != poses.end() && at->first == frame ? at->second : art::Pose{};
}

// Worked out at each call rather than kept per frame: a frame of a motion span is drawn where
// the motion settles, keeping its own fade; the last span that holds the frame decides.
art::Pose ClipDef::calm_pose_at(int frame) const {
    // Without poses there is nothing to calm, so the loop is skipped.
    for (auto m = motion.rbegin(); !poses.empty() && m != motion.rend(); ++m) {
        const int to = std::min(m->to, frame_count);
        if (frame < m->from || frame > to) continue;
        // The settled pose is that of the frame just after the span. A span that runs to the end
        // of the timeline has no such frame and settles on the default pose.
        art::Pose p = to < frame_count ? pose_at(to + 1) : art::Pose{};
        // A span shorter than the usual fade fades over its own length, so it is at full strength
        // by its last frame: for frames 10 to 13 the fade is at most 4 frames, and at 4 the shares
        // are 1/4, 2/4, 3/4 and 1. A fade of 1 makes the share 1 from the first frame.
        const int fade = m->fades ? std::min(looks::calm_fade_frames, to - m->from + 1) : 1;
        // The alpha comes from the frame being drawn, not from the settled pose, so a fade the
        // poses already hold is kept.
        p.alpha = pose_at(frame).alpha *
                  std::min(1.f, static_cast<float>(frame - m->from + 1) / static_cast<float>(fade));
        return p;
    }
    return pose_at(frame);
}

// Must run after the other fields are filled in, and again if they change. The order inside
// matters too, as ambient is worked out from the two flags set before it.
void ClipDef::finish() {
    partial_children =
        std::any_of(children.begin(), children.end(), [](const ChildSlot& c) { return !c.frames.every(); });
    varies_by_frame = !poses.empty();
    // A look that spans the whole timeline changes nothing from frame to frame; one that starts
    // late or ends early does.
    for (const LookSpan& s : looks)
        if (s.from > 1 || s.to < frame_count) varies_by_frame = true;
    // Actions are tested one by one rather than by whether the list is empty, because action_slot
    // can leave an entry whose action was never set.
    ambient = frame_count > 1 && varies_by_frame && sound.empty() && !partial_children && !quiet_while &&
              std::none_of(actions.begin(), actions.end(), [](const auto& a) { return bool(a.second); });
}

art::Pose drawn_pose(const Clip& clip, bool reduced_motion) {
    if (reduced_motion) {
        art::Pose p = clip.def().calm_pose_at(clip.frame_now());
        // The share left falls from 1 to 0, so the clip starts invisible at home and fades in.
        // With 5 of 10 ticks to go the share is 0.25 and the alpha is multiplied by 0.75.
        p.alpha *= 1 - clip.glide_share();
        return p;
    }
    art::Pose p = clip.def().pose_at(clip.frame_now());
    p.dx += clip.glide_dx(), p.dy += clip.glide_dy();
    return p;
}

// [SECTION] Transform

art::Rect Transform::apply(const art::Rect& r) const {
    // Maps two opposite corners and sorts them, so a negative scale still gives a width and height
    // that are not negative: with sx -1, x 2 and width 3 become x -5 and width 3.
    float x0 = apply_x(r.x), y0 = apply_y(r.y), x1 = apply_x(r.x + r.w), y1 = apply_y(r.y + r.h);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// Folds both steps into one map, (p * s + t) * o.s + o.t. With scale 2 and offset 1, then scale 10
// and offset 5, the result is scale 20 and offset 15: 3 goes to 7 and then 75, or to 75 directly.
Transform Transform::then(const Transform& o) const {
    return {sx * o.sx, sy * o.sy, tx * o.sx + o.tx, ty * o.sy + o.ty};
}

// Solves p' = p * s + t for p, so neither scale may be zero. Scale 2 with offset 6 takes 4 to 14;
// the inverse, scale 0.5 with offset -3, takes 14 back to 4.
Transform Transform::inverse() const {
    return {1 / sx, 1 / sy, -tx / sx, -ty / sy};
}

// [SECTION] Clip

Clip::Clip(Stage& stage, ClipDefPtr def, Clip* parent, int slot)
    : m_stage(stage), m_def(std::move(def)), m_parent(parent), m_slot(slot) {
    // One entry per slot from the start, null until built, so the index of a child is its slot
    // number.
    m_children.resize(m_def->children.size());
    m_visible = m_def->starts_visible;
    if (parent) {
        // Comparing these lists gives pre-order, since a prefix sorts before what extends it: {0},
        // then {0, 2}, then {1}. sweep sorts the playing clips by it.
        m_order = parent->m_order;
        m_order.push_back(static_cast<std::uint16_t>(slot));
        const ChildSlot& s = parent->m_def->children[static_cast<size_t>(slot)];
        m_x = s.x, m_y = s.y;
    }
}

Clip::~Clip() = default;

const std::string& Clip::name() const {
    static const std::string root_name = "root";
    if (!m_parent) return root_name;
    return m_parent->m_def->children[static_cast<size_t>(m_slot)].name;
}

// The root adds nothing to the path, so the result can be given to Stage::find: a child "a" of the
// root has path "a", and its child "b" has "a.b".
std::string Clip::path() const {
    if (!m_parent) return "";
    std::string up = m_parent->path();
    return up.empty() ? name() : up + "." + name();
}

int Clip::current_frame() {
    m_stage.ensure_init(*this);
    return m_frame;
}

std::string_view Clip::current_label() {
    m_stage.ensure_init(*this);
    return m_def->label_at_or_before(m_frame);
}

bool Clip::playing() {
    m_stage.ensure_init(*this);
    return m_playing;
}

void Clip::play() {
    m_stage.ensure_init(*this);
    m_stage.set_playing(*this, true);
}

void Clip::stop() {
    m_stage.ensure_init(*this);
    m_stage.set_playing(*this, false);
}

// Going to the frame the clip is already on still runs that frame's action again, but leaves its
// children as they are.
void Clip::go_to_and_stop(int frame) {
    m_stage.ensure_init(*this);
    m_stage.enter(*this, std::clamp(frame, 1, m_def->frame_count), false);
}

void Clip::go_to_and_play(int frame) {
    m_stage.ensure_init(*this);
    m_stage.enter(*this, std::clamp(frame, 1, m_def->frame_count), true);
}

void Clip::go_to_and_stop(std::string_view label) {
    // An unknown label leaves both the frame and the playing state alone.
    if (int f = m_def->label_frame(label)) go_to_and_stop(f);
}

void Clip::go_to_and_play(std::string_view label) {
    if (int f = m_def->label_frame(label)) go_to_and_play(f);
}

void Clip::next_frame() {
    m_stage.ensure_init(*this);
    // On the last frame this does nothing at all, so a playing clip is not stopped by it either.
    if (m_frame < m_def->frame_count) m_stage.enter(*this, m_frame + 1, false);
}

void Clip::prev_frame() {
    m_stage.ensure_init(*this);
    if (m_frame > 1) m_stage.enter(*this, m_frame - 1, false);
}

bool Clip::visible() {
    m_stage.ensure_init(*this);
    return m_visible;
}

void Clip::show() {
    m_stage.ensure_init(*this);
    if (!m_visible) m_visible = true, m_stage.touch();
}

void Clip::hide() {
    m_stage.ensure_init(*this);
    if (m_visible) m_visible = false, m_stage.touch();
}

bool Clip::on_screen() {
    for (Clip* c = this; c; c = c->m_parent)
        if (!c->m_alive || !c->m_visible) return false;
    return true;
}

void Clip::set_position(float x, float y) {
    // Touches only on a real change, so setting the same position again causes no redraw.
    if (x != m_x || y != m_y) m_x = x, m_y = y, m_stage.touch();
}

Clip* Clip::child(std::string_view name) {
    m_stage.ensure_init(*this);
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i] && m_def->children[i].name == name) {
            // The child's first action runs before the caller gets hold of it, so that action
            // cannot later undo what the caller sets.
            m_stage.ensure_init(*m_children[i]);
            return m_children[i].get();
        }
    return nullptr;
}

Clip* Clip::find(std::string_view dotted_path) {
    Clip* c = this;
    while (c && !dotted_path.empty()) {
        size_t dot = dotted_path.find('.');
        // Takes one name per turn. Without a dot left, substr is given npos and takes the whole
        // rest; a name that is not found ends the walk with null.
        c = c->child(dotted_path.substr(0, dot));
        dotted_path = dot == std::string_view::npos ? std::string_view{} : dotted_path.substr(dot + 1);
    }
    return c;
}

void Clip::arm(PointerEvent event, Handler handler) {
    Handler& slot = m_handlers[static_cast<int>(event)];
    // The first handler stays and a later one is dropped, so a frame action that arms its controls
    // can run again on every loop.
    if (!slot) slot = std::move(handler);
}

Clip* Clip::give_child(std::string_view name, ClipDefPtr def) {
    assert(def && "a child given no definition");
    m_stage.ensure_init(*this);
    const std::vector<ChildSlot>& slots = m_def->children;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name != name) continue;
        // Only the first slot with the name counts. With the same definition the living child is
        // kept, its frame and state included.
        if (!def || Stage::slot_def(*this, i) == def) return m_children[i].get();
        if (m_filled.size() <= i) m_filled.resize(slots.size());
        // Stored before anything is built, because slot_def reads it when the new child is made.
        m_filled[i] = std::move(def);
        // Moving the pointer out leaves the slot null, which is what makes build_frame_children
        // fill it again.
        if (m_children[i]) m_stage.kill(std::move(m_children[i]));
        m_stage.bring_in_children(*this);
        // Null when the slot does not stand on the current frame; the definition stays stored and
        // is used when the clip next enters a frame that has it.
        return m_children[i].get();
    }
    return nullptr;
}

bool Clip::armed(PointerEvent event) const {
    return static_cast<bool>(m_handlers[static_cast<int>(event)]);
}

// [SECTION] Stage: building and launch

Stage::Stage(ClipDefPtr root_def) : m_root_def(std::move(root_def)) {}

Stage::~Stage() {
    m_sound = nullptr;  // no sound calls while the tree is torn down
}

std::unique_ptr<Clip> Stage::make(const ClipDefPtr& def, Clip* parent, int slot) {
    auto clip = std::make_unique<Clip>(*this, def, parent, slot);
    // A clip born during a tick carries that tick's number, so tick() leaves it on its first frame
    // until the next one.
    clip->m_play_stamp = m_tick;
    // One-frame clips stay off the playing list: advancing would wrap them to frame 1 each tick
    // and run its action again.
    if (def->frame_count > 1) {
        m_playing.push_back(clip.get());
        clip->m_listed = true;
        m_playing_dirty = true;
    }
    return clip;
}

const ClipDefPtr& Stage::slot_def(const Clip& clip, size_t slot) {
    // A definition given at run time stands in for the built one.
    if (slot < clip.m_filled.size() && clip.m_filled[slot]) return clip.m_filled[slot];
    return clip.m_def->children[slot].def;
}

void Stage::bring_in_children(Clip& clip) {
    std::vector<Clip*> created;
    build_frame_children(clip, &created);
    for (Clip* c : created) init_tree(*c);
    touch();
}

// Only adds what is lacking, so children that no longer stand on the frame must be removed first,
// as enter does. No action runs here: the whole subtree exists before the caller starts it with
// init_tree.
void Stage::build_frame_children(Clip& clip, std::vector<Clip*>* created) {
    const ClipDef& def = *clip.m_def;
    for (size_t i = 0; i < def.children.size(); ++i) {
        bool wanted = def.children[i].frames.has(clip.m_frame);
        if (wanted && !clip.m_children[i]) {
            const ClipDefPtr& child_def = slot_def(clip, i);
            if (!child_def) continue;  // an empty slot
            clip.m_children[i] = make(child_def, &clip, static_cast<int>(i));
            Clip* c = clip.m_children[i].get();
            // Descendants are not reported, since init_tree reaches them through the topmost new
            // clip.
            build_frame_children(*c, nullptr);
            if (created) created->push_back(c);
        }
    }
}

void Stage::launch() {
    assert(!m_root && "launch runs once per stage");
    m_root = make(m_root_def, nullptr, 0);
    build_frame_children(*m_root, nullptr);
    init_tree(*m_root);
}

void Stage::ensure_init(Clip& clip) {
    if (clip.m_initialized) return;
    // Set before the action runs, so an action that calls play() or current_frame() on its own
    // clip does not start itself over.
    clip.m_initialized = true;
    run_action(clip);
    // A clip that plays on from its creation sounds from then on.
    if (clip.m_alive && clip.m_playing && clip.m_frame >= clip.m_def->sound_frame) sound_on(clip);
}

void Stage::sound_on(Clip& clip) {
    // A clip already sounding is left alone, so one that loops past its sound_frame does not start
    // the sound twice. Before the first action has run nothing sounds; ensure_init catches up
    // afterwards.
    if (clip.m_sounding || clip.m_def->sound.empty() || !clip.m_initialized) return;
    clip.m_sounding = true;
    if (m_sound) m_sound->sound_start(clip.m_def->sound, clip.m_def->sound_loops);
}

void Stage::sound_off(Clip& clip) {
    if (!clip.m_sounding) return;
    clip.m_sounding = false;
    if (m_sound) m_sound->sound_stop(clip.m_def->sound);
}

void Stage::init_tree(Clip& clip) {
    if (!clip.m_alive) return;
    ensure_init(clip);
    // Reads each slot anew on every turn, because a child's action may remove or replace its
    // siblings.
    for (size_t i = 0; i < clip.m_children.size(); ++i)
        if (Clip* c = clip.m_children[i].get()) init_tree(*c);
}

// [SECTION] Stage: moving clips

void Stage::set_playing(Clip& clip, bool playing) {
    // Playing a clip that already plays does not renew its stamp, so it still advances in the
    // current tick.
    if (clip.m_playing == playing) return;
    clip.m_playing = playing;
    const ClipDef& def = *clip.m_def;
    if (playing) {
        clip.m_play_stamp = m_tick;
        // A clip stopped and played again before the next sweep is still listed; the flag keeps it
        // from being listed, and so advanced, twice.
        if (!clip.m_listed && def.frame_count > 1) {
            m_playing.push_back(&clip);
            clip.m_listed = true;
            m_playing_dirty = true;
        }
        if (clip.m_frame >= def.sound_frame) sound_on(clip);
    } else {
        sound_off(clip);
    }
}

void Stage::enter(Clip& clip, int frame, std::optional<bool> playing) {
    int old = clip.m_frame;
    const ClipDef& def = *clip.m_def;
    clip.m_frame = frame;
    if (old != frame) {
        // The playhead has already moved here, so whatever the new children's actions read of this
        // clip shows the new frame.
        if (def.varies_by_frame) touch();
        // A sound bound to a later frame starts when a playing clip reaches it.
        if (frame == def.sound_frame && def.sound_frame > 1 && clip.m_playing && playing.value_or(true))
            sound_on(clip);
    }
    std::vector<Clip*> created;
    if (old != frame && def.partial_children) {
        // Leaving children go before new ones are built. One that stands on both the old and the
        // new frame is kept as it is, not made afresh.
        for (size_t i = 0; i < def.children.size(); ++i)
            if (clip.m_children[i] && !def.children[i].frames.has(frame)) kill(std::move(clip.m_children[i]));
        build_frame_children(clip, &created);
        touch();
    }
    // Settled before any action runs, so the frame's own action has the last word: a stop() in it
    // holds even after go_to_and_play.
    if (playing) set_playing(clip, *playing);
    for (Clip* c : created) init_tree(*c);
    // The new children's actions may have removed this clip.
    if (!clip.m_alive) return;
    // A frame action that moves its own clip: the target's action runs once it returns.
    if (!m_action_stack.empty() && m_action_stack.back() == &clip)
        clip.m_pending_action = true;
    else
        run_action(clip);
}

void Stage::run_action(Clip& clip) {
    // At the limit the action is skipped rather than nested further, and the flag stays set for
    // the rest of the stage's life.
    if (m_action_stack.size() >= max_action_depth) {
        m_overflowed = true;
        assert(!"frame actions nest too deeply: a cycle of moves in the scene");
        return;
    }
    m_action_stack.push_back(&clip);
    do {
        // Cleared before each pass, so a move made by the action itself is seen. If frame 1's
        // action goes to frame 5, enter moves the playhead and children at once, and the next pass
        // looks up and runs frame 5's action. Only the innermost running clip is deferred this
        // way.
        clip.m_pending_action = false;
        if (const Action& a = clip.m_def->action(clip.m_frame)) a(clip);
    } while (clip.m_pending_action && clip.m_alive);
    m_action_stack.pop_back();
}

// Marks the whole subtree dead, stops its sounds and drops the stage's pointers into it, but frees
// nothing. The playing list may still hold these clips, which is why it is marked for a sweep.
void Stage::kill(std::unique_ptr<Clip> clip) {
    struct Mark {
        static void dead(Stage& s, Clip& c) {
            c.m_alive = false;
            if (c.m_listed) s.m_playing_dirty = true;
            s.sound_off(c);
            if (s.m_press_owner == &c) s.m_press_owner = nullptr;
            if (s.m_drag == &c) s.m_drag = nullptr;
            if (s.m_held == &c) s.m_held = nullptr, s.m_hold_handler = nullptr;
            if (s.m_focus == &c) s.m_focus = nullptr;
            // Unlike the playing list, the gliding list is not checked for dead clips, so the clip
            // must leave it here.
            if (c.m_glide_left > 0) std::erase(s.m_gliding, &c);
            for (auto& ch : c.m_children)
                if (ch) dead(s, *ch);
        }
    };
    Mark::dead(*this, *clip);
    m_graveyard.push_back(std::move(clip));
}

// The playing list is filtered before the graveyard is emptied, because the test reads the dead
// clips it removes. Runs only at the start of a tick, when no clip is being advanced.
void Stage::sweep() {
    if (m_playing_dirty) {
        std::erase_if(m_playing, [](Clip* c) {
            bool keep = c->m_alive && c->m_playing;
            // Lets set_playing list the clip again when it is next played.
            if (!keep && c->m_alive) c->m_listed = false;
            return !keep;
        });
        std::sort(m_playing.begin(), m_playing.end(),
                  [](const Clip* a, const Clip* b) { return a->m_order < b->m_order; });
        m_playing_dirty = false;
    }
    m_graveyard.clear();
}

// A playing ancestor that is itself ambient does not count, nor does one with a single frame; any
// other ties the clip to its timeline. Under calm motion the definition alone decides.
bool Stage::ambient_now(const Clip& clip, bool calm) const {
    if (!clip.m_def->ambient) return false;
    if (calm) return true;
    for (const Clip* a = clip.m_parent; a; a = a->m_parent)
        if (a->m_playing && a->m_def->frame_count > 1 && !a->m_def->ambient) return false;
    return true;
}

void Stage::tick() {
    sweep();
    ++m_tick;
    if (!m_gliding.empty()) {
        std::erase_if(m_gliding, [](Clip* c) { return --c->m_glide_left <= 0; });
        touch();
    }
    const bool calm_now = calm(), ambient_moves = rest::ambient_moves(idle_ticks(), calm_now);
    // Clips listed during this tick lie past n and wait. The loop goes by index because an action
    // may add to the list and move its storage.
    const size_t n = m_playing.size();
    for (size_t i = 0; i < n; ++i) {
        Clip* c = m_playing[i];
        if (!c->m_alive || !c->m_playing) {
            m_playing_dirty = true;
            continue;
        }
        // Covers clips that were already listed and got stopped and restarted: one started by an
        // action in tick 8 is stamped 8 and moves in tick 9, while one started by input after tick
        // 7 is stamped 7 and moves in tick 8.
        if (c->m_play_stamp >= m_tick) continue;  // started during this tick
        if (!ambient_moves && ambient_now(*c, calm_now)) continue;
        // Wraps after the last frame: with 12 frames, 12 is followed by 1. Passing no playing
        // state leaves it as it is.
        int next = c->m_frame == c->m_def->frame_count ? 1 : c->m_frame + 1;
        enter(*c, next, std::nullopt);
    }
}

Clip* Stage::find(std::string_view dotted_path) {
    if (!m_root) return nullptr;
    return m_root->find(dotted_path);
}

// [SECTION] Stage: geometry

Transform Stage::transform_of(Clip& clip) {
    Transform t;
    for (Clip* c = &clip; c; c = c->m_parent) {
        art::Pose p = c->m_def->pose_at(c->m_frame);
        float px = c->m_def->pivot_x, py = c->m_def->pivot_y;
        // Scales about the pivot: with pivot 10 and scale 2 the offset gains -10, so x 10 stays at
        // 10 and 12 goes to 14. hit() builds the same map and must be changed along with this one.
        // A glide is left out of both.
        Transform local{p.scale, p.scale, c->m_x + p.dx + px - px * p.scale,
                        c->m_y + p.dy + py - py * p.scale};
        t = t.then(local);
    }
    return t;
}

art::Rect Stage::own_area(Clip& clip) {
    if (clip.m_def->area) return *clip.m_def->area;
    art::Rect r;
    for (const art::PackedLook* l : clip.m_def->looks_at(clip.m_frame)) r = r.united(l->bounds());
    return r;
}

// The clip's own visibility is not asked, but a hidden child is left out with everything below it.
art::Rect Stage::bounds(Clip& clip) {
    art::Rect r = transform_of(clip).apply(own_area(clip));
    for (auto& c : clip.m_children)
        if (c && c->m_visible) r = r.united(bounds(*c));
    return r;
}

// [SECTION] Stage: pointer

Clip* Stage::hit(Clip& clip, const Transform& parent_to_design, float x, float y) {
    if (!clip.m_visible) return nullptr;
    art::Pose p = clip.m_def->pose_at(clip.m_frame);
    float px = clip.m_def->pivot_x, py = clip.m_def->pivot_y;
    Transform local{p.scale, p.scale, clip.m_x + p.dx + px - px * p.scale,
                    clip.m_y + p.dy + py - py * p.scale};
    Transform t = local.then(parent_to_design);
    // Later slots are tried first, and children before the clip's own area, so the deepest hit in
    // the last slot wins.
    for (size_t i = clip.m_children.size(); i-- > 0;)
        if (Clip* c = clip.m_children[i].get())
            if (Clip* h = hit(*c, t, x, y)) return h;
    // Tested after the children: a transparent clip lets the pointer through its own area while
    // its children can still be hit.
    if (clip.m_def->pointer_transparent) return nullptr;
    art::Rect area = t.apply(own_area(clip));
    return area.contains(x, y) ? &clip : nullptr;
}

Clip* Stage::hit_test(float x, float y) {
    if (!m_root) return nullptr;
    return hit(*m_root, Transform{}, x, y);
}

Clip* Stage::owner(Clip* target, PointerEvent event) {
    for (Clip* c = target; c; c = c->m_parent)
        if (c->armed(event)) return c;
    return nullptr;
}

// Only the nearest armed clip gets the event; armed ancestors above it hear nothing.
void Stage::bubble(Clip* target, PointerEvent event) {
    if (Clip* c = owner(target, event)) {
        Handler h = c->m_handlers[static_cast<int>(event)];  // the handler may outlive its clip
        h(*c);
    }
}

void Stage::pointer_down(float x, float y) {
    note_input();
    m_pointer_x = x, m_pointer_y = y;
    m_press_taken = false;
    if (m_held && m_hold_handler) {
        HoldHandler h = m_hold_handler;  // it may let go, and so destroy itself
        // When the hold turns the press down, it goes on as an ordinary one.
        if (h(x, y)) {
            m_press_taken = true;
            return;
        }
    }
    Clip* target = hit_test(x, y);
    // Recorded before the Press handler runs, so that kill() can clear it if that handler removes
    // the control.
    m_press_owner = owner(target, PointerEvent::Tap);
    if (m_press_owner) touch();
    bubble(target, PointerEvent::Press);
}

void Stage::pointer_move(float x, float y) {
    note_input();
    m_pointer_x = x, m_pointer_y = y;
    if (!m_drag) return;
    Transform to_parent = m_drag->m_parent ? transform_of(*m_drag->m_parent).inverse() : Transform{};
    // Works in the parent's space, where positions are kept. Under a parent scaled by 2 at the
    // origin, a pointer at 100 is 50 there; a piece at 40 then has offset 10, and moving to 120
    // puts it at 50.
    m_drag->set_position(to_parent.apply_x(x) - m_drag_dx, to_parent.apply_y(y) - m_drag_dy);
}

void Stage::pointer_up(float x, float y) {
    // Brings a dragged piece to its final place first, so a Release handler sees where it was
    // dropped.
    pointer_move(x, y);
    if (m_press_taken) {
        m_press_taken = false;
        return;
    }
    Clip* pressed = m_press_owner;
    m_press_owner = nullptr;
    if (pressed) touch();
    // A dragged piece gets the release itself, whatever lies over it. The drag is still set while
    // its handler runs.
    Clip* target = m_drag ? m_drag : hit_test(x, y);
    bubble(target, PointerEvent::Release);
    // The Release handler may have changed the scene, so the point is tested again: a tap counts
    // only if the pressed control still lives and would still take it. Reading m_alive works even
    // after a kill, as the clip waits in the graveyard.
    if (pressed && pressed->m_alive && owner(hit_test(x, y), PointerEvent::Tap) == pressed)
        bubble(pressed, PointerEvent::Tap);
}

void Stage::pointer_cancel() {
    m_press_taken = false;
    if (m_press_owner) touch();
    m_press_owner = nullptr;
    if (Clip* piece = m_drag) {
        // Home is (0, 0) until record_home has been called.
        piece->set_position(piece->home_x(), piece->home_y());
        stop_drag();
    }
}

void Stage::start_drag(Clip& piece) {
    m_drag = &piece;
    Transform to_parent = piece.m_parent ? transform_of(*piece.m_parent).inverse() : Transform{};
    // Uses the last pointer position the stage noted, which pointer_down stores before it calls a
    // Press handler.
    m_drag_dx = to_parent.apply_x(m_pointer_x) - piece.m_x;
    m_drag_dy = to_parent.apply_y(m_pointer_y) - piece.m_y;
}

void Stage::stop_drag() {
    if (m_drag) touch();
    m_drag = nullptr;
}

void Stage::hold(Clip& piece, HoldHandler on_press) {
    m_held = &piece;
    m_hold_handler = std::move(on_press);
    touch();
}

void Stage::let_go() {
    if (m_held) touch();
    m_held = nullptr;
    m_hold_handler = nullptr;
}

std::pair<float, float> Clip::slot_position() const {
    if (!m_parent) return {0, 0};
    const ChildSlot& slot = m_parent->m_def->children[static_cast<size_t>(m_slot)];
    return {slot.x, slot.y};
}

void Clip::glide_from(float dx, float dy, int ticks) {
    if (ticks <= 0 || (dx == 0 && dy == 0)) return;
    // A clip already gliding is in the list; adding it twice would count its ticks down twice as
    // fast. A new glide replaces the offset and length of the old one.
    if (m_glide_left <= 0) m_stage.m_gliding.push_back(this);
    m_glide_dx = dx, m_glide_dy = dy;
    m_glide_left = m_glide_ticks = ticks;
    m_stage.touch();
}

}  // namespace rq
