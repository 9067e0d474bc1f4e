// The faces the game draws with: Noto Sans, and DejaVu Sans for the few signs Noto Sans lacks.
#pragma once

#include <pango/pangocairo.h>

#include <thread>

namespace rq {

// Every text is laid out at this size and drawn scaled to its own (render.cpp): with unhinted
// metrics glyph positions scale exactly, so one font of each face serves every size (design px).
inline constexpr float text_layout_size = 64;

// Makes fontconfig's configuration of this process hold only those families: our own, reading
// only their folders (through the system's caches), where the build found them; else the
// system's, narrowed to them. Looking for a face, pango has fontconfig sort every font it knows
// by fitness, and reading the system's configuration parses dozens of files; on a desktop with
// hundreds of fonts the two are a fifth of the time to the first frame. Call before anything
// draws text. Where the two families are not installed the configuration stays as it was; false
// then.
bool use_game_fonts();

// The context texts are laid out in: unhinted metrics, so that layouts scale (see above).
PangoContext* text_context(PangoFontMap* map);

// The game's fonts made ready on a thread while the window opens: the configuration above, then
// a font map holding both weights at text_layout_size with their glyphs shaped once.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // On the thread that draws, before its first renderer is made: waits for the warm-up and
    // makes its font map that thread's default (pango's default map is per thread).
    void hand_over();

private:
    std::thread m_thread;
    PangoFontMap* m_map = nullptr;
};

}  // namespace rq
