// The stage: a tree of timeline clips driven by a fixed-rate frame clock and the pointer.
//
// A ClipDef is the immutable definition of a clip (frames, labels, frame actions, children
// standing on frame sets, art). A Clip is one live instance of it (playhead, playing, visible,
// position, armed handlers). A child that comes into being is a fresh instance of its def.
//
// Rules (docs/clip-runtime.md has the full list):
// - frames count from 1; a playing clip advances one frame per tick in pre-order and wraps;
//   a clip started during a tick first advances on the next one;
// - entering a frame replaces the children that do not stand on it, runs the new children's
//   frame 1 actions, then the frame's own action;
// - a frame action that moves its own clip defers the target frame's action until it returns;
//   every other move runs the target action at once;
// - at launch a clip's frame 1 action runs before anything else acts on it or reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/art.h"
#include "runtime/units.h"

namespace rq {

class Clip;
class Stage;
struct Services;
struct ClipDef;
using ClipDefPtr = std::shared_ptr<const ClipDef>;
using Action = std::function<void(Clip&)>;

// A set of frames of a parent, as inclusive ranges. Empty means every frame.
class FrameSet {
public:
    FrameSet() = default;
    FrameSet(int only) : m_ranges{{only, only}} {}
    FrameSet(int from, int to) : m_ranges{{from, to}} {}
    static FrameSet all() { return {}; }
    static FrameSet of(std::initializer_list<int> frames);
    FrameSet& plus(int from, int to);

    bool every() const { return m_ranges.empty(); }
    bool has(int frame) const;

private:
    std::vector<std::pair<int, int>> m_ranges;
};

struct ChildSlot {
    std::string name;  // instance name; may be empty
    ClipDefPtr def;    // null for a slot that Clip::give_child gives its definition at run time
    FrameSet frames;
    float x = 0, y = 0;
};

struct LookSpan {
    int from, to;
    art::LookPtr look;
};

struct ClipDef {
    std::string kind;  // a readable name for traces and errors
    int frame_count = 1;
    // The frames' actions by frame, ascending; a frame without one is left out (most frames of a
    // long timeline have none).
    std::vector<std::pair<int, Action>> actions;
    std::vector<std::pair<std::string, int>> labels;
    std::vector<ChildSlot> children;
    std::vector<LookSpan> looks;  // later spans draw over earlier ones
    // The frames' poses by frame, ascending; a frame left out stands unposed (most frames of the
    // intros do).
    std::vector<std::pair<int, art::Pose>> poses;
    float pivot_x = 0, pivot_y = 0;  // centre of the pose's scale and rotation
    std::optional<art::Rect> area;   // on-screen area in own space; else the look's bounds
    bool pointer_transparent = false;
    bool modal = false;  // stands over what lies beneath it on purpose (an intro, a lock), taking its taps
    bool starts_visible = true;
    std::string spoken;  // a control's name for screen readers ("Back", "Answer: Zinc"); may be empty
    std::vector<std::string> spoken_frames;  // what a frame shows that a screen reader should say
    // Words worked out from the scene as it is now (a count, a volume), in place of the above.
    std::function<std::string(Clip&)> says;
    // How a node that is no control reads when it has words: as text (a question, a step's
    // instruction), as the screen's heading, or as a short status read where it stands (lives,
    // counts, stars).
    enum class Reads { Text, Heading, Status };
    Reads reads = Reads::Text;
    // Reads down each column: below `columns_top` (design units), what stands right of each of
    // `columns` (design x) reads after what stands left of it. Empty: by rows.
    std::vector<float> columns;
    float columns_top = 0;
    std::string sound;  // a sound that plays while the clip plays from sound_frame
    int sound_frame = 1;
    bool sound_loops = false;
    // Frame spans whose poses move the node (a slide, a shake, a pop), as inclusive ranges: with
    // reduced motion they are drawn where the motion settles, fading in instead.
    struct Motion {
        int from, to;
        bool fades;  // fading in where it settles; else drawn there at once (a tint is news enough)
    };
    std::vector<Motion> motion;
    // While it holds, entering this clip's frames changes nothing seen or heard (a muter whose
    // track is already silent): a front end may sleep through them. Empty for most clips.
    std::function<bool(Clip&)> quiet_while;

    // Derived at build time.
    bool partial_children = false;  // some child stands on only some frames
    bool varies_by_frame = false;   // looks or poses differ between frames
    // Decoration that loops by itself: its frames differ, and it has no frame action, no sound and
    // no child that comes or goes. It rests when nobody plays (runtime/rest.h).
    bool ambient = false;

    const Action& action(int frame) const;          // empty for none
    Action& action_slot(int frame);                 // the frame's action to set, empty until it is
    const std::string& spoken_at(int frame) const;  // empty for none
    // A control's name on a frame: the frame's own words ("Music: off"), else its name.
    const std::string& spoken_name(int frame) const {
        const std::string& own = spoken_at(frame);
        return own.empty() ? spoken : own;
    }
    int label_frame(std::string_view label) const;  // 0 when unknown
    std::string_view label_at_or_before(int frame) const;
    std::vector<const art::PackedLook*> looks_at(int frame) const;
    art::Pose pose_at(int frame) const;
    // pose_at, with the motion spans calmed.
    art::Pose calm_pose_at(int frame) const;
    void finish();  // compute the derived fields
};

// What a screen reader says of a node now: ClipDef::says when it has one, else its frame's words
// or its name.
std::string spoken_now(Clip& clip);

enum class PointerEvent { Tap, Press, Release };
using Handler = std::function<void(Clip&)>;

class Clip {
public:
    Clip(Stage& stage, ClipDefPtr def, Clip* parent, int slot);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip();

    const std::string& name() const;
    const ClipDef& def() const { return *m_def; }
    Stage& stage() const { return m_stage; }
    Clip* parent() const { return m_parent; }
    bool alive() const { return m_alive; }
    std::string path() const;

    // Timeline. Each call first runs the clip's frame 1 action if it has not run yet.
    int current_frame();
    int total_frames() const { return m_def->frame_count; }
    std::string_view current_label();
    bool playing();
    void play();
    void stop();
    void go_to_and_stop(int frame);
    void go_to_and_play(int frame);
    void go_to_and_stop(std::string_view label);
    void go_to_and_play(std::string_view label);
    void next_frame();
    void prev_frame();

    // Visibility.
    bool visible();
    void show();
    void hide();
    bool on_screen();  // it and its ancestors visible, and it exists on its parent's frame

    // Geometry: origin in the parent's space.
    float x() const { return m_x; }
    float y() const { return m_y; }
    void set_position(float x, float y);

    // Children.
    Clip* child(std::string_view name);
    Clip* find(std::string_view dotted_path);  // relative to this clip
    // Gives the named child a definition made at run time: a slot its definition leaves empty
    // (content that arrives while the game runs), or a child another definition for this run (a
    // countdown whose length an option sets). The child comes into being afresh from it where it
    // stands now, and on every later entry into its frames. Giving the definition it has changes
    // nothing. Returns the child, or null when there is no such child or it does not stand here now.
    Clip* give_child(std::string_view name, ClipDefPtr def);
    const std::vector<std::unique_ptr<Clip>>& slots() const { return m_children; }

    // Drag-and-drop. A piece records its start position when its step is entered; a drop that
    // misses puts it back there. A placed piece ignores the pointer until its step is entered
    // again. The slot position is where its parent's definition puts it.
    void record_home() { m_home_x = m_x, m_home_y = m_y; }
    float home_x() const { return m_home_x; }
    float home_y() const { return m_home_y; }
    bool placed() const { return m_placed; }
    void set_placed(bool placed) { m_placed = placed; }
    std::pair<float, float> slot_position() const;
    // A place pieces are dropped on: a tap there places a held piece (tap to place), and keyboard
    // focus visits it while a piece is held.
    bool drop_target() const { return m_drop_target; }
    void set_drop_target(bool target) { m_drop_target = target; }

    // Drawing only: an offset from the node's position that eases to nothing over `ticks` ticks
    // (a piece gliding home). Hit tests, bounds and the driver never see it.
    void glide_from(float dx, float dy, int ticks);
    float glide_dx() const { return m_glide_dx * glide_share(); }
    float glide_dy() const { return m_glide_dy * glide_share(); }
    // How much of the glide is still to go: 1 as it starts, easing to 0 at home.
    float glide_share() const {
        if (m_glide_left <= 0) return 0;
        const float t = static_cast<float>(m_glide_left) / static_cast<float>(m_glide_ticks);
        return t * t;  // eases in to home
    }

    // Controls: arming attaches a handler; arming again changes nothing.
    void arm(PointerEvent event, Handler handler);
    void arm_tap(Handler h) { arm(PointerEvent::Tap, std::move(h)); }
    void arm_press(Handler h) { arm(PointerEvent::Press, std::move(h)); }
    void arm_release(Handler h) { arm(PointerEvent::Release, std::move(h)); }
    bool armed(PointerEvent event) const;

    // State peeked by renderers and the driver without running any action.
    int frame_now() const { return m_frame; }
    bool playing_now() const { return m_playing; }
    bool visible_now() const { return m_visible; }

private:
    friend class Stage;

    Stage& m_stage;
    ClipDefPtr m_def;
    Clip* m_parent;
    int m_slot;
    std::vector<std::uint16_t> m_order;             // slot indices from the root: the pre-order key
    std::vector<std::unique_ptr<Clip>> m_children;  // one per child slot; null when absent
    std::vector<ClipDefPtr> m_filled;               // definitions given at run time; empty until one is
    int m_frame = 1;
    bool m_playing = true;
    bool m_visible = true;
    bool m_alive = true;
    bool m_initialized = false;
    bool m_pending_action = false;
    bool m_listed = false;           // in the stage's playing list
    bool m_sounding = false;         // its sound was started and not yet stopped
    std::uint64_t m_play_stamp = 0;  // tick during which it last started playing
    float m_x = 0, m_y = 0;
    float m_home_x = 0, m_home_y = 0;
    bool m_placed = false;
    bool m_drop_target = false;
    float m_glide_dx = 0, m_glide_dy = 0;
    int m_glide_left = 0, m_glide_ticks = 0;
    Handler m_handlers[3];
};

// The pose a renderer draws a clip at on its current frame: its definition's, offset by a glide
// home. With reduced motion, a motion frame is drawn calmed (ClipDef::motion) and a glide as a
// fade at home. Hit tests, bounds and the driver never see the difference.
art::Pose drawn_pose(const Clip& clip, bool reduced_motion);

// Affine map without shear: p' = (p * s) + t.
struct Transform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    float apply_x(float x) const { return x * sx + tx; }
    float apply_y(float y) const { return y * sy + ty; }
    art::Rect apply(const art::Rect& r) const;
    Transform then(const Transform& outer) const;  // this first, then outer
    Transform inverse() const;
};

// What the stage tells the audio layer: sounds by name only.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void sound_start(const std::string& name, bool loops) = 0;
    virtual void sound_stop(const std::string& name) = 0;
};

class Stage {
public:
    explicit Stage(ClipDefPtr root_def);
    ~Stage();

    // Builds the tree, runs the root's frame 1 action (start-up), then every other clip's frame 1
    // action in pre-order.
    void launch();
    void tick();
    std::uint64_t tick_count() const { return m_tick; }

    // Resting (runtime/rest.h). Input is a pointer event, a key or a return to the foreground; the
    // pointer's are noted here, the others by the front end's game.
    void note_input() { m_input_tick = m_tick; }
    std::uint64_t idle_ticks() const { return m_tick - m_input_tick; }
    // Calmer motion, asked at each tick: ambient animation then stands still.
    void set_calm(std::function<bool()> calm) { m_calm = std::move(calm); }
    bool calm() const { return m_calm && m_calm(); }
    // Whether the clip is ambient animation now: ambient by its definition and, unless motion is
    // calmer, with no playing timeline above it (an intro's decoration keeps the intro's time).
    bool ambient_now(const Clip& clip) const { return ambient_now(clip, calm()); }
    bool ambient_now(const Clip& clip, bool calm) const;

    Clip& root() { return *m_root; }
    Clip* find(std::string_view dotted_path);

    // Pointer, in design coordinates.
    void pointer_down(float x, float y);
    void pointer_move(float x, float y);
    void pointer_up(float x, float y);
    // The press ends with no release (the browser took the pointer for a pinch of its own): no
    // tap, and a dragged piece is put back home with no drop.
    void pointer_cancel();
    Clip* hit_test(float x, float y);
    // What takes `event` for a hit on `target`: itself or its nearest armed ancestor; null for none.
    static Clip* owner(Clip* target, PointerEvent event);
    Clip* pressed_control() const { return m_press_owner; }
    float pointer_x() const { return m_pointer_x; }
    float pointer_y() const { return m_pointer_y; }

    // Dragging: the piece follows the pointer with the offset it had when the drag started.
    void start_drag(Clip& piece);
    void stop_drag();
    Clip* dragged() const { return m_drag; }

    // Tap to place: a piece held up by a tap, waiting for a tap on a target; drawn lifted as a
    // dragged piece is. While one is held, a press goes first to `on_press` with its design
    // coordinates; when that returns true, the press and its release reach nothing else.
    using HoldHandler = std::function<bool(float x, float y)>;
    void hold(Clip& piece, HoldHandler on_press);
    void let_go();
    Clip* held() const { return m_held; }
    // Keyboard play: the node with the focus ring, or null. A node that goes away loses it.
    void set_focus(Clip* node) {
        if (node != m_focus) touch();
        m_focus = node;
    }
    Clip* focus() const { return m_focus; }

    // The piece drawn lifted above everything: the dragged one, else the held one.
    Clip* lifted() const { return m_drag ? m_drag : m_held; }

    // Geometry in design coordinates.
    Transform transform_of(Clip& clip);  // own space -> design space
    art::Rect own_area(Clip& clip);      // in own space, empty when none
    art::Rect bounds(Clip& clip);        // own area and on-screen descendants, in design space
    bool overlaps(Clip& a, Clip& b) { return bounds(a).overlaps(bounds(b)); }

    // Changes that may alter what is drawn bump the revision.
    std::uint64_t revision() const { return m_revision; }
    void touch() { ++m_revision; }

    // The pieces gliding home, for renderers that draw every frame of it.
    bool gliding() const { return !m_gliding.empty(); }

    void set_sound_sink(SoundSink* sink) { m_sound = sink; }
    void set_services(Services* services) { m_services = services; }
    Services& services() const { return *m_services; }
    bool has_services() const { return m_services != nullptr; }
    int playing_list_size() const { return static_cast<int>(m_playing.size()); }

    // Deep nesting of moves means a cycle of actions in the scene; tests assert on it.
    static constexpr int max_action_depth = 256;
    bool action_overflowed() const { return m_overflowed; }

private:
    friend class Clip;

    std::unique_ptr<Clip> make(const ClipDefPtr& def, Clip* parent, int slot);
    void build_frame_children(Clip& clip, std::vector<Clip*>* created);
    // The children a slot given its definition at run time now has, built and started.
    void bring_in_children(Clip& clip);
    static const ClipDefPtr& slot_def(const Clip& clip, size_t slot);
    void ensure_init(Clip& clip);
    void init_tree(Clip& clip);
    void enter(Clip& clip, int frame, std::optional<bool> playing);
    void run_action(Clip& clip);
    void set_playing(Clip& clip, bool playing);
    void sound_on(Clip& clip);
    void sound_off(Clip& clip);
    void kill(std::unique_ptr<Clip> clip);
    void sweep();
    Clip* hit(Clip& clip, const Transform& parent_to_design, float x, float y);
    void bubble(Clip* target, PointerEvent event);

    std::unique_ptr<Clip> m_root;
    ClipDefPtr m_root_def;
    std::uint64_t m_tick = 0;
    std::uint64_t m_input_tick = 0;
    std::function<bool()> m_calm;
    std::uint64_t m_revision = 1;
    bool m_overflowed = false;
    std::vector<Clip*> m_action_stack;
    std::vector<Clip*> m_playing;  // pre-order once sorted; may hold stopped or dead clips
    bool m_playing_dirty = false;
    std::vector<std::unique_ptr<Clip>> m_graveyard;
    Clip* m_press_owner = nullptr;  // control that would take a tap
    Clip* m_drag = nullptr;
    Clip* m_held = nullptr;
    Clip* m_focus = nullptr;
    HoldHandler m_hold_handler;
    bool m_press_taken = false;  // the hold took the press; its release goes nowhere
    std::vector<Clip*> m_gliding;
    float m_drag_dx = 0, m_drag_dy = 0;
    float m_pointer_x = 0, m_pointer_y = 0;
    SoundSink* m_sound = nullptr;
    Services* m_services = nullptr;
};

}  // namespace rq
