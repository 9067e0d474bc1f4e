// rq_picture_check PICTURE STAMP : the build's check of one picture before it is embedded. Loads
// and renders it as the game would; on success writes STAMP, else prints the reason and fails.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

// Embedded pictures cannot reach other files: every reference must be inside the picture.
std::string outside_reference(const std::string& svg) {
    // The pattern is not anchored, so it also finds the `href` inside `xlink:href`. Group 1 is the
    // text between the quotes: `href="a.png"` yields `a.png`, which is returned, while `#glow`
    // passes as a reference within the picture.
    static const std::regex href(R"re(href\s*=\s*["']([^"']*)["'])re");
    for (std::sregex_iterator i(svg.begin(), svg.end(), href), end; i != end; ++i) {
        std::string target = (*i)[1];
        if (!target.starts_with("#") && !target.starts_with("data:")) return target;
    }
    return "";
}

// Returns an empty string when the picture passes, else the reason; main relies on this.
std::string check_svg(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave its state flags alone, so a failed
    // open shows here as failure without end of file.
    if (!in.good() && !in.eof()) return "cannot read the file";
    if (std::string ref = outside_reference(text); !ref.empty())
        return "refers to " + ref + " outside the picture; embed it or draw it inline";
    // GLib needs this null before a call that may set it. It is still null for the render below,
    // since a failed load returns first.
    GError* error = nullptr;
    RsvgHandle* svg =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!svg) {
        std::string why = error ? error->message : "not an SVG document";
        if (error) g_error_free(error);
        return why;
    }
    gboolean has_w = FALSE, has_h = FALSE, has_box = FALSE;
    RsvgLength w, h;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(svg, &has_w, &w, &has_h, &h, &has_box, &box);
    std::string why;
    // A viewBox alone is enough; without one, both width and height must be reported.
    if (!has_box && !(has_w && has_h)) why = "has no size (give it a viewBox, or a width and a height)";
    if (why.empty()) {
        // A small scratch surface will do: the pixels are thrown away and only the render's
        // success counts.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(s);
        RsvgRectangle viewport{0, 0, 64, 64};
        if (!rsvg_handle_render_document(svg, cr, &viewport, &error)) {
            why = std::string("does not render: ") + (error ? error->message : "unknown error");
            if (error) g_error_free(error);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    // Failures above are kept in `why` instead of returned, so the handle is released on every
    // path from here.
    g_object_unref(svg);
    return why;
}

std::string check_png(const std::string& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Cairo returns a surface object even on failure, never null, so the status must be read
    // before the size.
    cairo_status_t st = cairo_surface_status(s);
    std::string why;
    if (st != CAIRO_STATUS_SUCCESS)
        why = std::string("not a readable PNG: ") + cairo_status_to_string(st);
    else if (cairo_image_surface_get_width(s) <= 0 || cairo_image_surface_get_height(s) <= 0)
        why = "has no pixels";
    cairo_surface_destroy(s);
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rq_picture_check PICTURE STAMP\n");
        return 2;
    }
    std::string file = argv[1];
    std::string why;
    // The suffix alone picks the check, and case matters: `a.PNG` is refused.
    if (file.ends_with(".svg"))
        why = check_svg(file);
    else if (file.ends_with(".png"))
        why = check_png(file);
    else
        why = "not an SVG or PNG file";
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    // Reached only when `why` is empty, so a rejected picture gets no new stamp.
    std::ofstream(argv[2]) << "ok\n";
    return 0;
}
