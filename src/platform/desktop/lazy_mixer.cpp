// SDL2_mixer and vorbisfile, opened with the audio device once the first frame is on screen
// (lazy_library.h).
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include "platform/desktop/lazy_library.h"

namespace {

// -1 with SDL's error saying why, as the mixer's own failure to open the device gives.
int missing() {
    // error() returns a temporary string, which lives until the end of this statement; SDL formats
    // the text into its own buffer before that.
    SDL_SetError("SDL2_mixer cannot be opened: %s", rq::lazy::mixer().error().c_str());
    return -1;
}

}  // namespace

extern "C" {

// Forwards the audio calls to two libraries that open independently: the first Mix_ call loads the
// mixer and the first ov_ call loads vorbisfile, so one can be missing while the other works. The
// fallback is evaluated only when the lookup gave null, so missing() sets SDL's error on each such
// call to open the device. The other values must read as failure or idleness to the caller:
// Mix_PlayChannel gives -1 because 0 is a valid channel, Mix_QuerySpec gives 0 for a device that
// is not open, and ov_read gives a negative code because 0 would mean the end of the stream.
RQ_LAZY(rq::lazy::mixer(), missing(), int, Mix_OpenAudioDevice,
        (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes),
        (frequency, format, channels, chunksize, device, allowed_changes))
RQ_LAZY(rq::lazy::mixer(), void(), void, Mix_CloseAudio, (void), ())
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_Init, (int flags), (flags))
RQ_LAZY(rq::lazy::mixer(), void(), void, Mix_Quit, (void), ())
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
        (frequency, format, channels))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_AllocateChannels, (int count), (count))
RQ_LAZY(rq::lazy::mixer(), nullptr, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc),
        (src, freesrc))
RQ_LAZY(rq::lazy::mixer(), void(), void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
RQ_LAZY(rq::lazy::mixer(), -1, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
        (channel, chunk, loops))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_Playing, (int channel), (channel))
RQ_LAZY(rq::lazy::mixer(), nullptr, Mix_Chunk*, Mix_GetChunk, (int channel), (channel))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_HaltChannel, (int channel), (channel))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_MasterVolume, (int volume), (volume))
RQ_LAZY(rq::lazy::mixer(), void(), void, Mix_HookMusic,
        (void (*mix)(void* udata, Uint8* stream, int len), void* arg), (mix, arg))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_RegisterEffect,
        (int channel, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg), (channel, f, d, arg))
RQ_LAZY(rq::lazy::mixer(), 0, int, Mix_UnregisterEffect, (int channel, Mix_EffectFunc_t f), (channel, f))

RQ_LAZY(rq::lazy::vorbisfile(), OV_EFAULT, int, ov_open_callbacks,
        (void* source, OggVorbis_File* vf, const char* initial, long ibytes, ov_callbacks callbacks),
        (source, vf, initial, ibytes, callbacks))
RQ_LAZY(rq::lazy::vorbisfile(), 0, int, ov_clear, (OggVorbis_File * vf), (vf))
RQ_LAZY(rq::lazy::vorbisfile(), nullptr, vorbis_info*, ov_info, (OggVorbis_File * vf, int link), (vf, link))
RQ_LAZY(rq::lazy::vorbisfile(), OV_EINVAL, ogg_int64_t, ov_pcm_total, (OggVorbis_File * vf, int i), (vf, i))
RQ_LAZY(rq::lazy::vorbisfile(), OV_EINVAL, int, ov_pcm_seek, (OggVorbis_File * vf, ogg_int64_t pos),
        (vf, pos))
RQ_LAZY(rq::lazy::vorbisfile(), OV_EINVAL, long, ov_read,
        (OggVorbis_File * vf, char* buffer, int length, int bigendianp, int word, int sgned, int* bitstream),
        (vf, buffer, length, bigendianp, word, sgned, bitstream))

}  // extern "C"
