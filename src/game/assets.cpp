#include "game/assets.h"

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
    return entry ? std::span<const unsigned char>(entry->data, entry->size)
                 : std::span<const unsigned char>();
}

int sound_ticks(std::string_view name) {
    const auto* entry = find(name);
    return entry ? entry->ticks : 0;
}

std::vector<std::string_view> sound_names() {
    std::vector<std::string_view> names;
    for (const auto& entry : detail::sound_table()) names.push_back(entry.name);
    return names;
}

}  // namespace rq::assets
