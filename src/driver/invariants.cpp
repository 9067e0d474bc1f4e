/*
 * Compares what the stage shows with what the store holds and returns the first broken rule found,
 * or nothing. A violation carries its kind, the place, a readable message and, where one applies,
 * an expectation line stating the right state. Because the first failure ends the check, later
 * rules are not looked at in that call. The best star values seen are remembered between calls, so
 * one object should follow one store through a run.
 */
#include "driver/invariants.h"

#include <algorithm>

#include "game/paths.h"
#include "progress/lives.h"
#include "progress/star_record.h"

namespace rq {

namespace {

std::string shown(const std::optional<std::string>& v) {
    return v ? *v : "nothing";
}

// A units digit shows its digit on every frame but the last, the carry, which sends it back to
// frame 1 as it is entered; it rests where it was stepped.
std::optional<Violation> counter_digit(Stage& stage, const char* path) {
    // A digit that is not on the stage is no violation; there is simply nothing to compare.
    Clip* digit = stage.find(path);
    if (!digit) return std::nullopt;
    const int f = digit->frame_now();
    const std::string at = "expect " + std::string(path);
    // The carry test comes first, so a digit still playing on its last frame is reported for the
    // carry. With 11 frames, 11 is reported and 10 may rest.
    if (f >= digit->total_frames())
        return Violation{
            "counter", path,
            std::string(path) + " rests on its carry frame " + std::to_string(f) + ", which shows no digit",
            at + " frame 1"};
    if (digit->playing_now())
        return Violation{"counter", path, std::string(path) + " plays on from frame " + std::to_string(f),
                         at + " stopped"};
    return std::nullopt;
}

// Frame 1 stands for nothing stored yet, so "life1" is written; frame f from 2 on keeps the value
// ending in f - 1.
std::optional<Violation> lives_meter(Stage& stage, const std::optional<std::string>& got) {
    Clip* meter = stage.find(paths::lives_meter);
    if (!meter) return std::nullopt;
    const int f = meter->frame_now();
    // Frames 1 and 2 both want "life1", and frame 4 wants "life3". An absent value never equals a
    // string, so an empty store is a violation on every frame.
    const std::string want = "life" + std::to_string(std::max(1, f - 1));
    if (got == want) return std::nullopt;
    return Violation{
        "lives", paths::lives_meter,
        "the lives meter is on frame " + std::to_string(f) + " but the store holds " + shown(got),
        std::string("expect store ") + lives::record + " " + lives::property + " " + want};
}

// Visibility is not tested, so hidden star displays must agree with the store as well.
void star_record_clips(Clip& c, std::vector<std::pair<Clip*, const StarRecord*>>& out) {
    if (const StarRecord* s = star_record_shown_by(c)) out.push_back({&c, s});
    for (const auto& child : c.slots())
        if (child) star_record_clips(*child, out);
}

std::string expect_stored(const StarRecord& s, const std::string& value) {
    return "expect store " + s.record + " " + s.property + " " + value;
}

}  // namespace

std::optional<Violation> Invariants::check(Stage& stage, Store& store,
                                           const std::vector<ControlReach>* controls) {
    if (stage.action_overflowed())
        return Violation{"actions", "", "frame actions nested past the guard: a cycle of moves", ""};
    for (const char* digit : {paths::correct_units, paths::wrong_units})
        if (auto v = counter_digit(stage, digit)) return v;
    if (auto v = lives_meter(stage, store.read(lives::record, lives::property))) return v;

    // Each record read once: a real store takes a lock for every read.
    std::map<std::string, std::optional<std::string>> stored;
    // Keyed by record name alone, as m_best is, so two star records must not share a name.
    for (const StarRecord* s : star_records()) stored[s->record] = store.read(s->record, s->property);

    for (const StarRecord* s : star_records()) {
        const auto& got = stored[s->record];
        auto it = std::find(s->values.begin(), s->values.end(), got.value_or(""));
        // Turns the stored value into its place counted from 1, or 0 when it is not among the
        // values: the second value gives 2.
        const int frame = it == s->values.end() ? 0 : static_cast<int>(it - s->values.begin()) + 1;
        int& best = m_best[s->record];
        // A record not met before has a best of 0 and cannot fail. If the best was 3 and the store
        // now gives 2, the third value is the one expected. Returning here leaves the best
        // untouched, so the next check reports the fall again.
        if (frame < best)
            return Violation{
                "star-lower", s->record,
                s->record + " fell from " + s->values[static_cast<size_t>(best - 1)] + " to " + shown(got),
                expect_stored(*s, s->values[static_cast<size_t>(best - 1)])};
        best = frame;
    }
    std::vector<std::pair<Clip*, const StarRecord*>> shown_records;
    star_record_clips(stage.root(), shown_records);
    for (const auto& [clip, s] : shown_records) {
        const int f = clip->frame_now();
        // Frames count from 1 and values from 0, so frame 3 must show values[2]; a display needs
        // its frames in the same order as the record's values.
        const std::string& want = s->values[static_cast<size_t>(f - 1)];
        const auto& got = stored[s->record];
        if (got != want)
            return Violation{"star", s->record,
                             clip->path() + " is on frame " + std::to_string(f) + " but the store holds " +
                                 shown(got) + " for " + s->record,
                             expect_stored(*s, want)};
    }
    // Callers that pass null skip the reach check and still get all the others.
    if (controls) {
        // A piece in the player's hand goes wherever the pointer goes.
        std::vector<ControlReach> at_rest;
        for (const ControlReach& c : *controls)
            if (!stage.dragged() || c.path != stage.dragged()->path()) at_rest.push_back(c);
        std::string covered = covered_without_capture(at_rest);
        if (!covered.empty()) {
            // From "a covered by b; c covered by d" this takes "a" as the place, while the message
            // keeps the whole list.
            const std::string first = covered.substr(0, covered.find(" covered by "));
            return Violation{"uncovered", first, covered, "expect uncovered"};
        }
    }
    return std::nullopt;
}

}  // namespace rq
