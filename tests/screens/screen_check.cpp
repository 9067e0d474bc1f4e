// screen_check SCRIPT REFERENCE ACTUAL: runs a driver script against the game, renders the screen
// it ends on at the design size into ACTUAL, and compares it with the REFERENCE picture.
//
// Pixels differ when a channel differs by more than channel_tolerance; the screen matches while
// at most pixel_tolerance pixels differ (antialiasing that a library update may move), which a
// changed word or a moved control is well beyond. On a mismatch ACTUAL stays, with ACTUAL's
// ".diff.png" beside it: the reference faded, the differing pixels in red. With RQ_RERECORD=1 the
// reference is written anew instead.
//
// Exit status: 0 when it matches (or was recorded), 1 when it does not, 2 when it cannot check.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "driver/script_driver.h"
#include "platform/desktop/render.h"

namespace {

constexpr int channel_tolerance = 24;  // of 255
constexpr int pixel_tolerance = 64;    // of 921,600 at 1280x720

struct Image {
    cairo_surface_t* surface = nullptr;
    explicit Image(const std::string& file) : surface(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Image() { cairo_surface_destroy(surface); }
    Image(const Image&) = delete;
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
    }
};

int channel_difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16, 24})
        most = std::max(most,
                        std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
    return most;
}

int cannot(const std::string& why) {
    std::cerr << "screen_check: " << why << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) return cannot("usage: screen_check SCRIPT REFERENCE ACTUAL [WIDTH HEIGHT]");
    const std::string script = argv[1], reference = argv[2], actual = argv[3];
    // The window's size in pixels: the design size unless given (a phone's 844x390, say).
    const int width = argc == 6 ? std::atoi(argv[4]) : static_cast<int>(rq::design_width);
    const int height = argc == 6 ? std::atoi(argv[5]) : static_cast<int>(rq::design_height);
    if (width <= 0 || height <= 0) return cannot("the size must be two whole numbers above 0");
    const std::filesystem::path diff = std::filesystem::path(actual).replace_extension(".diff.png");
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(actual).parent_path(), ignored);
    std::filesystem::remove(diff, ignored);

    {
        // Unless the command line gives the size, a script may ask for one in its first line,
        // "# 844x390: …" (a phone's); otherwise the design size.
        int screen_w = width, screen_h = height;
        if (std::ifstream first(script); first && argc == 4) {
            std::string line;
            std::getline(first, line);
            int w = 0, h = 0;
            if (std::sscanf(line.c_str(), "# %dx%d:", &w, &h) == 2 && w > 0 && h > 0)
                screen_w = w, screen_h = h;
        }
        std::ifstream in(script);
        if (!in) return cannot("cannot open " + script);
        std::ostringstream said;
        rq::ScriptDriver driver({}, said, said);
        if (int status = driver.run(in, script); status != 0) {
            std::cerr << said.str();
            return cannot(script + " did not run to its end (status " + std::to_string(status) + ")");
        }
        const std::string why = rq::render_png(driver.game().stage(), actual, screen_w, screen_h);
        if (!why.empty()) return cannot(why);
    }

    const char* rerecord = std::getenv("RQ_RERECORD");
    if (rerecord && std::strcmp(rerecord, "1") == 0) {
        std::filesystem::copy_file(actual, reference, std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        if (ignored) return cannot("cannot write " + reference + ": " + ignored.message());
        std::cout << "recorded " << reference << "\n";
        return 0;
    }

    Image want(reference), got(actual);
    if (!want.ok()) return cannot("no reference " + reference + " (RQ_RERECORD=1 records it)");
    if (!got.ok()) return cannot("cannot read " + actual);
    if (want.width() != got.width() || want.height() != got.height())
        return cannot(reference + " is " + std::to_string(want.width()) + "x" +
                      std::to_string(want.height()) + ", the screen " + std::to_string(got.width()) + "x" +
                      std::to_string(got.height()));

    int differ = 0, x0 = got.width(), y0 = got.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (channel_difference(want.row(y)[x], got.row(y)[x]) > channel_tolerance) {
                ++differ;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (differ <= pixel_tolerance) return 0;

    // The reference at a third of its strength over white, the differing pixels in red.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, got.width(), got.height());
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, want.surface, 0, 0);
    cairo_paint_with_alpha(cr, 0.33);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    for (int y = 0; y < got.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out) +
                                                     y * cairo_image_surface_get_stride(out));
        for (int x = 0; x < got.width(); ++x)
            if (channel_difference(want.row(y)[x], got.row(y)[x]) > channel_tolerance) row[x] = 0xFFFF0000;
    }
    cairo_surface_mark_dirty(out);
    cairo_surface_write_to_png(out, diff.c_str());
    cairo_surface_destroy(out);

    std::cerr << reference << ": " << differ << " pixels differ (at most " << pixel_tolerance
              << " may), within " << x0 << "," << y0 << " " << (x1 - x0 + 1) << "x" << (y1 - y0 + 1) << ".\n"
              << "  the screen now: " << actual << "\n  where it differs: " << diff.string()
              << "\n  if the change is meant: RQ_RERECORD=1 ctest -R screen."
              << std::filesystem::path(script).stem().string() << "\n";
    return 1;
}
