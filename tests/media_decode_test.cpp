// The promotional item's decoder: PNG, JPEG and GIF pictures and animations decoded to straight
// RGBA; everything else, and everything past a cap, refused from its header with a reason.
#include "platform/desktop/media_decode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adapter_test_util.h"
#include "media_samples.h"

namespace rq {
namespace {

using media::decode;
using media::Decoded;

// Feeds the decoder pictures built in memory or read from the fuzz folders, and checks the pixels,
// frame delays and refusal texts it gives back. Inputs are strings, viewed here as bytes without a
// copy, so the string must outlive the use of the span; a temporary passed inside the decode call
// lasts until that full expression ends. Expected and decoded pixels are then compared as
// four-byte vectors.
std::span<const unsigned char> bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::vector<unsigned char> pixel(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return {r, g, b, a};
}

// The RGBA of pixel (x, y) of a frame.
std::vector<unsigned char> at(const MediaItem& item, size_t frame, int x, int y) {
    // Rows follow one another without padding, four bytes a pixel: in a picture 4 wide, (3, 1)
    // starts at (1 * 4 + 3) * 4 = 28. Nothing checks the range, so callers assert the frame count
    // first.
    auto p = item.frames[frame].begin() + (ptrdiff_t(y) * item.width + x) * 4;
    return {p, p + 4};
}

TEST(MediaDecode, PngKeepsEveryPixelAndItsAlpha) {
    // Includes a blue pixel with alpha 0 and colours under partial alpha, which multiplying by
    // alpha would destroy; the exact comparison below therefore proves that the alpha is straight.
    const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0,   255, 0,   128, 0, 0, 255, 0,
                                             1,   2, 3, 4,   250, 251, 252, 253, 9, 8, 7,   255};
    Decoded d = decode(bytes(samples::png(3, 2, rgba)));
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.item.width, 3);
    EXPECT_EQ(d.item.height, 2);
    ASSERT_EQ(d.item.frames.size(), 1u);
    EXPECT_EQ(d.item.frames[0], rgba);
}

TEST(MediaDecode, JpegIsDecodedOpaque) {
    Decoded d = decode(bytes(samples::jpeg(16, 8, 200, 30, 40)));
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.item.width, 16);
    EXPECT_EQ(d.item.height, 8);
    std::vector<unsigned char> p = at(d.item, 0, 7, 3);
    // JPEG is lossy, so the colours get a tolerance of 6 either way, while alpha must be exactly
    // 255.
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 30, 6);
    EXPECT_NEAR(p[2], 40, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(MediaDecode, GifAnimationKeepsItsFramesTheirDelaysAndWhatEachLeavesBehind) {
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<samples::GifFrame> frames(3);
    // The numbers are x, y, width, height, then the palette indices, the delay in hundredths of a
    // second and the disposal. Here 10 becomes 100 ms, and disposal 2 clears the frame's area once
    // it has been shown.
    frames[0] = {0, 0, 4, 2, std::vector<unsigned char>(8, 0), 10, 2};  // red, then cleared
    // Disposal 3 puts back the canvas as it was before this frame, which is already the cleared
    // one, so neither red nor green may remain in the third frame.
    frames[1] = {1, 0, 2, 1, {1, 1}, 0, 3};                             // green, then undone
    // The last number makes index 3 transparent, so its second pixel must let the empty canvas
    // show through.
    frames[2] = {0, 1, 2, 1, {2, 3}, 50, 0, 3};                         // blue and a transparent pixel
    Decoded d = decode(bytes(samples::gif(4, 2, palette, frames)));
    ASSERT_TRUE(d.ok()) << d.error;
    ASSERT_EQ(d.item.frames.size(), 3u);
    EXPECT_EQ(d.item.width, 4);
    EXPECT_EQ(d.item.height, 2);
    EXPECT_EQ(d.item.frame_ms, (std::vector<int>{100, 100, 500})) << "an unset delay shows for 100 ms";
    const auto red = pixel(255, 0, 0, 255), green = pixel(0, 255, 0, 255), blue = pixel(0, 0, 255, 255),
               none = pixel(0, 0, 0, 0);
    EXPECT_EQ(at(d.item, 0, 0, 0), red);
    EXPECT_EQ(at(d.item, 0, 3, 1), red);
    EXPECT_EQ(at(d.item, 1, 0, 0), none) << "the first frame asked for its area to be cleared";
    EXPECT_EQ(at(d.item, 1, 1, 0), green);
    EXPECT_EQ(at(d.item, 1, 2, 0), green);
    EXPECT_EQ(at(d.item, 2, 1, 0), none) << "the second frame asked for the canvas before it back";
    EXPECT_EQ(at(d.item, 2, 0, 1), blue);
    EXPECT_EQ(at(d.item, 2, 1, 1), none) << "its transparent index";
}

// The frame gives no indices, so its nine pixels use palette entry 0, 0x102030, and the far corner
// shows that the whole area was filled.
TEST(MediaDecode, OneFrameGifIsAStill) {
    Decoded d = decode(bytes(samples::gif(3, 3, {0x102030}, {{0, 0, 3, 3}})));
    ASSERT_TRUE(d.ok()) << d.error;
    ASSERT_EQ(d.item.frames.size(), 1u);
    EXPECT_EQ(at(d.item, 0, 2, 2), pixel(0x10, 0x20, 0x30, 255));
}

TEST(MediaDecode, EveryPictureOfTheFuzzSeedsDecodes) {
    // Made by another encoder: palette, grey, 16-bit and interlaced PNGs, baseline, progressive,
    // grey and CMYK JPEGs, interlaced, transparent and animated GIFs.
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(RQ_SOURCE_DIR "/tests/fuzz/corpus")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("broken-", 0) == 0) continue;
        Decoded d = decode(bytes(testing::slurp(e.path().string())));
        EXPECT_TRUE(d.ok()) << name << ": " << d.error;
        ++pictures;
    }
    // Without a minimum, an empty folder would let the test pass with nothing decoded.
    EXPECT_GE(pictures, 12);
}

TEST(MediaDecode, CapsHoldAtTheirLimits) {
    // 4096 x 1024 is exactly the pixel cap.
    EXPECT_TRUE(decode(bytes(samples::png(4096, 1024))).ok());
    // One row more: 4096 * 1025 = 4198400, which is 4096 over the cap, while both sides stay
    // within 4096, so only the pixel count can refuse it.
    Decoded over = decode(bytes(samples::png(4096, 1025)));
    EXPECT_EQ(over.error, "too many pixels: 4198400 (at most 4194304)");
    // On a 2 x 2 canvas even 121 frames come to just 484 pixels, so the frame cap is tested apart
    // from the pixel cap.
    std::vector<samples::GifFrame> frames(120);
    EXPECT_TRUE(decode(bytes(samples::gif(2, 2, {}, frames))).ok());
    frames.resize(121);
    EXPECT_EQ(decode(bytes(samples::gif(2, 2, {}, frames))).error, "too many frames: 121 (at most 120)");
}

// A JPEG header of `sof` then `sos` scans, with no picture data.
std::string jpeg_markers(int sofs, int scans, bool sos_first = false) {
    std::string out = "\xFF\xD8";
    // The explicit lengths, 13 here and 10 below, keep the zero bytes; built from the literal
    // alone, the string would end at the first one.
    const std::string sof = std::string("\xFF\xC2\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
    const std::string sos =
        std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + "\x12\x34\xFF\x00\x56";
    // This scan comes on top of those counted by `scans`.
    if (sos_first) out += sos;
    for (int i = 0; i < sofs; ++i) out += sof;
    for (int i = 0; i < scans; ++i) out += sos;
    return out + "\xFF\xD9";
}

TEST(MediaDecode, RefusesWhatIsNotAPictureOrPastACapWithTheReason) {
    const std::string good_png = samples::png(2, 2, std::vector<unsigned char>(16, 7));
    std::string not_ihdr = good_png;
    // The signature takes 8 bytes and the chunk length 4, so byte 12 is the first letter of the
    // chunk's type.
    not_ihdr[12] = 'X';
    std::string corrupt = good_png;
    // The end chunk takes the last 12 bytes and the data chunk's checksum the 4 before it, so this
    // overwrites the last 4 bytes of compressed data. The chunk lengths still agree, which leaves
    // the fault for the decoder itself to report.
    corrupt.replace(corrupt.size() - 20, 4, "oops");
    std::vector<samples::GifFrame> ten_thousand(10000);
    std::string stray = samples::gif(2, 2, {}, {{}});
    // Goes in just before the trailer, where a new block would have to begin.
    stray.insert(stray.size() - 1, "\x55");
    std::string zero_frame = samples::gif(2, 2, {}, {{0, 0, 0, 1}});
    std::string big_code = samples::gif(2, 2, {}, {{}});
    big_code[13 + 768 + 8 + 10] = 12;  // past header, palette, control block and descriptor
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;  // a prefix of the reason
    };
    // The GIF of big frames shows that the pixel cap counts the whole canvas for each frame: its
    // frames are 1 x 1, yet 2 * 2000 * 2000 = 8000000 passes 4194304, while a single one would
    // fit.
    const Case cases[] = {
        {"nothing", "", "not a PNG, JPEG or GIF"},
        {"a web page", "<!doctype html><html><body>promo</body></html>", "not a PNG, JPEG or GIF"},
        {"a script", "#!/bin/sh\nrm -rf ~\n", "not a PNG, JPEG or GIF"},
        {"an SVG", "<svg xmlns='http://www.w3.org/2000/svg'/>", "not a PNG, JPEG or GIF"},
        {"a PNG signature alone", good_png.substr(0, 8), "PNG: ends inside its image header"},
        {"a PNG without its header first", not_ihdr, "PNG: no image header first"},
        {"a PNG of no size", samples::png(0, 5, {}), "PNG: a size of nothing"},
        {"a PNG far too wide", samples::png(5000, 1, {}), "too large: 5000x1 (at most 4096x4096)"},
        {"a PNG bomb", samples::png(8000, 8000), "too large: 8000x8000"},
        {"a PNG whose data is broken", corrupt, "decoder: "},
        {"a PNG cut short", good_png.substr(0, good_png.size() - 5), "PNG: ends before its end chunk"},
        {"a PNG cut inside a chunk", good_png.substr(0, 50), "PNG: ends inside a chunk"},
        {"a JPEG without a frame header", jpeg_markers(0, 0), "JPEG: no frame header"},
        {"a JPEG with two frame headers", jpeg_markers(2, 1), "JPEG: a second frame header"},
        {"a JPEG scan before its frame", jpeg_markers(1, 1, true), "JPEG: a scan before the frame header"},
        {"a JPEG of endless scans", jpeg_markers(1, 65), "too many scans: 65 (at most 64)"},
        {"a JPEG cut short", samples::jpeg(8, 8, 1, 2, 3).substr(0, 30), "JPEG: "},
        {"a GIF of 10,000 frames", samples::gif(1, 1, {}, ten_thousand), "too many frames: 10000"},
        {"a GIF of 50,000 x 50,000", samples::gif(50000, 50000, {}, {{0, 0, 1, 1}}),
         "too large: 50000x50000"},
        {"a GIF of big frames", samples::gif(2000, 2000, {}, {{0, 0, 1, 1}, {0, 0, 1, 1}}),
         "too many pixels"},
        {"a GIF without its trailer", samples::gif(2, 2, {}, {{}}, false), "GIF: ends before its trailer"},
        {"a GIF with a stray byte", stray, "GIF: a stray byte 0x55"},
        {"a GIF frame of no size", zero_frame, "GIF: a frame without a size"},
        {"a GIF code size past the format", big_code, "GIF: a code size of 12"},
        {"a GIF without frames", samples::gif(2, 2, {}, {}), "GIF: no frame"},
        {"a GIF whose codes name entries not yet made",
         testing::slurp(RQ_SOURCE_DIR
                        "/tests/fuzz/crashers/gif-codes-looping-through-the-table-overran-the-decoder.gif"),
         "GIF: codes naming entries not yet made"},
    };
    for (const Case& c : cases) {
        Decoded d = decode(bytes(c.bytes));
        EXPECT_FALSE(d.ok()) << c.what;
        // A refusal must not hand over frames decoded before the fault was found.
        EXPECT_TRUE(d.item.frames.empty()) << c.what;
        // Compares only as many characters as the expected text has, so rows such as "decoder: "
        // do not depend on a library's wording.
        EXPECT_EQ(d.error.substr(0, c.error.size()), c.error) << c.what << ": " << d.error;
    }
}

}  // namespace
}  // namespace rq
