// The desktop program's audio: the embedded sounds mixed by SDL2_mixer at 44.1 kHz stereo.
//
// - One-shot sounds play once per start, each on a free channel; a stop fades out every copy.
//   A start with `loops` plays it round until stopped (a second start then changes nothing).
// - "music" and "music-low" are one looping track heard at two gains, "music-low" at a third of
//   the volume; it is decoded as it plays, so the minute of music never sits in memory as PCM.
//   It runs from the first start of either; a stop fades its gain to silence and a start fades it
//   back in where the music has got to, so switching between the two never jumps in the music.
// - Each sound plays at its group's volume of the access options (assets::sound_group), eased
//   like a stop so that moving a volume never steps; at 100 a sound's samples are left as they
//   are.
// - Nothing is decoded while nothing is heard: the music is not decoded while both its gains
//   are at silence (it moves on meanwhile, and comes back where it would have got to), and the
//   device is paused once no sound plays and the music is silent (rest_when_silent), so the
//   audio thread does no mixing; the next start resumes it.
// - Unknown names are ignored. Without an audio device the game runs silent: one line on
//   standard error says why, and every call does nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/services.h"

struct Mix_Chunk;

namespace rq {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return m_open; }

    // Pauses the device when nothing sounds: no sound plays and the music has faded to silence.
    // Cheap; the window calls it at every wake. The audio thread pushes a `silence_event` when a
    // sound ends or the music falls silent, so that the window wakes for it.
    void rest_when_silent();
    bool resting() const { return m_paused; }
    static std::uint32_t silence_event();
    // Sample frames of the music decoded so far, for tests: it stands still while it is silent.
    long long music_frames_decoded() const;

    void sound_start(const std::string& name, bool loops) override;
    void sound_stop(const std::string& name) override;

    void set_volume(float volume);  // master volume, 0 to 1
    // The groups' volumes, taken at once by what is playing; cheap enough to call every frame.
    void set_volumes(const A11y& options);
    // Options whose volumes are taken now and again at every start, so that the click of the
    // tap that moved a volume is heard at the new level; they must outlive the following. Null
    // ends it.
    void follow(const A11y* options);

    // Length of a sound as decoded for the device, in sample frames (decoding it if it was not
    // yet); 0 when there is no such sound or no device.
    int decoded_frames(const std::string& name);
    int device_rate() const { return m_rate; }

    static constexpr int channel_count = 14;
    static constexpr int buffer_frames = 1024;  // mixed at a time: 23 ms at 44.1 kHz

    // A mixer channel's gain, eased towards its target by a mixer effect so that nothing starts
    // or stops on a step. The target is set on the caller's thread, `now` moves on the audio
    // thread while the effect is registered.
    struct Channel {
        std::atomic<float> target{1};
        float now = 1;
        const std::atomic<float>* level = nullptr;  // the sound's group volume, as a gain
        float level_now = 1;
        float step = 0;  // per sample frame
        int samples_per_frame = 2;
        bool looping = false;   // caller's thread only, like `stopping`
        bool stopping = false;  // fading out before the channel halts
    };

    struct Music;  // the music track, decoded on the audio thread as the mixer asks for it

private:
    void play_once(int channel, Mix_Chunk* chunk, bool loops, assets::SoundGroup group);

    bool m_open = false;
    bool m_mixer_init = false;
    std::uint32_t m_device = 0;  // SDL's id of the device the mixer opened
    bool m_paused = false;
    int m_rate = 0;
    Mix_Chunk* chunk(const std::string& name);   // decoded on first use; null when unknown
    std::map<std::string, Mix_Chunk*> m_chunks;  // null until decoded
    std::vector<Mix_Chunk*> m_owned;
    std::array<Channel, channel_count> m_channels;
    // By assets::SoundGroup; set on the caller's thread, read on the audio thread.
    std::array<std::atomic<float>, assets::sound_group_count> m_levels = {1.f, 1.f, 1.f};
    std::unique_ptr<Music> m_music;
    const A11y* m_followed = nullptr;
};

}  // namespace rq
