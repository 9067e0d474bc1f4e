/*
 * Formats design coordinates as short text, a rectangle being four such numbers.
 */
#include "game/coords.h"

#include <cmath>
#include <cstdio>

namespace rq {

std::string number(float v) {
    // The margin absorbs float error: 2.996 gives "3", and -0.004 gives "0" rather than "-0.00".
    if (std::fabs(v - std::round(v)) < 0.005f) return std::to_string(static_cast<long>(std::lround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string rect_text(const art::Rect& r) {
    if (r.empty()) return "-";
    return number(r.x) + "," + number(r.y) + "," + number(r.w) + "," + number(r.h);
}

}  // namespace rq
