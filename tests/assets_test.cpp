// The sounds embedded at build time: names, formats and lengths in ticks of the frame clock.
#include "game/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "content/content.h"
#include "runtime/units.h"

namespace rq {
namespace {

std::string text(std::span<const unsigned char> bytes, std::size_t from, std::size_t count) {
    return std::string(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

TEST(EmbeddedSounds, EveryGameSoundIsOggVorbisOfItsIntendedLength) {
    struct Case {
        const char* name;
        double min_seconds, max_seconds;
    };
    const Case cases[] = {
        {"click", 0.02, 0.15},         {"correct", 0.5, 0.8},       {"wrong", 0.5, 0.8},
        {"congratulations", 1.5, 2.5}, {"music", 30, 120},          {"music-low", 30, 120},
        {"voice-choose", 0.6, 4},      {"voice-truefalse", 0.4, 4}, {"voice-write", 0.6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = assets::sound(c.name);
        ASSERT_GT(bytes.size(), 64u);
        EXPECT_EQ(text(bytes, 0, 4), "OggS");
        EXPECT_EQ(text(bytes, 28, 7), "\x01vorbis");
        int ticks = assets::sound_ticks(c.name);
        EXPECT_GE(ticks, std::ceil(c.min_seconds * ticks_per_second));
        EXPECT_LE(ticks, std::ceil(c.max_seconds * ticks_per_second));
    }
    EXPECT_GE(assets::sound_ticks("music"), 720);  // at least thirty seconds before it repeats
}

TEST(EmbeddedSounds, TheLoweredTrackIsTheSameMusic) {
    auto music = assets::sound("music");
    auto low = assets::sound("music-low");
    EXPECT_EQ(low.data(), music.data());
    EXPECT_EQ(low.size(), music.size());
    EXPECT_EQ(assets::sound_ticks("music-low"), assets::sound_ticks("music"));
}

TEST(EmbeddedSounds, UnknownNamesHaveNoSound) {
    for (const char* name : {"", "Music", "music ", "voice-", "nosuch"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(assets::sound(name).empty());
        EXPECT_EQ(assets::sound_ticks(name), 0);
    }
}

// Adding content/en/voice/<name>.txt is all it takes to get the spoken sound <name>.
TEST(EmbeddedSounds, EveryVoiceTextIsSpoken) {
    const auto folder = std::filesystem::path(RQ_SOURCE_DIR) / "content/en/voice";
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        ++texts;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        EXPECT_FALSE(assets::sound(name).empty());
        EXPECT_GT(assets::sound_ticks(name), 0);
    }
    EXPECT_GE(texts, 3);
    auto names = assets::sound_names();
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size())
        << "a name is listed twice";
}

// A pack's own voice texts are spoken under the same names; the line the logic asks for plays in
// the chosen language where the pack has it, in English where it has not.
TEST(EmbeddedSounds, EachPackSpeaksItsOwnLinesUnderTheNamesTheLogicAsks) {
    const auto names = assets::sound_names();
    for (const content::Language& l : content::languages()) {
        if (l.code == "en") continue;
        SCOPED_TRACE(std::string(l.code));
        const auto folder = std::filesystem::path(RQ_SOURCE_DIR) / "content" / std::string(l.code) / "voice";
        content::set_language(l.code);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(RQ_SOURCE_DIR) / "content/en/voice")) {
            const std::string name = entry.path().stem().string();
            const std::string own = std::string(l.code) + "/" + name;
            const bool spoken = std::find(names.begin(), names.end(), own) != names.end();
            // Arabic has no voice of its own; Spanish speaks every line.
            if (spoken) {
                EXPECT_TRUE(std::filesystem::exists(folder / (name + ".txt"))) << own;
            }
            EXPECT_EQ(assets::spoken_name(name), spoken ? own : name);
            EXPECT_GE(assets::sound_ticks(name), std::max(assets::sound_ticks(own), 1));
        }
    }
    content::set_language("es");
    EXPECT_EQ(assets::spoken_name("volta-1"), "es/volta-1");
    EXPECT_EQ(assets::spoken_name("click"), "click") << "effects have no language";
    content::set_language("en");
    EXPECT_EQ(assets::spoken_name("volta-1"), "volta-1");
}

// The volumes' groups follow where a sound comes from: the spoken ones are the voice texts, the
// music is both gains of the track, every other sound is a synthesised effect.
TEST(EmbeddedSounds, EachSoundPlaysAtTheVolumeOfWhereItComesFrom) {
    const auto folder = std::filesystem::path(RQ_SOURCE_DIR) / "content/en/voice";
    for (std::string_view name : assets::sound_names()) {
        SCOPED_TRACE(name);
        const std::string_view base = name.substr(name.find('/') + 1);  // "es/volta-1" is volta-1 in Spanish
        const bool spoken = std::filesystem::exists(folder / (std::string(base) + ".txt"));
        const auto expected = spoken                                   ? assets::SoundGroup::Voice
                              : name == "music" || name == "music-low" ? assets::SoundGroup::Music
                                                                       : assets::SoundGroup::Effects;
        EXPECT_EQ(assets::sound_group(name), expected);
    }
    EXPECT_EQ(assets::sound_group("nosuch"), assets::SoundGroup::Effects);
}

}  // namespace
}  // namespace rq
