#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/assets.h"

namespace rq {

namespace {

constexpr int fade_ms = 30;  // long enough to hide a step, short enough to feel instant
constexpr int low_volume = (MIX_MAX_VOLUME + 1) / 3;  // "music-low": 43 of 128, about -9.5 dB

int track_channel(const std::string& name) {
    if (name == "music") return SdlAudio::music_channel;
    if (name == "music-low") return SdlAudio::music_low_channel;
    return -1;
}

// Without a sound card alsa-lib writes a screenful of its own complaints to standard error while
// SDL probes it; the one line we print says the same. REDOXQUEST_AUDIO_DEBUG=1 lets them through.
class QuietStderr {
public:
    QuietStderr() {
        if (SDL_getenv("REDOXQUEST_AUDIO_DEBUG")) return;
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// Mixer effect on one channel's 16-bit samples, before they are mixed.
void ease(int, void* stream, int len, void* udata) {
    auto& c = *static_cast<SdlAudio::Channel*>(udata);
    float target = c.target.load(std::memory_order_relaxed);
    if (c.now == target && target == 1) return;
    auto* s = static_cast<Sint16*>(stream);
    if (c.now == target && target == 0) {
        std::memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    int frames = len / static_cast<int>(sizeof(Sint16)) / c.samples_per_frame;
    for (int f = 0; f < frames; ++f) {
        c.now = c.now < target ? std::min(target, c.now + c.step) : std::max(target, c.now - c.step);
        for (int k = 0; k < c.samples_per_frame; ++k, ++s) *s = static_cast<Sint16>(*s * c.now);
    }
}

}  // namespace

SdlAudio::SdlAudio() {
    std::string why;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
                   0) {
            // The format must stay 16-bit (the fades work on it); rate and channel count may
            // follow the device, and the sounds are converted to them once, as they are decoded.
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            m_open = true;
        }
    }
    if (!m_open) {
        std::fprintf(stderr, "redoxquest: no audio device (%s); running silent\n",
                     why.empty() ? "no reason given" : why.c_str());
        return;
    }
    Uint16 format = 0;
    int device_channels = 2;
    Mix_QuerySpec(&m_rate, &format, &device_channels);
    m_mixer_init = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    Mix_AllocateChannels(channel_count);
    Mix_ReserveChannels(2);  // the music tracks; one-shots never take them
    for (auto& c : m_channels) {
        c.samples_per_frame = device_channels;
        c.step = 1000.0f / (fade_ms * static_cast<float>(m_rate));
    }

    // The music plays from launch, so it is decoded now; the other sounds wait for their first
    // play, which keeps a long narration out of memory until the intro speaks.
    for (std::string_view name : assets::sound_names()) m_chunks.emplace(std::string(name), nullptr);
    chunk("music");
    chunk("music-low");
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    auto it = m_chunks.find(name);
    if (it == m_chunks.end()) return nullptr;
    if (it->second) return it->second;
    auto bytes = assets::sound(name);
    for (const auto& [other, decoded] : m_chunks)
        if (decoded && assets::sound(other).data() == bytes.data()) return it->second = decoded;
    Mix_Chunk* decoded = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded) {
        std::fprintf(stderr, "redoxquest: cannot decode the sound %s (%s)\n", name.c_str(), Mix_GetError());
        m_chunks.erase(it);  // said once; the sound stays silent
        return nullptr;
    }
    m_owned.push_back(decoded);
    return it->second = decoded;
}

SdlAudio::~SdlAudio() {
    if (!m_open) return;
    Mix_HaltChannel(-1);  // also unregisters the effects, before the channels they point at go
    for (Mix_Chunk* chunk : m_owned) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (m_mixer_init) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::start_tracks() {
    if (m_tracks_running) return;
    m_tracks_running = true;
    for (const char* name : {"music", "music-low"}) {
        Mix_Chunk* track = chunk(name);
        if (!track) continue;
        int ch = track_channel(name);
        auto& c = m_channels[static_cast<std::size_t>(ch)];
        c.target = 0;
        c.now = 0;
        // Muted until the effect holds it, so the first buffer cannot slip out at full volume.
        Mix_Volume(ch, 0);
        if (Mix_PlayChannel(ch, track, -1) < 0) continue;
        Mix_RegisterEffect(ch, ease, nullptr, &c);
        Mix_Volume(ch, ch == music_low_channel ? low_volume : MIX_MAX_VOLUME);
    }
}

void SdlAudio::play_once(int channel, Mix_Chunk* chunk, bool loops) {
    auto& c = m_channels[static_cast<std::size_t>(channel)];
    // The channel is idle, so no effect reads these now.
    c.target = 1;
    c.now = 1;
    c.looping = loops;
    c.stopping = false;
    if (Mix_PlayChannel(channel, chunk, loops ? -1 : 0) < 0) return;
    Mix_RegisterEffect(channel, ease, nullptr, &c);  // gain 1 until a stop, so a late hold is harmless
}

void SdlAudio::sound_start(const std::string& name, bool loops) {
    if (!m_open) return;
    Mix_Chunk* sound = chunk(name);
    if (!sound) return;
    if (int ch = track_channel(name); ch >= 0) {
        start_tracks();
        m_channels[static_cast<std::size_t>(ch)].target = 1;
        return;
    }
    int free_channel = -1;
    for (int ch = 2; ch < channel_count; ++ch) {
        auto& c = m_channels[static_cast<std::size_t>(ch)];
        if (!Mix_Playing(ch)) {
            if (free_channel < 0) free_channel = ch;
        } else if (loops && c.looping && !c.stopping && Mix_GetChunk(ch) == sound) {
            return;  // already going round
        }
    }
    if (free_channel >= 0) play_once(free_channel, sound, loops);
}

void SdlAudio::sound_stop(const std::string& name) {
    if (!m_open) return;
    auto it = m_chunks.find(name);
    if (it == m_chunks.end() || !it->second) return;  // never started
    if (int ch = track_channel(name); ch >= 0) {
        m_channels[static_cast<std::size_t>(ch)].target = 0;
        return;
    }
    for (int ch = 2; ch < channel_count; ++ch) {
        auto& c = m_channels[static_cast<std::size_t>(ch)];
        if (Mix_Playing(ch) && !c.stopping && Mix_GetChunk(ch) == it->second) {
            c.stopping = true;
            c.target = 0;
            Mix_ExpireChannel(ch, fade_ms + 20);
        }
    }
}

void SdlAudio::set_volume(float volume) {
    if (!m_open) return;
    Mix_MasterVolume(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

int SdlAudio::decoded_frames(const std::string& name) {
    if (!m_open) return 0;
    Mix_Chunk* decoded = chunk(name);
    if (!decoded) return 0;
    Uint16 format = 0;
    int rate = 0, channels = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return 0;
    return static_cast<int>(decoded->alen / (SDL_AUDIO_BITSIZE(format) / 8 * Uint32(channels)));
}

}  // namespace rq
