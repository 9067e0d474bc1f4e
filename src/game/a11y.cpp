/*
 * Turns the stored texts of the access options into an A11y and back, and answers two questions
 * about a running stage from its live options. Loading checks each value on its own, so one bad
 * text costs only its own option and the caller's default fills the gap. Saving compares two sets
 * of options and writes just the differences, in the text forms that loading parses. The short
 * queue of announcements at the end has no tie to the store.
 */
#include "game/a11y.h"

#include <charconv>
#include <optional>
#include <type_traits>

#include "content/content.h"
#include "game/services.h"

namespace rq {

namespace {

std::optional<int> whole(const std::optional<std::string>& s) {
    // Three characters are enough for the largest value in use, 100; longer text is refused before
    // parsing, so the number can't overflow.
    if (!s || s->empty() || s->size() > 3) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    // The parse must reach the end: "4x" stops after the 4 and is refused. "-5" does parse, so
    // callers check the range themselves.
    if (ec != std::errc{} || end != s->data() + s->size()) return std::nullopt;
    return v;
}

bool flag(Store& store, const char* property, bool otherwise) {
    const std::optional<std::string> v = store.read(a11y_record, property);
    // Only the exact texts "1" and "0" count; "true" or a missing value gives the default.
    return v == "1" ? true : v == "0" ? false : otherwise;
}

int volume(Store& store, const char* property, int otherwise) {
    std::optional<int> v = whole(store.read(a11y_record, property));
    return v && *v >= 0 && *v <= 100 ? *v : otherwise;
}

int scale(Store& store, int otherwise) {
    std::optional<int> v = whole(store.read(a11y_record, "timerScale"));
    // A stored 0 is a real choice, so this tests for presence, not for a nonzero number. A stored
    // 3 matches no allowed scale and gives the default.
    if (v)
        for (int s : timer_scales)
            if (*v == s) return s;
    return otherwise;
}

// A stored language counts only when the game has its pack: a value from another version, or
// damaged, leaves the default and stays stored as it was.
std::string language(Store& store, const std::string& otherwise) {
    const std::optional<std::string> v = store.read(a11y_record, "language");
    if (v)
        for (const content::Language& l : content::languages())
            if (l.code == *v) return *v;
    return otherwise;
}

}  // namespace

A11y load_a11y(Store& store, const A11y& d) {
    A11y o;
    o.tap_to_place = flag(store, "tapToPlace", d.tap_to_place);
    o.keyboard = flag(store, "keyboard", d.keyboard);
    o.reduced_motion = flag(store, "reducedMotion", d.reduced_motion);
    o.timer_scale = scale(store, d.timer_scale);
    o.music_volume = volume(store, "musicVolume", d.music_volume);
    o.effects_volume = volume(store, "effectsVolume", d.effects_volume);
    o.voice_volume = volume(store, "voiceVolume", d.voice_volume);
    o.stretch = flag(store, "stretch", d.stretch);
    o.language = language(store, d.language);
    return o;
}

bool reduced_motion(const Stage& stage) {
    return stage.has_services() && stage.services().a11y.reduced_motion;
}

StageFit stage_fit(const Stage& stage) {
    return stage.has_services() && stage.services().a11y.stretch ? StageFit::Stretch : StageFit::Uniform;
}

void save_a11y(Store& store, const A11y& was, const A11y& o) {
    // Only what the player changed is written: an option never touched stays absent, so one that
    // started from the device's setting goes on following it.
    auto put = [&store](const char* property, auto now, auto before) {
        // The comparison is with the earlier options, not the defaults: going from 40 back to 100
        // writes "100".
        if (now == before) return;
        // The branch is picked at compile time by the option's type, because to_string has no
        // overload for a string.
        if constexpr (std::is_same_v<decltype(now), bool>)
            store.write(a11y_record, property, now ? "1" : "0");
        else if constexpr (std::is_same_v<decltype(now), std::string>)
            store.write(a11y_record, property, now);
        else
            store.write(a11y_record, property, std::to_string(now));
    };
    put("tapToPlace", o.tap_to_place, was.tap_to_place);
    put("keyboard", o.keyboard, was.keyboard);
    put("reducedMotion", o.reduced_motion, was.reduced_motion);
    put("timerScale", o.timer_scale, was.timer_scale);
    put("musicVolume", o.music_volume, was.music_volume);
    put("effectsVolume", o.effects_volume, was.effects_volume);
    put("voiceVolume", o.voice_volume, was.voice_volume);
    put("stretch", o.stretch, was.stretch);
    put("language", o.language, was.language);
}

void announce(Services& services, std::string text) {
    constexpr size_t kept = 8;  // nobody listens in the driver and the desktop program
    auto& q = services.announcements;
    // Drops the oldest when eight are waiting, so the ninth text pushes out the first.
    if (q.size() >= kept) q.erase(q.begin());
    q.push_back(std::move(text));
}

}  // namespace rq
