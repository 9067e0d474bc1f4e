// The SDL2_mixer audio adapter, on SDL's file-writing and silent drivers: what it decodes, what
// comes out of the mixer, and how it behaves without a device. Built with the desktop adapters.
// The mixer's output is pulled through a pipe, so the test's time is the samples it has read:
// nothing waits on the wall clock.
#if __has_include(<SDL_mixer.h>)
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/a11y.h"
#include "game/assets.h"
#include "runtime/units.h"

namespace rq {
namespace {

// Sets the SDL audio driver (and its output file) for one test. The disk driver then writes as
// fast as its file takes the bytes.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver, const std::string& file = "") {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    ~AudioDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
};

// The read end of a named pipe that the disk driver writes the mixer's output into. The pipe
// holds one page, so the mixer runs only a little ahead of what has been read.
class OutputPipe {
public:
    explicit OutputPipe(std::string path) : m_path(std::move(path)) {
        unlink(m_path.c_str());
        if (mkfifo(m_path.c_str(), 0600) != 0) return;
        // Open before the writer, without waiting for it; then reads wait for the mixer.
        m_fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (m_fd < 0) return;
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        fcntl(m_fd, F_SETPIPE_SZ, 4096);
    }
    ~OutputPipe() {
        if (m_fd >= 0) close(m_fd);
        unlink(m_path.c_str());
    }
    OutputPipe(const OutputPipe&) = delete;
    bool ok() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // Appends exactly `bytes` more of the output; false at its end.
    bool read_into(std::vector<std::int16_t>& pcm, std::size_t bytes) {
        std::vector<char> buf(bytes);
        for (std::size_t got = 0; got < bytes;) {
            ssize_t n = read(m_fd, buf.data() + got, bytes - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        std::size_t at = pcm.size();
        pcm.resize(at + bytes / 2);
        std::memcpy(pcm.data() + at, buf.data(), bytes / 2 * 2);
        return true;
    }
    // Reads and drops the rest until the writer closes, on a thread of its own.
    std::thread drain() {
        return std::thread([fd = m_fd] {
            char buf[4096];
            while (read(fd, buf, sizeof buf) > 0) {
            }
        });
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// The mixer's real output, written by SDL's disk driver into a pipe that the test reads as it
// plays; each wait is of output read, not of time.
class DiskMix {
public:
    explicit DiskMix(const std::string& name)
        : m_out(std::string(RQ_BINARY_DIR) + "/" + name + ".fifo"), m_driver("disk", m_out.path()) {
        if (!m_out.ok()) return;
        m_audio = std::make_unique<SdlAudio>();
        Uint16 format = 0;
        if (!m_audio->available() || !Mix_QuerySpec(&m_rate, &format, &m_channels) || format != AUDIO_S16SYS)
            m_audio.reset();
    }
    // Closing the device waits for its last write, so the rest of the output is read away meanwhile.
    ~DiskMix() {
        if (!m_audio) return;
        std::thread drain = m_out.drain();
        m_audio.reset();
        drain.join();
    }
    DiskMix(const DiskMix&) = delete;

    bool ok() const { return m_audio != nullptr; }  // a pipe, a device, and 16-bit samples
    SdlAudio& audio() { return *m_audio; }
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Samples of the output read so far.
    const std::vector<std::int16_t>& pcm() const { return m_pcm; }
    // Reads `ms` more of the output; false when it ended.
    bool play(int ms) {
        std::size_t frames = static_cast<std::size_t>(m_rate) * static_cast<std::size_t>(ms) / 1000;
        return m_out.read_into(m_pcm, frames * static_cast<std::size_t>(m_channels) * sizeof(std::int16_t));
    }

private:
    OutputPipe m_out;
    AudioDriver m_driver;
    std::unique_ptr<SdlAudio> m_audio;
    int m_rate = 0, m_channels = 0;
    std::vector<std::int16_t> m_pcm;
};

struct Level {
    double rms = 0, peak = 0;  // of full scale
    int longest_clipped_run = 0;
};

Level measure(const std::int16_t* samples, std::size_t count, int channels) {
    Level level;
    double sum = 0;
    std::vector<int> runs(static_cast<std::size_t>(channels), 0);
    for (std::size_t i = 0; i < count; ++i) {
        double v = samples[i] / 32768.0;
        sum += v * v;
        level.peak = std::max(level.peak, std::fabs(v));
        int& run = runs[i % static_cast<std::size_t>(channels)];
        run = std::abs(samples[i]) >= 32767 ? run + 1 : 0;
        level.longest_clipped_run = std::max(level.longest_clipped_run, run);
    }
    level.rms = count ? std::sqrt(sum / double(count)) : 0;
    return level;
}

double db(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

// Every sound decodes to the length the game was told, sits below full scale, and a one-shot
// starts and ends at silence, so none of them clicks.
TEST(SdlAudio, EverySoundDecodesToItsEmbeddedLengthAndLevel) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.available());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);

    auto names = assets::sound_names();
    for (const char* required : {"click", "correct", "wrong", "congratulations", "music", "music-low",
                                 "voice-choose", "voice-truefalse", "voice-write"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;

    for (std::string_view name_view : names) {
        std::string name(name_view);
        SCOPED_TRACE(name);
        int frames = audio.decoded_frames(name);
        ASSERT_GT(frames, 0);
        int ticks = static_cast<int>((std::int64_t(frames) * ticks_per_second + rate - 1) / rate);
        // Its own length: sound_ticks gives the longest of a line's languages.
        const auto& table = assets::detail::sound_table();
        const auto own =
            std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.name == name; });
        ASSERT_NE(own, table.end());
        EXPECT_EQ(ticks, own->ticks);
        EXPECT_GE(assets::sound_ticks(name), ticks);

        auto bytes = assets::sound(name);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::size_t count = chunk->alen / sizeof(std::int16_t);
        Level level = measure(s, count, channels);
        EXPECT_LT(level.peak, 0.9) << "peak " << db(level.peak) << " dBFS";
        EXPECT_GT(level.rms, 0.01) << "rms " << db(level.rms) << " dBFS";
        if (name.rfind("music", 0) != 0) {
            EXPECT_LT(std::abs(s[0]), 330) << "starts on a step";
            EXPECT_LT(std::abs(s[count - 1]), 330) << "ends on a step";
        } else {
            // Round the loop the step from the last frame to the first is an ordinary one.
            std::vector<int> steps;
            for (std::size_t i = channels; i < count; i += channels)
                steps.push_back(std::abs(s[i] - s[i - channels]));
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
            int p99 = steps[steps.size() * 99 / 100];
            for (int c = 0; c < channels; ++c)
                EXPECT_LE(std::abs(s[c] - s[count - channels + c]), p99) << "a step at the loop point";
        }
        Mix_FreeChunk(chunk);
    }
}

TEST(SdlAudio, WithoutADeviceItRunsSilentAndSaysWhyOnce) {
    AudioDriver driver("no-such-driver");
    testing::internal::CaptureStderr();
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.available());
        audio.sound_start("music", true);
        audio.sound_start("click", false);
        audio.sound_stop("music");
        audio.sound_stop("nosuch");
        audio.set_volume(0.5f);
        EXPECT_EQ(audio.decoded_frames("click"), 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("redoxquest: no audio device ("), std::string::npos) << err;
    EXPECT_NE(err.find("running silent"), std::string::npos) << err;
}

// A stretch of the output above the silence floor, in 10 ms windows.
struct Stretch {
    std::size_t from, to;  // windows
};

// A click, the music, the lowered music, then a voice stopped early; silence between them.
TEST(SdlAudio, TheMixerPlaysClickMusicAndLoweredMusicCleanly) {
    int rate = 0, channels = 0;
    std::vector<std::int16_t> pcm;
    {
        DiskMix mix("sdl_audio_test_output");
        ASSERT_TRUE(mix.ok()) << "no pipe or no 16-bit disk device";
        SdlAudio& audio = mix.audio();
        rate = mix.rate(), channels = mix.channels();
        ASSERT_TRUE(mix.play(200));
        audio.sound_start("click", false);
        ASSERT_TRUE(mix.play(350));
        audio.sound_start("music", true);
        ASSERT_TRUE(mix.play(400));
        audio.sound_start("music", true);  // already sounding: changes nothing
        ASSERT_TRUE(mix.play(400));
        audio.sound_stop("music");
        audio.sound_start("music-low", true);
        ASSERT_TRUE(mix.play(800));
        audio.sound_stop("music-low");
        ASSERT_TRUE(mix.play(300));
        audio.sound_start("voice-choose", false);  // 1.7 s, stopped after 0.3 s
        ASSERT_TRUE(mix.play(300));
        audio.sound_stop("voice-choose");
        ASSERT_TRUE(mix.play(300));
        pcm = mix.pcm();
    }
    const std::size_t window = static_cast<std::size_t>(rate / 100 * channels);
    ASSERT_GT(pcm.size(), window * 200) << "less than two seconds written";

    std::vector<double> envelope;  // rms of each window
    for (std::size_t i = 0; i + window <= pcm.size(); i += window)
        envelope.push_back(measure(&pcm[i], window, channels).rms);
    std::ostringstream trace;  // dBFS every 50 ms, for the failure messages
    for (std::size_t w = 0; w < envelope.size(); w += 5) trace << int(db(envelope[w])) << ' ';
    SCOPED_TRACE("output envelope (dBFS per 50 ms): " + trace.str());

    const double floor = 0.001;  // -60 dBFS
    std::vector<Stretch> heard;
    for (std::size_t w = 0; w < envelope.size(); ++w) {
        if (envelope[w] < floor) continue;
        if (!heard.empty() && w - heard.back().to <= 10)
            heard.back().to = w + 1;  // bridge pauses up to 100 ms
        else
            heard.push_back({w, w + 1});
    }
    ASSERT_EQ(heard.size(), 3u) << "expected the click, the music and the voice apart";

    auto level = [&](std::size_t from, std::size_t to) {
        return measure(&pcm[from * window], (to - from) * window, channels);
    };
    Stretch click = heard[0], music = heard[1], voice = heard[2];
    EXPECT_LE(click.to - click.from, 15u) << "the click lasts more than 150 ms";
    EXPECT_GT(level(click.from, click.to).rms, 0.01);

    std::size_t len = music.to - music.from;
    EXPECT_GT(len, 100u);
    Level loud = level(music.from + len / 10, music.from + len * 4 / 10);
    Level low = level(music.from + len * 6 / 10, music.from + len * 9 / 10);
    EXPECT_GT(loud.rms, 0.02) << db(loud.rms) << " dBFS";
    EXPECT_GT(low.rms / loud.rms, 0.2) << "music-low at " << db(low.rms / loud.rms) << " dB";
    EXPECT_LT(low.rms / loud.rms, 0.5) << "music-low at " << db(low.rms / loud.rms) << " dB";

    EXPECT_GT(voice.to - voice.from, 10u);
    EXPECT_LT(voice.to - voice.from, 100u) << "the voice went on after its stop";
    EXPECT_GT(envelope.size() - voice.to, 15u) << "no silence at the end";

    Level all = measure(pcm.data(), pcm.size(), channels);
    EXPECT_LT(all.peak, 0.97) << "peak " << db(all.peak) << " dBFS";
    EXPECT_LT(all.longest_clipped_run, 2);
}

// When the volumes reach the mixer: set before the start; moved in the followed options just
// before it, as a volume's tap does before its click; set only 300 ms into the sound, as the
// options card can while sounds play.
enum class Moved { Before, Followed, Live };

// One sound alone through the mixer: 100 ms of silence, then `ms` from its start. `changed_at`
// is how many samples had been read when a live change came.
struct Take {
    std::vector<std::int16_t> pcm;
    int channels = 0;
    std::size_t changed_at = 0;
};

Take take(const std::string& sound, const A11y& volumes, Moved moved = Moved::Before) {
    constexpr int ms = 900, change_ms = 300;
    const bool live = moved == Moved::Live;
    DiskMix mix("sdl_audio_test_volumes");
    if (!mix.ok()) return {};
    Take t;
    t.channels = mix.channels();
    A11y followed;
    if (moved == Moved::Before) mix.audio().set_volumes(volumes);
    if (moved == Moved::Followed) mix.audio().follow(&followed);
    if (!mix.play(100)) return {};
    if (moved == Moved::Followed) followed = volumes;
    mix.audio().sound_start(sound, sound.rfind("music", 0) == 0);
    if (!mix.play(live ? change_ms : ms)) return {};
    if (live) {
        t.changed_at = mix.pcm().size();
        mix.audio().set_volumes(volumes);
        if (!mix.play(ms - change_ms)) return {};
    }
    t.pcm = mix.pcm();
    return t;
}

// How far `t` is from the reference scaled by the gain that `gain_at` gives each of its samples
// (skipping those it gives as negative), in 16-bit steps: the largest difference, at the shift by
// whole mixer buffers that fits best. A start lands on the next buffer the mixer makes, which the
// reads do not pin down.
int worst_difference(const Take& t, const std::vector<std::int16_t>& reference,
                     const std::function<double(std::size_t)>& gain_at) {
    const long block = long(SdlAudio::buffer_frames) * t.channels;
    int best = std::numeric_limits<int>::max();
    for (long shift = -4 * block; shift <= 4 * block; shift += block) {
        int worst = 0;
        for (std::size_t i = 0; i < t.pcm.size() && worst < best; ++i) {
            const long at = long(i) + shift;
            const double gain = gain_at(i);
            if (at < 0 || at >= long(reference.size()) || gain < 0) continue;
            const double expected = gain * reference[std::size_t(at)];
            worst = std::max(worst, int(std::ceil(std::fabs(t.pcm[i] - expected))));
        }
        best = std::min(best, worst);
    }
    return best;
}

// Each group of sounds at its own volume: the samples are the full-volume ones times the gain (to
// the 16-bit step the scaling truncates), exactly them where the gain is 1, and all zero at 0.
TEST(SdlAudio, EachGroupPlaysAtItsVolume) {
    struct Row {
        const char* what;
        const char* sound;
        A11y volumes;
        double gain;
        Moved moved = Moved::Before;  // live: heard first at full volume
    };
    const Row rows[] = {
        {"the music at 50", "music", {.music_volume = 50}, 0.5},
        {"the lowered music at 50", "music-low", {.music_volume = 50}, 0.5},
        {"an effect at 30", "correct", {.effects_volume = 30}, 0.3},
        {"an effect at 0", "click", {.effects_volume = 0}, 0},
        {"a voice prompt at 30", "voice-choose", {.voice_volume = 30}, 0.3},
        {"a narration at 30", "daniell-1", {.voice_volume = 30}, 0.3},
        {"a voice prompt at 0", "voice-truefalse", {.voice_volume = 0}, 0},
        {"the music, the others at 0", "music", {.effects_volume = 0, .voice_volume = 0}, 1},
        {"an effect, the others at 0", "wrong", {.music_volume = 0, .voice_volume = 0}, 1},
        {"a narration, the others at 0", "volta-1", {.music_volume = 0, .effects_volume = 0}, 1},
        {"a click just after its volume moved", "click", {.effects_volume = 40}, 0.4, Moved::Followed},
        {"the music just after its volume moved", "music", {.music_volume = 60}, 0.6, Moved::Followed},
        {"the music turned to 50 as it plays", "music", {.music_volume = 50}, 0.5, Moved::Live},
        {"a voice turned to 30 as it speaks", "voice-choose", {.voice_volume = 30}, 0.3, Moved::Live},
        {"an effect turned to 0 as it sounds", "congratulations", {.effects_volume = 0}, 0, Moved::Live},
    };
    std::map<std::string, std::vector<std::int16_t>> full;  // each sound at the default volumes
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& reference = full[row.sound];
        if (reference.empty()) {
            reference = take(row.sound, A11y{}).pcm;
            ASSERT_FALSE(reference.empty()) << "no output from the disk driver";
        }
        const Take t = take(row.sound, row.volumes, row.moved);
        ASSERT_FALSE(t.pcm.empty()) << "no output from the disk driver";
        const Level full_level = measure(reference.data(), reference.size(), t.channels);
        ASSERT_GT(full_level.rms, 0.01) << row.sound << " is not heard";
        // The mixer makes its buffers ahead of the reads, then eases over 30 ms.
        const std::size_t settled = t.changed_at + 6 * std::size_t(SdlAudio::buffer_frames) * t.channels;
        auto gain_at = [&](std::size_t i) {
            if (row.moved != Moved::Live || i >= settled) return row.gain;
            return i < t.changed_at ? 1.0 : -1.0;
        };
        const int tolerance = row.gain == 0 || row.gain == 1 ? 0 : 1;
        EXPECT_LE(worst_difference(t, reference, gain_at), tolerance)
            << "at " << row.gain << " of full volume: rms "
            << measure(t.pcm.data(), t.pcm.size(), t.channels).rms << " against " << full_level.rms;
    }
}

// The main menu's switch mutes the music by stopping its track; no volume brings it back.
TEST(SdlAudio, TheMusicSwitchSilencesTheMusicWhateverItsVolume) {
    DiskMix mix("sdl_audio_test_switch");
    ASSERT_TRUE(mix.ok()) << "no pipe or no 16-bit disk device";
    mix.audio().set_volumes(A11y{.music_volume = 40});
    mix.audio().sound_start("music", true);
    ASSERT_TRUE(mix.play(400));
    const Level playing = measure(mix.pcm().data(), mix.pcm().size(), mix.channels());
    mix.audio().sound_stop("music");
    ASSERT_TRUE(mix.play(200));  // its fade, and the buffers made ahead
    const std::size_t stopped = mix.pcm().size();
    for (int volume : {100, 0, 70}) {
        mix.audio().set_volumes(A11y{.music_volume = volume});
        ASSERT_TRUE(mix.play(200));
    }
    EXPECT_GT(playing.rms, 0.01);
    const Level after = measure(mix.pcm().data() + stopped, mix.pcm().size() - stopped, mix.channels());
    EXPECT_EQ(after.peak, 0) << "the stopped music was heard at " << db(after.peak) << " dBFS";
}

// Nothing is decoded while the music is silent, and the device rests while nothing sounds: the
// end of a sound wakes the window for it, and the next start plays as ever.
TEST(SdlAudio, NothingIsDecodedOrMixedWhileNothingSounds) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    DiskMix mix("sdl_audio_test_rest");
    ASSERT_TRUE(mix.ok()) << "no pipe or no 16-bit disk device";
    SdlAudio& audio = mix.audio();
    auto silence_said = [] {
        SDL_Event e;
        bool said = false;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SdlAudio::silence_event(), SdlAudio::silence_event()) == 1)
            said = true;
        return said;
    };
    ASSERT_TRUE(mix.play(100));
    audio.rest_when_silent();
    EXPECT_TRUE(audio.resting()) << "nothing has played yet";

    audio.sound_start("music", true);
    EXPECT_FALSE(audio.resting());
    ASSERT_TRUE(mix.play(300));
    audio.rest_when_silent();
    EXPECT_FALSE(audio.resting()) << "the music plays";
    const long long playing = audio.music_frames_decoded();
    EXPECT_GT(playing, 0);

    silence_said();
    audio.sound_stop("music");
    ASSERT_TRUE(mix.play(200));  // its fade, and the buffers made ahead
    EXPECT_TRUE(silence_said()) << "the music fell silent without a word to the window";
    const long long stopped = audio.music_frames_decoded();
    ASSERT_TRUE(mix.play(500));
    EXPECT_EQ(audio.music_frames_decoded(), stopped) << "the silent music was decoded";
    audio.rest_when_silent();
    EXPECT_TRUE(audio.resting());

    // A click from rest is heard; once it has ended the device rests again.
    const std::size_t before_click = mix.pcm().size();
    audio.sound_start("click", false);
    EXPECT_FALSE(audio.resting());
    audio.rest_when_silent();
    EXPECT_FALSE(audio.resting()) << "the click plays";
    ASSERT_TRUE(mix.play(500));
    EXPECT_GT(measure(mix.pcm().data() + before_click, mix.pcm().size() - before_click, mix.channels()).rms,
              0.005);
    EXPECT_TRUE(silence_said()) << "the click ended without a word to the window";
    audio.rest_when_silent();
    EXPECT_TRUE(audio.resting());

    // The music comes back, decoded again from where it would have got to.
    audio.sound_start("music-low", true);
    ASSERT_TRUE(mix.play(300));
    EXPECT_GT(audio.music_frames_decoded(), stopped);
}

}  // namespace
}  // namespace rq

#endif
