// The desktop renderer: draws what is on the stage with cairo and pango.
//
// The stage's design size is shown on the output as the player's option says (StageFit): kept in
// shape, centred, with the backgrounds' gradient in the margins, or stretched on both axes from
// the top-left corner. Everything is drawn as vectors at the
// output resolution: text is laid out in design units and rasterised through the output
// transform, never scaled as a bitmap. Text layouts, pictures and the pixels of looks that stand
// still are kept between frames (at most some 16 MB of pixels).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/stage.h"

typedef struct _cairo cairo_t;

namespace rq {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the on-screen tree of `stage` into `cr`, whose target is `width` x `height` device
    // units, over what is there, fitted as the stage's option says or as `fit` says; with
    // `backdrop`, over the backgrounds' gradient painted first where the stage leaves margins.
    // Runs no frame action. The context's state is restored.
    void draw(Stage& stage, cairo_t* cr, int width, int height);
    void draw(Stage& stage, cairo_t* cr, int width, int height, StageFit fit, bool backdrop);

    // Brings a target that holds the frame of this renderer's previous draw_changes() up to date:
    // clears and redraws only the areas where something drawn changed, and returns them (none
    // when nothing changed). The first call, a new size or forget() redraw the whole target.
    std::vector<PixelRect> draw_changes(Stage& stage, cairo_t* cr, int width, int height);
    void forget();

    // The font size a text item is drawn at, in its own units: its style's size, or smaller when
    // the renderer shrinks it to fit its box. 0 for an item that draws no text.
    float text_size(art::PackedLook::ItemRef text);
    // The texts the last draw laid out, in drawing order (a kept picture of a look lays out
    // nothing), each with its box, its style's size and the size it was drawn at to fit the box.
    struct DrawnText {
        std::string text;
        art::Rect box;
        float size, drawn;
    };
    const std::vector<DrawnText>& drawn_texts() const;

    // The map from design coordinates to an output of that size.
    static Transform view(int width, int height, StageFit fit);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The pixels a Picture item shows (its `asset` names them), registered at run time, such as a
// downloaded promotional image: premultiplied ARGB32 (cairo's and SDL's ARGB8888), row after row.
struct PicturePixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // width * height
};

// Registers or replaces the pixels shown under `name`, for every renderer: frames drawn afterwards
// show them, scaled into each item's box. A Picture item of a name with no pixels draws nothing.
// Safe to call from any thread.
void register_picture(const std::string& name, PicturePixels pixels);
void unregister_picture(const std::string& name);

// Renders the stage at `width` x `height` into a PNG file. Empty on success, else the reason.
std::string render_png(Stage& stage, const std::string& file, int width, int height);

}  // namespace rq
