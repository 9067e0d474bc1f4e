// The palette: every colour the game's looks use, by what it is for. A look takes its colours
// from here (a shade of one with with_alpha), so the art direction reads in one place.
#pragma once

#include <array>

#include "runtime/art.h"

namespace rq::ui::palette {

using art::Color;

// [SECTION] Screens, cards and text
inline const Color deep = Color::hex(0x0E3B4F);  // background, top
inline const Color teal = Color::hex(0x12706F);  // background, bottom
inline const Color card = Color::hex(0xFFFFFF);
inline const Color card_shade = Color::hex(0xE6EEF2);
inline const Color ink = Color::hex(0x17303B);       // text on cards (contrast 12:1 on white)
inline const Color ink_soft = Color::hex(0x4A6270);  // secondary text on cards (6:1)
inline const Color on_dark = Color::hex(0xFFFFFF);   // text on the background
inline const Color caption = Color::hex(0xD7E7EC);   // secondary text on the background, 9:1 on deep
inline const Color correct = Color::hex(0x2E9E5B);
inline const Color wrong = Color::hex(0xD64545);
inline const Color gold = Color::hex(0xF5B82E);
inline const Color disabled = Color::hex(0x8A9BA5);
inline const Color clear = Color::hex(0, 0);                   // a part left unpainted
inline const Color shadow = Color::hex(0x000000, 0.22f);       // under a raised control or tile
inline const Color card_shadow = Color::hex(0x000000, 0.18f);  // under a card
inline const Color dim = Color::hex(0x06202B, 0.66f);          // the screen behind a card over it
inline const Color note = Color::hex(0x1F2F38);                // a passing note's card
inline const Color strip = Color::hex(0x263A44);               // the no-connection strip
inline const Color banner_face = Color::hex(0x0A2A38, 0.92f);  // the house banner advert
inline const Color plate = Color::hex(0x1F4A5A);               // a locked tile's cover
inline const Color focus = Color::hex(0xFFD23F);               // the keyboard's focus ring
inline const Color held = Color::hex(0x4FD1E8);                // a piece held up by tap to place

// [SECTION] Stars, lives and the countdown
inline const Color shine = Color::hex(0xFFE27A);        // a filled star's light, a lit bulb, a flame's heart
inline const Color gold_edge = Color::hex(0xC98A10);    // a filled star's rim
inline const Color star_edge = Color::hex(0xA9B8C1);    // an empty star's rim on a white card
inline const Color heart = Color::hex(0xE84A5F);        // a full life
inline const Color calm = Color::hex(0x3FD08F);         // time enough (9.6:1 on the countdown's strip)
inline const Color hurry = Color::hex(0xFF6B6B);        // time nearly out (5.3:1 on the strip)
inline const Color square_edge = Color::hex(0x9FB3BE);  // a word-cross square

// [SECTION] Words in a sentence (the fill-in-the-blank quiz)
inline const Color gap = Color::hex(0xFFF3D1);         // the gap to fill now
inline const Color filled_ink = Color::hex(0x0B527D);  // a filled word, 7.6:1 on its pill
inline const Color filled_pill = Color::hex(0xDDEFFA);
inline const Color later_ink = Color::hex(0x6F818B);  // words still to come, greyed, 4.5:1 on white
inline const Color later_gap = Color::hex(0xE9EEF1);
inline const Color done_ink = Color::hex(0x17683B);  // a completed sentence, 6.3:1 on its pill
inline const Color done_pill = Color::hex(0xDDF2E5);

// [SECTION] The laboratory
inline const Color copper = Color::hex(0xB87333);
inline const Color zinc = Color::hex(0xA8B3BD);
inline const Color sulphate = Color::hex(0x2F7FD1);
inline const Color copper_ink = Color::hex(0x8C4F1E);  // copper dark enough for text on white
inline const Color platinum = Color::hex(0xD9DEE2);
inline const Color platinum_black = Color::hex(0x2A2D30);  // the finely divided platinum coating
inline const Color iron = Color::hex(0x7A7F85);
inline const Color silver = Color::hex(0xC7CDD3);
inline const Color carbon = Color::hex(0x2B2B2B);   // a dry cell's rod
inline const Color paste = Color::hex(0x5A4A3A);    // a dry cell's paste
inline const Color gel = Color::hex(0xEFE3BF);      // potassium nitrate in agar
inline const Color display = Color::hex(0xDDEFD9);  // a voltmeter's screen
inline const Color filament = Color::hex(0xB5651D);
inline const Color electron_light = Color::hex(0x9CCBFF);  // an electron's highlight
inline const Color cloth = Color::hex(0xD9C7A0);           // brine-soaked cloth
inline const Color wood = Color::hex(0x8A6A4A);
inline const Color water = Color::hex(0x8FD3E8);
inline const Color white_light = Color::hex(0xCFD8DC);
inline const Color glass = Color::hex(0x6E8794);
// The solutions, as they look in a beaker on a white card.
inline const Color dilute_acid = Color::hex(0xD2E9F1);    // dilute sulphuric acid: clear, a pale tint
inline const Color zinc_sulphate = Color::hex(0xE6EFF2);  // colourless
inline const Color copper_sulphate = Color::hex(0x2F7FD1, 0.75f);  // blue
inline const Color hydrochloric_acid = Color::hex(0xDCEEF4);       // 1 mol/dm³ HCl: colourless
inline const Color iron_sulphate = Color::hex(0xC9E6BF);           // Fe²⁺(aq): pale green
inline const Color silver_nitrate = Color::hex(0xEDF1F3);          // Ag⁺(aq): colourless
// Ions, by what they are.
inline const Color zinc_ion = Color::hex(0x7D8A95);
inline const Color copper_ion = copper;
inline const Color potassium_ion = Color::hex(0x7B61C9);
inline const Color nitrate_ion = Color::hex(0xE07A3F);
inline const Color hydrogen_ion = Color::hex(0x5AA7E8);
inline const Color iron_ion = Color::hex(0x5E8F4E);
inline const Color silver_ion = Color::hex(0x8E979F);
// A hydrogen cylinder (red for a flammable gas), lit from its left, and its clear tubing.
inline const Color cylinder = Color::hex(0xC8462E);
inline const Color cylinder_shade = Color::hex(0x9E3322);
inline const Color cylinder_light = Color::hex(0xD9573C);
inline const Color cylinder_dark = Color::hex(0x8C2C1D);
inline const Color tubing = Color::hex(0xF2F6F8);
inline const Color rung_filled = Color::hex(0xF3FAF6);  // a ladder rung with its metal on it

// [SECTION] The pictures of the menus and the intro
inline const std::array<Color, 6> spectrum{Color::hex(0xE53935), Color::hex(0xFB8C00), Color::hex(0xFDD835),
                                           Color::hex(0x43A047), Color::hex(0x1E88E5), Color::hex(0x8E24AA)};
inline const Color flame_outer = Color::hex(0xE8553A);
inline const Color flame_middle = Color::hex(0xF59A2E);
inline const Color nucleus = Color::hex(0xE07A3F);
inline const Color nucleus_light = Color::hex(0xFFC48A);
inline const Color nucleus_dark = Color::hex(0xD0542A);
inline const Color halo = Color::hex(0xFFD28A);  // an atom's glow
inline const Color prism_glass = Color::hex(0xBFE3F2, 0.9f);
inline const Color prism_edge = Color::hex(0x5E9DB8);
inline const Color battery_body = Color::hex(0x2E3B44);
inline const Color battery_band = Color::hex(0x6F7C86);
inline const Color gem = Color::hex(0x9FB7C6);        // a crystal, a ray of light into a prism
inline const Color open_disc = Color::hex(0xDDF3F1);  // behind an open topic's picture
inline const Color play_mark = Color::hex(0x0E4F5C);

}  // namespace rq::ui::palette
