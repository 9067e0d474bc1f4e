// Decoding a downloaded promotional item: a PNG, a JPEG or a GIF (an animation keeps its frames),
// through SDL_image. What the bytes claim (format, size, frames) is read from their headers first
// and checked against the caps, so nothing past a cap is ever decoded. Anything else is refused
// with a reason; nothing is shown to the player or logged.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "game/services.h"

namespace rq::media {

struct Caps {
    int width = 4096;   // px
    int height = 4096;  // px
    long pixels =
        4L * 1024 * 1024;  // decoded pixels: width * height * frames, and a GIF's frames' own areas together
    int frames = 120;
    int jpeg_scans = 64;  // a progressive JPEG's passes, each a pass over the whole picture
};

enum class Format { Png, Jpeg, Gif };

// What the bytes claim, from their headers alone.
struct Header {
    Format format = Format::Png;
    int width = 0, height = 0;  // of the picture (a GIF's logical screen)
    int frames = 1;
    long frame_pixels = 0;  // the frames' own areas together (a GIF's frames may be smaller)
    int scans = 1;          // a JPEG's passes
};

// The header of `bytes`, or nothing with the reason in `error`. Checks no cap.
std::optional<Header> read_header(std::span<const unsigned char> bytes, std::string& error);

struct Decoded {
    MediaItem item;     // straight RGBA frames; frame_ms the display time of each
    std::string error;  // why there is no item; empty when there is one
    bool ok() const { return error.empty(); }
};

// The header checked against `caps`, then the full decode. Safe on any bytes.
Decoded decode(std::span<const unsigned char> bytes, const Caps& caps = {});

}  // namespace rq::media
