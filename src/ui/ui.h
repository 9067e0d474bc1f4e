// The design system: palette, type, and the looks every screen is made of (cards, buttons, text,
// icons, stars, hearts). Everything returns art data; nothing here draws.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/art.h"
#include "runtime/scene.h"
#include "ui/palette.h"
#include "ui/shapes.h"

namespace rq::ui {

using art::Color;
using art::Look;
using art::Rect;

// One accent colour per level, as 0xRRGGBB: the shell's first, then levels 1 to accent_levels
// (levels::list is checked against it).
inline constexpr std::array<unsigned, 6> accents{0x2BB3A8, 0x3FA7D6, 0xB87333, 0x7B61C9, 0xE07A3F, 0x3FB68B};
inline constexpr int accent_levels = static_cast<int>(accents.size()) - 1;
// Level `level`'s accent, 0 for the shell's. Another number is a mistake: an assertion, and the
// shell's colour in a release build.
Color accent(int level);

// WCAG contrast ratio of two opaque colours, 1 to 21.
float contrast(Color a, Color b);
// `c` darkened just enough that white text on it reaches `ratio` (unchanged when it does).
Color under_white(Color c, float ratio = 4.5f);
// The accent as the face of a control with a white label: accent(level) under_white.
Color accent_face(int level);

enum class Icon {
    Back,
    MusicOn,
    MusicOff,
    Exit,
    Share,
    Social,
    Close,
    Lock,
    Play,
    Check,
    Cross,
    Gear,
    Minus,
    Plus
};

enum class ButtonStyle { Primary, Secondary, Answer, Danger };

// Whether the chosen language reads from right to left: its screens are laid out mirrored where
// reading order matters (the back control, the stars filling), its texts run from the right.
bool right_to_left();

art::Item text_item(Rect box, std::string text, float size = 30, int weight = 400, Color color = palette::ink,
                    art::Align align = art::Align::Center);

Look background(int level = 0);  // the full 1280x720 screen background
// The backgrounds' gradient in design units, top to bottom; beyond the stage it goes on in its end
// colours, so the margins round a stage kept in shape read as part of the screen.
art::Paint background_paint();
Look card(Rect r, Color fill = palette::card, float radius = 24);
// The veil under a card that stands over the whole screen: the stage and any margins round it.
art::Item scrim(Color c = Color::hex(0x06202B, 0.66f));
Look text(Rect box, std::string text, float size = 30, int weight = 400, Color color = palette::ink,
          art::Align align = art::Align::Center);
Look button(Rect r, std::string label, ButtonStyle style = ButtonStyle::Primary, int level = 0);
Look icon(Icon which, Rect r, Color color = palette::on_dark);
Look round_button(Icon which, float cx, float cy, float radius = 36, Color fill = palette::card,
                  Color ink = palette::ink);
Look star(float cx, float cy, float radius, bool filled);
Look heart(float cx, float cy, float size, bool full);
Look join(Look a, const Look& b);     // b drawn over a
void add(Look& l, const Look& more);  // `more` drawn over l
void add(Look& l, art::Item it);
Look faded(Look l, float alpha);  // every item's alpha times `alpha`
// A label on one line, set smaller when it must to fit `box`.
art::Item line_label(Rect box, std::string_view text, float size = 24, int weight = 700,
                     Color color = palette::ink, art::Align align = art::Align::Center);
// Drawn over the scene for access play: the keyboard focus ring around `focus` (a bright band with
// a dark edge, so it reads on the dark backgrounds and on white cards alike) and a sky-blue band
// round the piece held by tap to place (`held`). Either may be empty; null when both are. One
// look per pair of areas, kept while they stay the same (renderers know looks by address).
art::LookPtr access_overlay(Rect focus, Rect held);

// Clip definitions of the common controls, with their hit area set to the face and their label
// as their name for screen readers.
ClipDefPtr button_clip(std::string kind, Rect r, std::string label, ButtonStyle style = ButtonStyle::Primary,
                       int level = 0);
// A passing note over the title: frame 1 shows nothing and rests; each message has its own
// span of frames starting at its label, and the clip comes back to rest at the end of the span.
inline constexpr int toast_ticks = 48;  // 2 s at 24 Hz
struct ToastMessage {
    std::string label;
    std::string text;
};
ClipDefPtr toast_clip(std::string kind, const std::vector<ToastMessage>& messages);
// A control's hit area: what it draws, grown about its centre to at least touch size.
inline constexpr float touch_size = 80;  // design units: 44 px on a 390-px-tall landscape phone
Rect touch_area(Rect drawn);
// An answer's own feedback: frames "right" and "wrong" show it tinted green or red (the wrong one
// shaking) for the feedback's span, then it rests on frame 1 again. Answer-style buttons have it.
// Screen readers call the control "Answer: LABEL".
inline constexpr int answer_feedback_ticks = 23;  // as long as the feedback clips take to count
void add_answer_feedback(ClipBuilder& b, Rect r, const std::string& label);
// A round back control drawn at its own origin, named "Back": place it at layout::back.
ClipDefPtr back_button_clip(std::string kind);
ClipDefPtr text_clip(std::string kind, Rect box, std::string text, float size = 30, int weight = 400,
                     Color color = palette::ink);

namespace layout {
// Where the shared pieces of every screen stand, in design px.
inline constexpr Rect title{110, 6, 530, 56};              // the banner's title, clear of the offline icon
inline constexpr Rect hearts{700, 14, 250, 40};            // the lives meter
inline constexpr Rect back{24, 84, 72, 72};                // every screen's back control
inline constexpr Rect content{120, 84, 1040, 560};         // a screen's own content
inline constexpr Rect counters{24, 662, 424, 50};          // correct and wrong counters, four digits each
inline constexpr Rect run_dots{456, 662, 180, 50};         // the run of correct answers, with its label
inline constexpr Rect question_number{646, 662, 300, 50};  // clear of the run dots
inline constexpr Rect stars{1070, 662, 190, 50};           // the star display
inline constexpr Rect ad_banner{960, 0, 320, 50};          // kept free for the banner advert
// Passing notes (a toast, the results card) stand over the title; five in a row and the
// no-connection strip just under it; the out-of-lives card in the bottom bar. No control lies
// there on any screen.
inline constexpr Rect toast{110, 8, 580, 52};
inline constexpr Rect notice_strip{110, 64, 540, 44};
// The no-connection message once it has shrunk: an icon in the top bar between the titles and the
// lives meter, its retry control's hit area round it at touch size.
inline constexpr Rect offline_icon{648, 12, 44, 44};
inline constexpr Rect bottom_card{556, 646, 506, 70};
inline constexpr Rect promo{6, 6, 98,
                            52};  // the promotional panel, left of the title: no control on any screen
}  // namespace layout

}  // namespace rq::ui
