# cmake -DPICTURE_DIR=DIR -DOUTPUT=FILE -P embed_pictures.cmake
# Writes the source of rq::assets::picture() with every picture of DIR as bytes.
file(GLOB pictures ${PICTURE_DIR}/*.svg ${PICTURE_DIR}/*.png)
list(SORT pictures)

set(arrays "")
set(entries "")
set(index 0)
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  if(NOT name MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "${picture}: a picture's name may hold only letters, digits, '.', '_' and '-'")
  endif()
  file(READ ${picture} hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "${picture}: the file is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char picture_${index}[] = {\n    ${bytes}};\n")
  string(APPEND entries "    Entry{\"${name}\", picture_${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new "// Generated from assets/pictures by cmake/scripts/embed_pictures.cmake.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include \"platform/desktop/picture_assets.h\"

namespace rq::assets {

namespace {

struct Entry {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

${arrays}
const std::array<Entry, ${index}> entries{
${entries}};

}  // namespace

std::span<const unsigned char> picture(std::string_view name) {
    if (name.starts_with(\"pictures/\")) name.remove_prefix(9);
    for (const Entry& e : entries)
        if (e.name == name) return e.bytes;
    return {};
}

std::vector<std::string_view> picture_names() {
    std::vector<std::string_view> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

}  // namespace rq::assets
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
