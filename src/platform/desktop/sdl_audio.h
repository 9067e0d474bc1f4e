// The desktop program's audio: the embedded sounds mixed by SDL2_mixer at 44.1 kHz stereo.
//
// - One-shot sounds play once per start, each on a free channel; a stop fades out every copy.
//   A start with `loops` plays it round until stopped (a second start then changes nothing).
// - "music" and "music-low" are looping tracks on the reserved channels 0 and 1, "music-low" at
//   a third of the volume. Both run in step from the first start of either; a stop fades its
//   track to silence and a start fades it back in where the music has got to, so switching
//   between the normal and the lowered track never jumps in the music.
// - Unknown names are ignored. Without an audio device the game runs silent: one line on
//   standard error says why, and every call does nothing.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <vector>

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

    void sound_start(const std::string& name, bool loops) override;
    void sound_stop(const std::string& name) override;

    void set_volume(float volume);  // master volume, 0 to 1

    // Length of a sound as decoded for the device, in sample frames (decoding it if it was not
    // yet); 0 when there is no such sound or no device.
    int decoded_frames(const std::string& name);
    int device_rate() const { return m_rate; }

    static constexpr int channel_count = 16;
    static constexpr int music_channel = 0;
    static constexpr int music_low_channel = 1;

    // A mixer channel's gain, eased towards its target by a mixer effect so that nothing starts
    // or stops on a step. The target is set on the caller's thread, `now` moves on the audio
    // thread while the effect is registered.
    struct Channel {
        std::atomic<float> target{1};
        float now = 1;
        float step = 0;  // per sample frame
        int samples_per_frame = 2;
        bool looping = false;   // caller's thread only, like `stopping`
        bool stopping = false;  // fading out before the channel halts
    };

private:
    void start_tracks();
    void play_once(int channel, Mix_Chunk* chunk, bool loops);

    bool m_open = false;
    bool m_mixer_init = false;
    bool m_tracks_running = false;
    int m_rate = 0;
    Mix_Chunk* chunk(const std::string& name);   // decoded on first use; null when unknown
    std::map<std::string, Mix_Chunk*> m_chunks;  // null until decoded; "music-low" shares "music"
    std::vector<Mix_Chunk*> m_owned;
    std::array<Channel, channel_count> m_channels;
};

}  // namespace rq
