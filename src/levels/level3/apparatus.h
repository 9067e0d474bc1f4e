// The laboratory pieces the Daniell cell is drawn with, each the art of one thing standing in a
// rect (design px). Kept to the calls of the shared apparatus art that src/ui is getting, so the
// experiment moves onto it by swapping this header for that one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/art.h"

namespace rq::level3::apparatus {

using art::Color;
using art::Look;
using art::Rect;
using Point = std::pair<float, float>;

namespace liquid {
inline const Color zinc_sulphate = Color::hex(0xE6EFF2);           // colourless
inline const Color copper_sulphate = Color::hex(0x2F7FD1, 0.75f);  // blue
}  // namespace liquid

inline const Color glass = Color::hex(0x6E8794);

// A beaker open at the top: its glass outlines `r`, the liquid fills `level` of its height.
Look beaker(Rect r, Color liquid, float level = 0.72f);
float liquid_top(Rect beaker, float level = 0.72f);
// A metal plate (an electrode).
Look plate(Rect r, Color metal);
// A connecting wire along `path`.
art::Item wire(const std::vector<Point>& path, float width = 3);
// An upturned U-tube of gel whose legs stand at the left and right edges of `r`, open at its bottom.
Look salt_bridge(Rect r);
// A voltmeter whose display shows `reading` ("1.10 V").
Look voltmeter(Rect r, const std::string& reading);
// An electron: a small blue ball marked with a minus.
Look electron(float cx, float cy, float r);

}  // namespace rq::level3::apparatus
