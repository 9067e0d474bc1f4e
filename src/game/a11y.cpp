/*
 * Turns the access options into short strings in one store record and back, and keeps a short
 * queue of announcements. Loading reads each property by itself, so one bad value costs only its
 * own option. Saving loads first and compares, which makes the load defaults part of what gets
 * written.
 */
#include "game/a11y.h"

#include <charconv>
#include <optional>
#include <type_traits>

#include "game/services.h"

namespace rq {

namespace {

// Three characters at most keep the number far from overflow, and the parse must use up the whole
// string, so "50%" gives nothing. "-5" does parse; the callers reject it by range.
std::optional<int> whole(const std::optional<std::string>& s) {
    if (!s || s->empty() || s->size() > 3) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    if (ec != std::errc{} || end != s->data() + s->size()) return std::nullopt;
    return v;
}

// Exactly "1" means on; an absent property, "0" or "true" all read as off.
bool flag(Store& store, const char* property) {
    return store.read(a11y_record, property) == std::optional<std::string>("1");
}

// A number out of range is not clamped: "150" parses but reads as 100, and so would "-5".
int volume(Store& store, const char* property) {
    std::optional<int> v = whole(store.read(a11y_record, property));
    return v && *v >= 0 && *v <= 100 ? *v : 100;
}

int scale(Store& store) {
    // Zero is an allowed scale, so the test is whether a number was read, not whether it is
    // nonzero. "3" parses but is not in the list and gives 1.
    std::optional<int> v = whole(store.read(a11y_record, "timerScale"));
    if (v)
        for (int s : timer_scales)
            if (*v == s) return s;
    return 1;
}

}  // namespace

A11y load_a11y(Store& store) {
    A11y o;
    o.tap_to_place = flag(store, "tapToPlace");
    o.keyboard = flag(store, "keyboard");
    o.reduced_motion = flag(store, "reducedMotion");
    o.timer_scale = scale(store);
    o.music_volume = volume(store, "musicVolume");
    o.effects_volume = volume(store, "effectsVolume");
    o.voice_volume = volume(store, "voiceVolume");
    return o;
}

void save_a11y(Store& store, const A11y& o) {
    // Only what changed is written: an option never touched stays absent, at its default.
    const A11y was = load_a11y(store);
    // A bad stored value compares as its default: with "abc" stored as a volume, saving 100 writes
    // nothing and "abc" stays.
    auto put = [&store](const char* property, auto now, auto before) {
        if (now == before) return;
        if constexpr (std::is_same_v<decltype(now), bool>)
            store.write(a11y_record, property, now ? "1" : "0");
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
}

void announce(Services& services, std::string text) {
    constexpr size_t kept = 8;  // nobody listens in the driver and the desktop program
    auto& q = services.announcements;
    // The oldest goes first, so a ninth announcement leaves the latest eight in order.
    if (q.size() >= kept) q.erase(q.begin());
    q.push_back(std::move(text));
}

}  // namespace rq
