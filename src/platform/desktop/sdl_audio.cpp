#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "game/assets.h"

namespace rq {

namespace {

constexpr int fade_ms = 30;             // long enough to hide a step, short enough to feel instant
constexpr float low_gain = 43.f / 128;  // "music-low": about -9.5 dB

// Which of the music's two gains a name stands for: 0 "music", 1 "music-low", -1 neither.
int track(const std::string& name) {
    if (name == "music") return 0;
    if (name == "music-low") return 1;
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

float towards(float now, float target, float step) {
    return now < target ? std::min(target, now + step) : std::max(target, now - step);
}

// Mixer effect on one channel's 16-bit samples, before they are mixed: the stop's fade times the
// group's volume, each eased towards its target.
void ease(int, void* stream, int len, void* udata) {
    auto& c = *static_cast<SdlAudio::Channel*>(udata);
    const float target = c.target.load(std::memory_order_relaxed);
    const float level = c.level->load(std::memory_order_relaxed);
    if (c.now == target && c.level_now == level) {
        if (target * level == 1) return;
        if (target * level == 0) {
            std::memset(stream, 0, static_cast<std::size_t>(len));
            return;
        }
    }
    auto* s = static_cast<Sint16*>(stream);
    int frames = len / static_cast<int>(sizeof(Sint16)) / c.samples_per_frame;
    for (int f = 0; f < frames; ++f) {
        c.now = towards(c.now, target, c.step);
        c.level_now = towards(c.level_now, level, c.step);
        const float gain = c.now * c.level_now;
        for (int k = 0; k < c.samples_per_frame; ++k, ++s) *s = static_cast<Sint16>(*s * gain);
    }
}

// vorbisfile reads the embedded bytes through these.
struct Source {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

size_t source_read(void* to, size_t size, size_t count, void* source) {
    auto& s = *static_cast<Source*>(source);
    const std::size_t n = std::min(size * count, s.bytes.size() - s.at);
    std::memcpy(to, s.bytes.data() + s.at, n);
    s.at += n;
    return size ? n / size : 0;
}

int source_seek(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<Source*>(source);
    const auto size = static_cast<ogg_int64_t>(s.bytes.size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) + offset
                                          : size + offset;
    if (to < 0 || to > size) return -1;
    s.at = static_cast<std::size_t>(to);
    return 0;
}

long source_tell(void* source) {
    return static_cast<long>(static_cast<Source*>(source)->at);
}

// The event the audio thread pushes when a sound ends or the music falls silent.
std::atomic<Uint32> silence_type{0};

void announce_silence() {
    const Uint32 type = silence_type.load(std::memory_order_relaxed);
    if (type == 0 || type == Uint32(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// A one-shot's mixer effect is done when its sound ends or halts (on the audio thread).
void channel_done(int, void*) {
    announce_silence();
}

}  // namespace

std::uint32_t SdlAudio::silence_event() {
    Uint32 type = silence_type.load();
    if (type == 0) silence_type = type = SDL_RegisterEvents(1);
    return type;
}

struct SdlAudio::Music {
    Source source;
    OggVorbis_File file{};
    SDL_AudioStream* convert = nullptr;  // from the file's rate and channels to the device's
    long file_rate = 0;
    int device_rate = 0;
    ogg_int64_t file_frames = 0;
    int samples_per_frame = 2;
    // Each start moves the generation on; the audio thread notes the generation in which it found
    // both gains at silence. Silent is both equal with both targets at 0.
    std::atomic<unsigned> generation{0};
    std::atomic<unsigned> silent_in{0};
    int file_channels = 2;
    ogg_int64_t at = 0;                 // the file frame decoded next; audio thread only
    long long skipped = 0;              // device frames passed in silence, not decoded; audio thread only
    std::atomic<long long> decoded{0};  // file frames
    float step = 0;                     // of a gain, per sample frame
    std::atomic<bool> running{false};   // from the first start of either track
    std::atomic<float> target[2] = {0, 0};
    float now[2] = {0, 0};  // audio thread only
    std::atomic<float> master{1};
    const std::atomic<float>* level = nullptr;  // the music's volume, as a gain
    float level_now = 1;                        // audio thread only

    ~Music() {
        if (convert) SDL_FreeAudioStream(convert);
        ov_clear(&file);
    }

    bool silent() const {
        return target[0].load() == 0 && target[1].load() == 0 && silent_in.load() == generation.load();
    }

    // Fills the mixer's buffer before the one-shots are mixed into it (Mix_HookMusic).
    static void fill(void* udata, Uint8* stream, int len) {
        auto& m = *static_cast<Music*>(udata);
        const unsigned generation = m.generation.load(std::memory_order_acquire);
        const float to[2] = {m.target[0].load(std::memory_order_relaxed),
                             m.target[1].load(std::memory_order_relaxed)};
        const bool running = m.running.load(std::memory_order_relaxed);
        if (!running || (to[0] == 0 && to[1] == 0 && m.now[0] == 0 && m.now[1] == 0)) {
            // Nothing of it is heard: nothing decoded, and the time it stays silent is made up at
            // the next start.
            std::memset(stream, 0, static_cast<std::size_t>(len));
            if (running) m.skipped += len / static_cast<int>(sizeof(Sint16)) / m.samples_per_frame;
            if (m.silent_in.exchange(generation) != generation) announce_silence();
            return;
        }
        if (m.skipped > 0) m.catch_up();
        char decoded[4096];
        for (int rounds = 0; SDL_AudioStreamAvailable(m.convert) < len && rounds < 2;) {
            int section = 0;
            long n =
                ov_read(&m.file, decoded, sizeof decoded, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (n > 0) {
                const long frames = n / static_cast<long>(sizeof(Sint16)) / m.file_channels;
                m.at += frames;
                m.decoded.fetch_add(frames, std::memory_order_relaxed);
                SDL_AudioStreamPut(m.convert, decoded, static_cast<int>(n));
            } else {
                // Round the loop; a file that yields nothing even from its start is given up.
                const bool rewound = ov_pcm_seek(&m.file, 0) == 0;
                if (rewound) m.at = 0;
                if (n == 0 || !rewound) ++rounds;
            }
        }
        int got = std::max(0, SDL_AudioStreamGet(m.convert, stream, len));
        std::memset(stream + got, 0, static_cast<std::size_t>(len - got));
        auto* s = reinterpret_cast<Sint16*>(stream);
        const float master = m.master.load(std::memory_order_relaxed);
        const float level = m.level->load(std::memory_order_relaxed);
        if (m.now[0] == 0 && m.now[1] == 0) m.level_now = level;  // nothing heard: nothing to ease
        const int frames = got / static_cast<int>(sizeof(Sint16)) / m.samples_per_frame;
        for (int f = 0; f < frames; ++f) {
            for (int k = 0; k < 2; ++k) m.now[k] = towards(m.now[k], to[k], m.step);
            m.level_now = towards(m.level_now, level, m.step);
            const float gain = (m.now[0] + m.now[1] * low_gain) * master * m.level_now;
            for (int c = 0; c < m.samples_per_frame; ++c, ++s) *s = static_cast<Sint16>(*s * gain);
        }
    }

    // Moves the music on by the time it was silent, as if it had played unheard.
    void catch_up() {
        if (file_frames > 0) {
            const ogg_int64_t ahead = skipped * file_rate / device_rate;
            const ogg_int64_t to = (at + ahead) % file_frames;
            if (ov_pcm_seek(&file, to) == 0) at = to;
            SDL_AudioStreamClear(convert);
        }
        skipped = 0;
    }
};

SdlAudio::SdlAudio() {
    std::string why;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, buffer_frames, nullptr,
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
    // SDL_mixer 2.6 keeps the id of the device it opened to itself; it is the one open device
    // that plays (ids start at 2).
    for (SDL_AudioDeviceID id = 2; id < 64 && !m_device; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) m_device = id;
    SDL_ClearError();
    silence_event();
    Uint16 format = 0;
    int device_channels = 2;
    Mix_QuerySpec(&m_rate, &format, &device_channels);
    m_mixer_init = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    Mix_AllocateChannels(channel_count);
    const float step = 1000.0f / (fade_ms * static_cast<float>(m_rate));
    for (auto& c : m_channels) {
        c.samples_per_frame = device_channels;
        c.step = step;
    }

    // Sounds are decoded at their first play, which keeps a long narration out of memory until
    // the intro speaks; the music is never decoded whole.
    for (std::string_view name : assets::sound_names())
        if (track(std::string(name)) < 0) m_chunks.emplace(std::string(name), nullptr);
    auto music = std::make_unique<Music>();
    music->source.bytes = assets::sound("music");
    music->samples_per_frame = device_channels;
    music->step = step;
    music->level = &m_levels[static_cast<std::size_t>(assets::SoundGroup::Music)];
    const ov_callbacks callbacks{source_read, source_seek, nullptr, source_tell};
    if (ov_open_callbacks(&music->source, &music->file, nullptr, 0, callbacks) != 0) {
        std::fprintf(stderr, "redoxquest: cannot decode the music; it stays silent\n");
        return;
    }
    const vorbis_info* info = ov_info(&music->file, -1);
    music->file_rate = info->rate;
    music->file_channels = info->channels;
    music->device_rate = m_rate;
    music->file_frames = ov_pcm_total(&music->file, -1);
    music->convert =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                           AUDIO_S16SYS, static_cast<Uint8>(device_channels), m_rate);
    if (!music->convert) {
        std::fprintf(stderr, "redoxquest: cannot play the music (%s); it stays silent\n", SDL_GetError());
        return;
    }
    m_music = std::move(music);
    Mix_HookMusic(Music::fill, m_music.get());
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
    Mix_HookMusic(nullptr, nullptr);  // under the mixer's lock: no fill runs after it
    m_music.reset();
    Mix_HaltChannel(-1);  // also unregisters the effects, before the channels they point at go
    for (Mix_Chunk* chunk : m_owned) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (m_mixer_init) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play_once(int channel, Mix_Chunk* chunk, bool loops, assets::SoundGroup group) {
    auto& c = m_channels[static_cast<std::size_t>(channel)];
    // The channel is idle, so no effect reads these now.
    c.target = 1;
    c.now = 1;
    c.level = &m_levels[static_cast<std::size_t>(group)];
    c.level_now = c.level->load();  // a sound starts at its volume, not eased into it
    c.looping = loops;
    c.stopping = false;
    // On before the sound, so that not even its first buffer escapes a turned-down volume. An idle
    // channel has no effects: the mixer removes them when a sound ends or halts.
    Mix_RegisterEffect(channel, ease, channel_done, &c);
    if (Mix_PlayChannel(channel, chunk, loops ? -1 : 0) < 0) Mix_UnregisterEffect(channel, ease);
}

void SdlAudio::sound_start(const std::string& asked, bool loops) {
    if (!m_open) return;
    const std::string name = assets::spoken_name(asked);  // in the chosen language
    if (m_followed) set_volumes(*m_followed);
    if (m_paused) {
        SDL_PauseAudioDevice(m_device, 0);
        m_paused = false;
    }
    if (int k = track(name); k >= 0) {
        if (!m_music) return;
        m_music->target[k] = 1;
        m_music->generation.fetch_add(1, std::memory_order_release);
        m_music->running = true;
        return;
    }
    Mix_Chunk* sound = chunk(name);
    if (!sound) return;
    int free_channel = -1;
    for (int ch = 0; ch < channel_count; ++ch) {
        auto& c = m_channels[static_cast<std::size_t>(ch)];
        if (!Mix_Playing(ch)) {
            if (free_channel < 0) free_channel = ch;
        } else if (loops && c.looping && !c.stopping && Mix_GetChunk(ch) == sound) {
            return;  // already going round
        }
    }
    if (free_channel >= 0) play_once(free_channel, sound, loops, assets::sound_group(name));
}

void SdlAudio::sound_stop(const std::string& asked) {
    if (!m_open) return;
    const std::string name = assets::spoken_name(asked);
    if (int k = track(name); k >= 0) {
        if (m_music) m_music->target[k] = 0;
        return;
    }
    auto it = m_chunks.find(name);
    if (it == m_chunks.end() || !it->second) return;  // never started
    for (int ch = 0; ch < channel_count; ++ch) {
        auto& c = m_channels[static_cast<std::size_t>(ch)];
        if (Mix_Playing(ch) && !c.stopping && Mix_GetChunk(ch) == it->second) {
            c.stopping = true;
            c.target = 0;
            Mix_ExpireChannel(ch, fade_ms + 20);
        }
    }
}

void SdlAudio::rest_when_silent() {
    if (!m_open || m_paused || !m_device) return;
    if (Mix_Playing(-1) > 0 || (m_music && !m_music->silent())) return;
    SDL_PauseAudioDevice(m_device, 1);
    m_paused = true;
}

long long SdlAudio::music_frames_decoded() const {
    return m_music ? m_music->decoded.load() : 0;
}

void SdlAudio::set_volume(float volume) {
    if (!m_open) return;
    Mix_MasterVolume(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    if (m_music) m_music->master = std::clamp(volume, 0.0f, 1.0f);  // the mixer's master is for chunks only
}

void SdlAudio::set_volumes(const A11y& options) {
    for (int g = 0; g < assets::sound_group_count; ++g)
        m_levels[static_cast<std::size_t>(g)].store(
            assets::group_gain(options, static_cast<assets::SoundGroup>(g)), std::memory_order_relaxed);
}

void SdlAudio::follow(const A11y* options) {
    m_followed = options;
    if (options) set_volumes(*options);
}

int SdlAudio::decoded_frames(const std::string& name) {
    if (!m_open) return 0;
    if (track(name) >= 0)
        return m_music ? static_cast<int>(m_music->file_frames * m_rate / m_music->file_rate) : 0;
    Mix_Chunk* decoded = chunk(name);
    if (!decoded) return 0;
    Uint16 format = 0;
    int rate = 0, channels = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return 0;
    return static_cast<int>(decoded->alen / (SDL_AUDIO_BITSIZE(format) / 8 * Uint32(channels)));
}

}  // namespace rq
