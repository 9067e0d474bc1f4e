#include "platform/desktop/fonts.h"

#include <fontconfig/fontconfig.h>

namespace rq {

namespace {

// Every folder and file is set aside but the two families' files and the folders on their way
// (a folder set aside is not looked into); the system's caches still serve.
const char* const only_the_games_families = R"(<?xml version="1.0"?>
<fontconfig>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
      <glob>*/fonts</glob>
      <glob>*/truetype</glob>
      <glob>*/noto</glob>
      <glob>*/dejavu</glob>
      <glob>*/NotoSans-*</glob>
      <glob>*/DejaVuSans.*</glob>
      <glob>*/DejaVuSans-*</glob>
    </acceptfont>
  </selectfont>
</fontconfig>
)";

bool has_family(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(config, pattern, objects);
    const bool any = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return any;
}

}  // namespace

bool use_game_fonts() {
    FcConfig* config = FcInitLoadConfig();
    if (!config) return false;
    const auto* rules = reinterpret_cast<const FcChar8*>(only_the_games_families);
    if (!FcConfigParseAndLoadFromMemory(config, rules, FcTrue) || !FcConfigBuildFonts(config) ||
        !has_family(config, "Noto Sans") || !has_family(config, "DejaVu Sans")) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigSetCurrent(config);  // holds its own reference
    FcConfigDestroy(config);
    return true;
}

}  // namespace rq
