// Laboratory apparatus: each piece is the art of one thing standing in a rect (design px), so an
// experiment composes its scene from pieces, and a picture of a cell is the same drawing at any
// size. Labels are at least 24 design px; ask for them only where the drawing is large enough.
#pragma once

#include <string>
#include <vector>

#include "runtime/art.h"
#include "ui/palette.h"
#include "ui/shapes.h"

namespace rq::apparatus {

using art::Color;
using art::Look;
using art::Rect;
using ui::Point;

// The solutions, as they look in a beaker on a white card.
namespace liquid {
inline const Color dilute_acid = ui::palette::dilute_acid;
inline const Color zinc_sulphate = ui::palette::zinc_sulphate;
inline const Color copper_sulphate = ui::palette::copper_sulphate;
inline const Color hydrochloric_acid = ui::palette::hydrochloric_acid;
inline const Color iron_sulphate = ui::palette::iron_sulphate;
inline const Color silver_nitrate = ui::palette::silver_nitrate;
}  // namespace liquid

inline const Color glass = ui::palette::glass;

// A beaker open at the top: its glass outlines `r`, the liquid fills `level` of its height.
Look beaker(Rect r, Color liquid, float level = 0.72f);
// The surface of a beaker's liquid.
float liquid_top(Rect beaker, float level = 0.72f);

// A metal plate (an electrode): palette::copper, palette::zinc, or any metal's colour.
Look plate(Rect r, Color metal);

// A connecting wire along `path`.
art::Item wire(const std::vector<Point>& path, float width = 3);

// `count` gas bubbles rising inside `r`, growing as they rise.
Look bubbles(Rect r, int count);

// A salt bridge: an upturned U-tube of gel whose legs stand at the left and right edges of `r`,
// their open ends at its bottom.
Look salt_bridge(Rect r);

// A voltmeter whose display shows `reading` ("1.10 V").
Look voltmeter(Rect r, const std::string& reading);
// Its two terminals under the case: the black common one (−) at the left, the red one (+) at the
// right. A reading is the + terminal's potential less the − terminal's.
Point minus_terminal(Rect meter);
Point plus_terminal(Rect meter);
Look voltmeter_terminals(Rect meter);

// A thermometer standing in `r`, its bulb at the bottom.
Look thermometer(Rect r);

// A light bulb about `s` across, its glass centred a little above (cx, cy).
Look bulb(float cx, float cy, float s, bool lit);

// An electron: a small blue ball marked with a minus.
Look electron(float cx, float cy, float r);

// [SECTION] Cells

// Where the pieces of a Daniell cell stand in a rect: zinc in zinc sulphate on the left, copper in
// copper sulphate on the right, the salt bridge between the solutions and the voltmeter on the
// wire over them. Levels use the pieces' places as drop targets.
struct DaniellLayout {
    Rect zinc_beaker, copper_beaker, zinc, copper, bridge, meter;
    std::vector<Point> wire;  // from the top of the zinc to the top of the copper: the electrons' way
    bool labels = false;
};
DaniellLayout daniell_layout(Rect r, bool labels = false);

// A Volta cell: zinc and copper plates in one beaker of dilute sulphuric acid, joined over the
// top through a bulb; hydrogen bubbles form on the copper.
struct VoltaLayout {
    Rect beaker, zinc, copper, bubbles;
    Point bulb;  // where the bulb sits on the wire
    float bulb_size = 0;
    std::vector<Point> wire;  // from the zinc to the copper
    bool labels = false;
    float side = 0;  // room kept beside the beaker for the electrodes' names
};
VoltaLayout volta_layout(Rect r, bool labels = false);

// The drawings of the cells at their layouts. With labels: the solutions, which electrode is the
// anode (–) and which the cathode (+), and the electrons' way along the wire.
Look daniell_cell(const DaniellLayout& at, const std::string& reading = "1.10 V");
Look volta_cell(const VoltaLayout& at);

// [SECTION] The hydrogen electrode

// A hydrogen electrode in a rect: a cylinder of hydrogen with its regulator on the left; a beaker
// of 1 mol/dm³ HCl; a glass hood standing in the acid, open at the bottom, with the gas inlet near
// its top and holes near its foot where the gas bubbles out; inside it a platinum wire sealed in
// glass, ending in a foil coated with platinum black, half in the gas and half in the acid.
struct HydrogenLayout {
    Rect cylinder, beaker, hood, electrode, foil;
    std::vector<Point> gas;    // from the regulator to the hood's inlet
    std::vector<Point> holes;  // where the gas leaves the hood
    Point lead;                // the top of the electrode, where a wire clips on
    float gas_level = 0;       // the acid's surface inside the hood, pushed down by the gas
};
HydrogenLayout hydrogen_layout(Rect r);

// Its pieces one by one, each drawn where the layout puts it.
Look hydrogen_acid(const HydrogenLayout& at);  // the beaker of acid
// The hood and the platinum electrode; out of the acid (`in_acid` false) as it waits in a tray.
Look hydrogen_platinum(const HydrogenLayout& at, bool in_acid = true);
Look hydrogen_supply(const HydrogenLayout& at, const std::string& pressure);  // cylinder and tube
// The whole electrode, gas bubbling out of the hood.
Look hydrogen_electrode(const HydrogenLayout& at, const std::string& pressure = "1 bar");

// A metal half-cell: a plate of `metal` standing in a beaker of its ions' solution.
Look half_cell(Rect beaker, Rect plate, Color metal, Color solution);

// Measuring a half-cell against the hydrogen electrode: the hydrogen electrode on the left, the
// metal half-cell on the right-hand stand, a salt bridge between the solutions, and a
// high-resistance voltmeter over them, its − terminal wired to the platinum and its + terminal to
// the metal.
struct HydrogenCellLayout {
    HydrogenLayout hydrogen;
    Rect stand;                      // the right-hand stand's top, under the metal's beaker
    Rect metal_beaker, metal_plate;  // the half-cell on the stand
    Rect bridge, meter;
    std::vector<Point> platinum_lead;  // from the electrode's top to the − terminal
    std::vector<Point> metal_lead;     // from the + terminal to the plate's top
};
HydrogenCellLayout hydrogen_cell_layout(Rect r);
// The stand, the bridge, the leads and the voltmeter at `reading`, without the two electrodes.
Look hydrogen_cell_frame(const HydrogenCellLayout& at, const std::string& reading);

}  // namespace rq::apparatus
