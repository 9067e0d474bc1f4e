// Pictures embedded at build time from assets/pictures/ (SVG or PNG), checked when they are built.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace rq::assets {

// The bytes of a picture by its file name ("beaker.svg", or "pictures/beaker.svg"); empty when
// there is no such picture.
std::span<const unsigned char> picture(std::string_view name);

// Every embedded picture's file name, in name order.
std::vector<std::string_view> picture_names();

}  // namespace rq::assets
