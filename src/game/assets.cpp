/*
 * Looks sounds up by name in one table and answers with their bytes, length and volume group, and
 * with the gain the player's options give that group. A language's own version sits in the same
 * table under its code, as "es/" and the name. spoken_name turns a plain name into the one for the
 * current language, or leaves it plain when the table has no such version.
 */
#include "game/assets.h"

#include <algorithm>

#include "content/content.h"
#include "game/a11y.h"

namespace rq::assets {

namespace {

const detail::SoundEntry* find(std::string_view name) {
    for (const auto& entry : detail::sound_table())
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

std::span<const unsigned char> sound(std::string_view name) {
    const auto* entry = find(name);
    // An unknown name gives an empty span, not an error.
    return entry ? std::span<const unsigned char>(entry->data, entry->size)
                 : std::span<const unsigned char>();
}

int sound_ticks(std::string_view name) {
    const auto* entry = find(name);
    int ticks = entry ? entry->ticks : 0;
    // Takes the longest version over all languages, so the length doesn't change with the language
    // in use: 30 ticks plain and 45 in Spanish gives 45 for both.
    for (const content::Language& l : content::languages())
        if (const auto* own = find(std::string(l.code) + "/" + std::string(name)))
            ticks = std::max(ticks, own->ticks);
    return ticks;
}

std::string spoken_name(std::string_view name) {
    std::string own = std::string(content::language().code) + "/" + std::string(name);
    return find(own) ? own : std::string(name);
}

std::vector<std::string_view> sound_names() {
    std::vector<std::string_view> names;
    for (const auto& entry : detail::sound_table()) names.push_back(entry.name);
    return names;
}

SoundGroup sound_group(std::string_view name) {
    // Without a slash find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    name = name.substr(name.find('/') + 1);  // a language's version is in the group of its name
    if (name == "music" || name == "music-low") return SoundGroup::Music;
    // The synthesiser's sounds besides the music; every other sound is spoken from content/voice.
    for (std::string_view effect : {"click", "correct", "wrong", "congratulations"})
        if (name == effect) return SoundGroup::Effects;
    return find(name) ? SoundGroup::Voice : SoundGroup::Effects;
}

float group_gain(const A11y& options, SoundGroup group) {
    const int volume = group == SoundGroup::Music     ? options.music_volume
                       : group == SoundGroup::Effects ? options.effects_volume
                                                      : options.voice_volume;
    // The clamp keeps the gain within 0 to 1; a volume of 40 gives 0.4.
    return static_cast<float>(std::clamp(volume, 0, 100)) / 100;
}

}  // namespace rq::assets
