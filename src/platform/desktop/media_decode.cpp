#include "platform/desktop/media_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace rq::media {

namespace {

using Bytes = std::span<const unsigned char>;

unsigned be16(Bytes b, size_t at) {
    return unsigned(b[at]) << 8 | b[at + 1];
}
unsigned le16(Bytes b, size_t at) {
    return b[at] | unsigned(b[at + 1]) << 8;
}
uint32_t be32(Bytes b, size_t at) {
    return uint32_t(be16(b, at)) << 16 | be16(b, at + 2);
}

bool starts_with(Bytes b, std::string_view magic) {
    return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
}

std::string hex_byte(unsigned b) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%02x", b & 0xff);
    return s;
}

std::nullopt_t fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

// [SECTION] PNG

constexpr std::string_view png_signature{"\x89PNG\r\n\x1a\n", 8};

std::optional<Header> png_header(Bytes b, std::string& error) {
    // The image header must be the first chunk: length 13, "IHDR", width, height, ...
    if (b.size() < 8 + 8 + 8) return fail(error, "PNG: ends inside its image header");
    if (be32(b, 8) != 13 || be32(b, 12) != 0x49484452u) return fail(error, "PNG: no image header first");
    uint32_t width = be32(b, 16), height = be32(b, 20);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return fail(error, "PNG: a size of nothing or past any picture");
    // Every chunk whole up to the end chunk: the decoder's reader does not notice the end of the
    // bytes, and a file cut short could keep it reading for ever.
    for (size_t i = 8;;) {
        if (b.size() - i < 12) return fail(error, "PNG: ends before its end chunk");
        const uint32_t length = be32(b, i);
        const bool letters = std::all_of(&b[i + 4], &b[i + 8], [](unsigned char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (!letters) return fail(error, "PNG: a chunk of no known kind at " + std::to_string(i));
        if (length > INT32_MAX || b.size() - i - 12 < length) return fail(error, "PNG: ends inside a chunk");
        if (be32(b, i + 4) == 0x49454E44u) break;  // IEND
        i += 12 + size_t(length);
    }
    Header h;
    h.format = Format::Png;
    h.width = int(width), h.height = int(height);
    h.frame_pixels = long(width) * long(height);
    return h;
}

// [SECTION] JPEG
//
// Markers are found the way the decoder finds them: bytes up to an 0xFF are passed over, and so
// are fill bytes (more 0xFF) and stuffed zeros. The frame header before the first scan gives the
// size; a second one is refused, as the decoder refuses it.

bool jpeg_frame_marker(unsigned m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;  // not DHT, JPG, DAC
}

bool jpeg_standalone_marker(unsigned m) {
    return (m >= 0xD0 && m <= 0xD7) || m == 0x01;
}  // RSTn, TEM

// The marker after `i`, with `i` left past it; 0 at the end of the bytes.
unsigned jpeg_next_marker(Bytes b, size_t& i) {
    while (i < b.size()) {
        if (b[i++] != 0xFF) continue;
        while (i < b.size() && b[i] == 0xFF) ++i;
        if (i >= b.size()) return 0;
        if (unsigned m = b[i++]) return m;
    }
    return 0;
}

// `i` moved past a scan's entropy-coded data, onto the 0xFF of the marker that ends it.
void jpeg_skip_scan_data(Bytes b, size_t& i) {
    while (i < b.size()) {
        if (b[i] != 0xFF) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < b.size() && b[j] == 0xFF) ++j;
        if (j >= b.size()) break;
        if (b[j] != 0 && !(b[j] >= 0xD0 && b[j] <= 0xD7)) return;
        i = j + 1;
    }
    i = b.size();
}

std::optional<Header> jpeg_header(Bytes b, std::string& error) {
    std::optional<Header> frame;
    int scans = 0;
    size_t i = 2;  // past the start marker
    for (;;) {
        unsigned m = jpeg_next_marker(b, i);
        if (m == 0 || m == 0xD9) break;  // the end, or its marker
        if (m == 0xD8) return fail(error, "JPEG: a second start of image");
        if (jpeg_standalone_marker(m)) continue;
        if (i + 2 > b.size()) break;
        const size_t length = be16(b, i), end = i + length;
        if (length < 2) return fail(error, "JPEG: a segment shorter than its length field");
        if (jpeg_frame_marker(m)) {
            if (frame) return fail(error, "JPEG: a second frame header");
            if (length < 8 || end > b.size()) return fail(error, "JPEG: ends inside its frame header");
            Header h;
            h.format = Format::Jpeg;
            h.height = int(be16(b, i + 3)), h.width = int(be16(b, i + 5));
            if (h.width == 0 || h.height == 0) return fail(error, "JPEG: a frame header without a size");
            h.frame_pixels = long(h.width) * h.height;
            frame = h;
        } else if (m == 0xDA) {
            if (!frame) return fail(error, "JPEG: a scan before the frame header");
            ++scans;
            i = std::min(end, b.size());
            jpeg_skip_scan_data(b, i);
            continue;
        }
        if (end > b.size()) break;
        i = end;
    }
    if (!frame) return fail(error, "JPEG: no frame header");
    frame->scans = scans;
    return frame;
}

// [SECTION] GIF
//
// The whole file is walked block by block before anything is decoded, and only a file made of
// known blocks up to its trailer is taken. Each frame is then decoded on its own, from a small
// GIF of the header, its graphic control and its image block: the decoder scans loosely between
// blocks and could take a stray byte in an image's leftover data for another frame.

struct GifFrame {
    int x = 0, y = 0, w = 0, h = 0;
    size_t image = 0, image_end = 0;  // from the ',' through the data's terminator
    bool has_control = false;
    unsigned char control[4] = {};  // the graphic control block's packed byte, delay, transparent index
};

struct GifLayout {
    int width = 0, height = 0;  // the logical screen
    size_t screen_end = 0;      // past the header, the screen descriptor and the global colours
    std::vector<GifFrame> frames;
};

// `i` moved past a run of data sub-blocks and their terminator; false when the bytes end first.
bool gif_skip_sub_blocks(Bytes b, size_t& i) {
    while (i < b.size()) {
        size_t n = b[i++];
        if (n == 0) return true;
        if (b.size() - i < n) return false;
        i += n;
    }
    return false;
}

// Whether an image's codes are ones the decoder follows safely. It trusts every code: one naming
// an entry not yet made can chain its table into a loop that overruns its stack. So: after a
// clear code (repeated ones at the start aside) a literal, then codes naming an entry already made
// or the one being made. Entries then always point to earlier ones. The codes are read as the
// decoder reads them: one stream of bits across the sub-blocks, low bit first, growing a bit
// wide as the table fills.
bool gif_codes_sound(Bytes b, size_t data, size_t data_end, unsigned code_size) {
    std::vector<unsigned char> bits;
    for (size_t i = data; i < data_end;) {
        const size_t n = b[i++];
        bits.insert(bits.end(), b.begin() + std::ptrdiff_t(i), b.begin() + std::ptrdiff_t(i + n));
        i += n;
    }
    const unsigned clear = 1u << code_size, end = clear + 1, most = 4096;
    unsigned width = code_size + 1, next = clear + 2, limit = 2 * clear;
    size_t at = 0;  // in bits
    auto read = [&](unsigned& code) {
        if (at + width > bits.size() * 8) return false;
        code = 0;
        for (unsigned k = 0; k < width; ++k, ++at) code |= unsigned(bits[at / 8] >> (at % 8) & 1) << k;
        return true;
    };
    unsigned code = 0;
    do {  // the first codes
        if (!read(code)) return true;
    } while (code == clear);
    if (code >= clear) return false;
    while (read(code)) {
        if (code == end) return true;
        if (code == clear) {
            width = code_size + 1, next = clear + 2, limit = 2 * clear;
            if (!read(code)) return true;
            if (code >= clear) return false;
            continue;
        }
        if (code > next) return false;
        if (next < most && ++next >= limit && limit < most) limit *= 2, ++width;
    }
    return true;
}

std::optional<GifLayout> gif_layout(Bytes b, std::string& error) {
    if (b.size() < 13) return fail(error, "GIF: ends inside its screen descriptor");
    GifLayout g;
    g.width = int(le16(b, 6)), g.height = int(le16(b, 8));
    if (g.width == 0 || g.height == 0) return fail(error, "GIF: a screen without a size");
    size_t i = 13;
    if (b[10] & 0x80) i += 3u * (2u << (b[10] & 7));
    if (i > b.size()) return fail(error, "GIF: ends inside its colour table");
    g.screen_end = i;
    GifFrame next;
    const std::string truncated = "GIF: ends before its trailer";
    for (;;) {
        if (i >= b.size()) return fail(error, truncated);
        const size_t block = i;
        unsigned c = b[i++];
        if (c == 0x3B) break;  // the trailer
        if (c == 0x21) {       // an extension: label, then sub-blocks
            if (i >= b.size()) return fail(error, truncated);
            unsigned label = b[i++];
            if (label == 0xF9) {
                if (i >= b.size() || b[i] < 4 || b.size() - i < 5u)
                    return fail(error, "GIF: a graphic control block shorter than its fields");
                next.has_control = true;
                std::memcpy(next.control, &b[i + 1], 4);
            }
            if (!gif_skip_sub_blocks(b, i)) return fail(error, truncated);
            continue;
        }
        if (c != 0x2C)
            return fail(error, "GIF: a stray byte " + hex_byte(c) + " at " + std::to_string(block));
        if (b.size() - i < 9) return fail(error, truncated);
        next.x = int(le16(b, i)), next.y = int(le16(b, i + 2));
        next.w = int(le16(b, i + 4)), next.h = int(le16(b, i + 6));
        const unsigned packed = b[i + 8];
        i += 9;
        if (next.w == 0 || next.h == 0) return fail(error, "GIF: a frame without a size");
        if (packed & 0x80) i += 3u * (2u << (packed & 7));
        if (i >= b.size()) return fail(error, truncated);
        const unsigned code_size = b[i++];
        if (code_size < 2 || code_size > 8)
            return fail(error, "GIF: a code size of " + std::to_string(code_size));
        const size_t data = i;
        if (!gif_skip_sub_blocks(b, i)) return fail(error, truncated);
        if (!gif_codes_sound(b, data, i - 1, code_size))
            return fail(error, "GIF: codes naming entries not yet made");
        next.image = block, next.image_end = i;
        g.frames.push_back(next);
        next = GifFrame{};
    }
    if (g.frames.empty()) return fail(error, "GIF: no frame");
    return g;
}

std::optional<Header> gif_header(Bytes b, std::string& error) {
    std::optional<GifLayout> g = gif_layout(b, error);
    if (!g) return std::nullopt;
    Header h;
    h.format = Format::Gif;
    h.width = g->width, h.height = g->height;
    h.frames = int(g->frames.size());
    for (const GifFrame& f : g->frames) h.frame_pixels += long(f.w) * f.h;
    return h;
}

// [SECTION] Decoding

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

using Loader = SDL_Surface* (*)(SDL_RWops*);

Surface load(Bytes b, Loader loader) {
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
    if (!rw) return nullptr;
    Surface s(loader(rw));
    SDL_RWclose(rw);
    return s;
}

// A surface as straight RGBA bytes; empty when it cannot be read.
std::vector<unsigned char> rgba_of(SDL_Surface* s) {
    std::vector<unsigned char> out(size_t(s->w) * size_t(s->h) * 4);
    if (s->format->format == SDL_PIXELFORMAT_INDEX8 && s->format->palette) {
        const SDL_Palette* pal = s->format->palette;
        Uint32 key = 0;
        const bool keyed = SDL_GetColorKey(s, &key) == 0;
        unsigned char* o = out.data();
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const unsigned char*>(s->pixels) + size_t(y) * s->pitch;
            for (int x = 0; x < s->w; ++x, o += 4) {
                const unsigned index = row[x];
                if (index >= unsigned(pal->ncolors)) continue;  // left transparent
                const SDL_Color& c = pal->colors[index];
                o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = keyed && index == key ? 0 : c.a;
            }
        }
        return out;
    }
    // RGBA32 is R, G, B, A in memory whatever the machine's byte order. Surfaces already in it
    // (the usual PNG) are copied as they are, without a converted copy in between.
    Surface converted;
    SDL_Surface* rgba = s;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        rgba = converted.get();
    }
    if (!rgba) return {};
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + size_t(y) * s->w * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(s->w) * 4);
    return out;
}

Decoded failed(std::string why) {
    Decoded d;
    d.error = std::move(why);
    return d;
}

Decoded decode_still(Bytes b, const Header& h, Loader loader) {
    Surface s = load(b, loader);
    if (!s) return failed(std::string("decoder: ") + SDL_GetError());
    if (s->w != h.width || s->h != h.height) return failed("decoder: a size other than the header's");
    std::vector<unsigned char> rgba = rgba_of(s.get());
    if (rgba.empty()) return failed("decoder: pixels it cannot convert");
    Decoded d;
    d.item.width = h.width, d.item.height = h.height;
    d.item.frames.push_back(std::move(rgba));
    d.item.frame_ms.push_back(0);
    return d;
}

// Draws the opaque pixels of a frame's own picture onto the screen-sized canvas.
void draw_frame(std::vector<unsigned char>& canvas, int width, int height, const GifFrame& f,
                const std::vector<unsigned char>& pixels) {
    for (int y = 0; y < f.h; ++y) {
        const int cy = f.y + y;
        if (cy >= height) break;
        for (int x = 0; x < f.w; ++x) {
            const int cx = f.x + x;
            if (cx >= width) break;
            const unsigned char* p = &pixels[(size_t(y) * f.w + x) * 4];
            if (p[3] == 0) continue;
            std::memcpy(&canvas[(size_t(cy) * width + cx) * 4], p, 4);
        }
    }
}

void clear_rect(std::vector<unsigned char>& canvas, int width, int height, const GifFrame& f) {
    for (int y = f.y; y < std::min(height, f.y + f.h); ++y)
        for (int x = f.x; x < std::min(width, f.x + f.w); ++x)
            std::memset(&canvas[(size_t(y) * width + x) * 4], 0, 4);
}

Decoded decode_gif(Bytes b) {
    std::string error;
    std::optional<GifLayout> g = gif_layout(b, error);
    if (!g) return failed(error);
    Decoded d;
    MediaItem& item = d.item;
    item.width = g->width, item.height = g->height;
    std::vector<unsigned char> canvas(size_t(g->width) * size_t(g->height) * 4), saved;
    std::vector<unsigned char> one;  // a frame alone as a GIF of its own
    const GifFrame* previous = nullptr;
    for (const GifFrame& f : g->frames) {
        one.assign(b.begin(), b.begin() + std::ptrdiff_t(g->screen_end));
        if (f.has_control)
            one.insert(one.end(), {0x21, 0xF9, 4, f.control[0], f.control[1], f.control[2], f.control[3], 0});
        one.insert(one.end(), b.begin() + std::ptrdiff_t(f.image), b.begin() + std::ptrdiff_t(f.image_end));
        one.push_back(0x3B);
        Surface s = load(one, IMG_LoadGIF_RW);
        if (!s) return failed(std::string("decoder: ") + SDL_GetError());
        if (s->w != f.w || s->h != f.h) return failed("decoder: a frame size other than its block's");
        std::vector<unsigned char> pixels = rgba_of(s.get());
        if (pixels.empty()) return failed("decoder: pixels it cannot convert");

        // What the previous frame asked to leave behind it: 2 the background (nothing), 3 the
        // canvas as it was before that frame.
        const unsigned disposal = f.has_control ? (f.control[0] >> 2) & 7 : 0;
        if (previous) {
            const unsigned before = previous->has_control ? (previous->control[0] >> 2) & 7 : 0;
            if (before == 2) clear_rect(canvas, g->width, g->height, *previous);
            if (before == 3 && !saved.empty()) canvas = saved;
        }
        if (disposal == 3) saved = canvas;
        draw_frame(canvas, g->width, g->height, f, pixels);
        item.frames.push_back(canvas);
        // Delays under 20 ms mean "unset" in practice; browsers show such frames for 100 ms.
        const unsigned delay_cs = f.has_control ? f.control[1] | unsigned(f.control[2]) << 8 : 0;
        item.frame_ms.push_back(delay_cs < 2 ? 100 : int(delay_cs) * 10);
        previous = &f;
    }
    return d;
}

}  // namespace

std::optional<Header> read_header(Bytes bytes, std::string& error) {
    if (starts_with(bytes, png_signature)) return png_header(bytes, error);
    if (starts_with(bytes, "\xFF\xD8\xFF")) return jpeg_header(bytes, error);
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return gif_header(bytes, error);
    return fail(error, "not a PNG, JPEG or GIF");
}

Decoded decode(Bytes bytes, const Caps& caps) {
    std::string error;
    std::optional<Header> h = read_header(bytes, error);
    if (!h) return failed(error);
    const std::string size = std::to_string(h->width) + "x" + std::to_string(h->height);
    if (h->width > caps.width || h->height > caps.height)
        return failed("too large: " + size + " (at most " + std::to_string(caps.width) + "x" +
                      std::to_string(caps.height) + ")");
    if (h->frames > caps.frames)
        return failed("too many frames: " + std::to_string(h->frames) + " (at most " +
                      std::to_string(caps.frames) + ")");
    const long pixels = long(h->width) * h->height * h->frames;
    if (pixels > caps.pixels || h->frame_pixels > caps.pixels)
        return failed("too many pixels: " + std::to_string(std::max(pixels, h->frame_pixels)) + " (at most " +
                      std::to_string(caps.pixels) + ")");
    if (h->scans > caps.jpeg_scans)
        return failed("too many scans: " + std::to_string(h->scans) + " (at most " +
                      std::to_string(caps.jpeg_scans) + ")");
    switch (h->format) {
        case Format::Png: return decode_still(bytes, *h, IMG_LoadPNG_RW);
        case Format::Jpeg: return decode_still(bytes, *h, IMG_LoadJPG_RW);
        case Format::Gif: return decode_gif(bytes);
    }
    return failed("unknown format");
}

}  // namespace rq::media
