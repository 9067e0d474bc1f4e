// Design coordinates as text, as the driver prints them and the page reads them.
#pragma once

#include <string>

#include "runtime/art.h"

namespace rq {

// A design coordinate as a whole number when it is one, else with two decimals.
std::string number(float v);
// A rectangle as "X,Y,W,H" in whole or two-decimal design units, "-" when empty.
std::string rect_text(const art::Rect& r);

}  // namespace rq
