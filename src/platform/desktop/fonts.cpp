#include "platform/desktop/fonts.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace rq {

namespace {

// Every folder and file is set aside but the two families' files and the folders on their way
// (a folder set aside is not looked into).
const char* const only_the_games_families = R"(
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

// `config` with `rules` added and its fonts built, made current when it holds both families.
bool use(FcConfig* config, const std::string& rules) {
    if (!config) return false;
    const auto* text = reinterpret_cast<const FcChar8*>(rules.c_str());
    if (!FcConfigParseAndLoadFromMemory(config, text, FcTrue) || !FcConfigBuildFonts(config) ||
        !has_family(config, "Noto Sans") || !has_family(config, "DejaVu Sans")) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigSetCurrent(config);  // holds its own reference
    FcConfigDestroy(config);
    return true;
}

// Our own configuration: the folders the build found the families in, the system's caches of
// them, and nothing else.
#ifdef RQ_FONT_FOLDERS
std::string own_configuration() {
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const char* folder : {RQ_FONT_FOLDERS}) xml += std::string("  <dir>") + folder + "</dir>\n";
    xml +=
        "  <cachedir>" RQ_FONT_CACHE_FOLDER "</cachedir>\n  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    return xml + only_the_games_families + "</fontconfig>\n";
}
#endif

}  // namespace

bool use_game_fonts() {
#ifdef RQ_FONT_FOLDERS
    if (use(FcConfigCreate(), own_configuration())) return true;
#endif
    return use(FcInitLoadConfig(), std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n") +
                                       only_the_games_families + "</fontconfig>\n");
}

PangoContext* text_context(PangoFontMap* map) {
    PangoContext* context = pango_font_map_create_context(map);
    // Layouts are made once and drawn at any scale: with unhinted metrics the glyph positions
    // scale exactly, and cairo rasterises the outlines at the output size.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, fo);
    cairo_font_options_destroy(fo);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

FontWarmup::FontWarmup() {
    m_thread = std::thread([this] {
        use_game_fonts();
        m_map = pango_cairo_font_map_new();
        PangoContext* context = text_context(m_map);
        PangoLayout* layout = pango_layout_new(context);
        // Letters and digits only: a sign that Noto Sans lacks would load the fallback face too,
        // a megabyte that the main menu does without.
        pango_layout_set_text(layout, "Redox Quest 0123456789", -1);
        for (PangoWeight weight : {PANGO_WEIGHT_NORMAL, PANGO_WEIGHT_BOLD}) {
            PangoFontDescription* fd = pango_font_description_new();
            pango_font_description_set_family(fd, "Noto Sans");
            pango_font_description_set_absolute_size(fd, text_layout_size * PANGO_SCALE);
            pango_font_description_set_weight(fd, weight);
            pango_layout_set_font_description(layout, fd);
            pango_font_description_free(fd);
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
        }
        g_object_unref(layout);
        g_object_unref(context);
    });
}

FontWarmup::~FontWarmup() {
    if (m_thread.joinable()) m_thread.join();
    if (m_map) g_object_unref(m_map);
}

void FontWarmup::hand_over() {
    if (m_thread.joinable()) m_thread.join();
    if (m_map) pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(m_map));
}

}  // namespace rq
