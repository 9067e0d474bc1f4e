// Pictures made by the tests: PNG and GIF written byte by byte (so that any header can be made to
// lie), JPEG through SDL_image. Used by the decoder's and the loader's tests and the benchmark.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rq::samples {

inline void put_be32(std::string& s, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) s += char(v >> shift & 0xff);
}
inline void put_le16(std::string& s, unsigned v) {
    s += char(v & 0xff);
    s += char(v >> 8 & 0xff);
}

inline void png_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An 8-bit RGBA PNG of `width` x `height`, row by row from `rgba`; with no `rgba`, every pixel
// zero (deflated as the rows are made: a small file of a huge picture).
inline std::string png(uint32_t width, uint32_t height, const std::vector<unsigned char>& rgba = {}) {
    std::string out("\x89PNG\r\n\x1a\n", 8), ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    png_chunk(out, "IHDR", ihdr);
    z_stream z{};
    deflateInit(&z, 9);
    std::string idat;
    std::vector<unsigned char> buffer(1 << 16);
    auto feed = [&](const unsigned char* data, size_t n, int flush) {
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = uInt(n);
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in));
    };
    if (rgba.empty()) {
        std::vector<unsigned char> row(size_t(width) * 4 + 1, 0);
        for (uint32_t y = 0; y < height; ++y) feed(row.data(), row.size(), Z_NO_FLUSH);
    } else {
        for (uint32_t y = 0; y < height; ++y) {
            std::vector<unsigned char> row(1, 0);  // filter type none
            row.insert(row.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
            feed(row.data(), row.size(), Z_NO_FLUSH);
        }
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    png_chunk(out, "IDAT", idat);
    png_chunk(out, "IEND", "");
    return out;
}

// A baseline JPEG of one colour, through SDL_image.
inline std::string jpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    std::vector<char> buffer(size_t(width) * height * 4 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SaveJPG_RW(s, rw, 0, 95);
    std::string out(buffer.data(), size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

struct GifFrame {
    int x = 0, y = 0, w = 1, h = 1;
    std::vector<unsigned char> indices = {};  // w * h palette indices; empty: all 0
    int delay_cs = 0;
    int disposal = 0;
    int transparent = -1;  // a palette index shown as transparent
    long coded = -1;       // how many pixels the data codes; -1: all (fewer make a frame that lies)
};

// A GIF with a 256-colour global palette (`palette` first, then black), LZW data that a decoder
// reads with 9-bit codes (a clear code every 254 pixels), and a trailer unless told otherwise.
inline std::string gif(int width, int height, const std::vector<uint32_t>& palette,
                       const std::vector<GifFrame>& frames, bool trailer = true) {
    std::string out = "GIF89a";
    put_le16(out, unsigned(width));
    put_le16(out, unsigned(height));
    out += char(0xF7);  // global colours, 256 of them
    out += char(0);
    out += char(0);
    for (int i = 0; i < 256; ++i) {
        uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        out += char(c >> 16 & 0xff), out += char(c >> 8 & 0xff), out += char(c & 0xff);
    }
    for (const GifFrame& f : frames) {
        out += "\x21\xF9\x04";
        out += char((f.disposal & 7) << 2 | (f.transparent >= 0 ? 1 : 0));
        put_le16(out, unsigned(f.delay_cs));
        out += char(f.transparent >= 0 ? f.transparent : 0);
        out += char(0);
        out += char(0x2C);
        put_le16(out, unsigned(f.x));
        put_le16(out, unsigned(f.y));
        put_le16(out, unsigned(f.w));
        put_le16(out, unsigned(f.h));
        out += char(0);
        out += char(8);  // code size
        std::string data;
        uint32_t bits = 0;
        int count = 0;
        auto code = [&](unsigned c) {
            bits |= c << count;
            count += 9;
            while (count >= 8) data += char(bits & 0xff), bits >>= 8, count -= 8;
        };
        const size_t n = f.coded >= 0 ? size_t(f.coded) : size_t(f.w) * size_t(f.h);
        code(256);
        for (size_t i = 0; i < n; ++i) {
            if (i && i % 254 == 0) code(256);
            code(f.indices.empty() ? 0 : f.indices[i]);
        }
        code(257);
        if (count) data += char(bits & 0xff);
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t len = std::min<size_t>(255, data.size() - at);
            out += char(len);
            out += data.substr(at, len);
        }
        out += char(0);
    }
    if (trailer) out += char(0x3B);
    return out;
}

}  // namespace rq::samples
