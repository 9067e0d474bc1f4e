// A small builder for clip definitions, so that a scene reads like a description of its frames:
//
//   ClipDefPtr back = ClipBuilder("backbut4").look(back_look).area({0, 0, 72, 72}).build();
//   ClipDefPtr quiz = ClipBuilder("quiz", 11)
//       .child("backbut4", back, 24, 84, FrameSet(1, 10))  // on the question frames only
//       .on(1, [](Clip& q) { q.stop(); })
//       .build();
#pragma once

#include <string>

#include "runtime/stage.h"

namespace rq {

class ClipBuilder {
public:
    explicit ClipBuilder(std::string kind, int frames = 1);

    ClipBuilder& frames(int count);
    ClipBuilder& on(int frame, Action action);               // the frame's action
    ClipBuilder& on(const FrameSet& frames, Action action);  // the same action on several frames
    ClipBuilder& then(int frame, Action action);             // run after the frame's action so far
    ClipBuilder& rests();  // frame 1 action: stop (a clip that rests at frame 1)
    ClipBuilder& label(int frame, std::string name);
    ClipBuilder& child(std::string name, ClipDefPtr def, float x = 0, float y = 0,
                       FrameSet frames = FrameSet::all());
    // A child place whose definition is given at run time (Clip::give_child); empty until then.
    ClipBuilder& slot(std::string name, float x = 0, float y = 0, FrameSet frames = FrameSet::all());
    ClipBuilder& look(art::Look look);  // on every frame
    ClipBuilder& look(int from, int to, art::Look look);
    ClipBuilder& look(int from, int to, art::LookPtr look);
    ClipBuilder& pose(int frame, art::Pose pose);
    // The poses of frames from..to are motion (a slide, a shake, a pop): with reduced motion the
    // node is drawn as it stands on frame to + 1 (unmoved past the last frame), fading in over the
    // span's first few frames instead (or at once, when it does not fade).
    ClipBuilder& motion(int from, int to, bool fades = true);
    ClipBuilder& pivot(float x, float y);
    ClipBuilder& area(art::Rect area);
    ClipBuilder& hidden();       // starts hidden
    ClipBuilder& transparent();  // never the target of a pointer event
    ClipBuilder& modal();        // covers what lies beneath it on purpose; taps on it reach nothing below
    ClipBuilder& sound(std::string name, int from_frame = 1, bool loops = false);
    ClipBuilder& spoken(std::string name);                       // a control's name for screen readers
    ClipBuilder& spoken(int frame, std::string text);            // what the frame shows, for screen readers
    ClipBuilder& says(std::function<std::string(Clip&)> words);  // ClipDef::says
    ClipBuilder& heading();                                      // reads as the screen's heading
    ClipBuilder& status();                                       // reads as a short status
    ClipBuilder& columns(float top, std::vector<float> starts);  // ClipDef::columns
    ClipBuilder& quiet_while(std::function<bool(Clip&)> holds);  // ClipDef::quiet_while

    int frame_count() const { return m_def->frame_count; }
    ClipDefPtr build();

private:
    ClipDef& def();  // the definition being made, copied first when build() has handed it out

    std::shared_ptr<ClipDef> m_def;
};

}  // namespace rq
