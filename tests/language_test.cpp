// Languages: the choice kept in the record a11y, the device's language where there is a pack, the
// same scene in every language, and a change that takes effect at once on the screen shown,
// keeping every clip's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/a11y.h"
#include "game/fakes.h"
#include "game/root_nodes.h"
#include "game_fixture.h"
#include "runtime/scene.h"

namespace rq {
namespace {

// The texts a clip shows now, its own looks and those of its children on screen.
void texts_on(Clip& c, std::vector<std::string>& out) {
    if (!c.visible_now()) return;
    for (const art::PackedLook* l : c.def().looks_at(c.frame_now()))
        for (const auto& it : *l)
            if (it.kind() == art::Item::Kind::Text) out.push_back(it.text());
    for (const auto& child : c.slots())
        if (child) texts_on(*child, out);
}

bool shows(Clip& c, const std::string& text) {
    std::vector<std::string> all;
    texts_on(c, all);
    for (const std::string& t : all)
        if (t == text) return true;
    return false;
}

// The paths of the clips whose frames or children differ from another language's; `timed` are
// those whose frames follow the language's narration (the intro's captions), looked no further into.
void differences(const ClipDef& a, const ClipDef& b, const std::string& path,
                 const std::vector<std::string>& timed, std::vector<std::string>& out) {
    if (std::find(timed.begin(), timed.end(), path) != timed.end()) return;
    if (auto d = Stage::shape_difference(a, b); d && d->empty()) return out.push_back(path);
    for (size_t i = 0; i < a.children.size() && i < b.children.size(); ++i)
        if (a.children[i].def && b.children[i].def && a.children[i].def != b.children[i].def)
            differences(*a.children[i].def, *b.children[i].def,
                        (path.empty() ? "" : path + ".") + a.children[i].name, timed, out);
}

TEST(Languages, EveryPackBuildsTheSameNodesAndFramesButTheIntrosCaptions) {
    content::set_language("en");
    const ClipDefPtr english = root_scene();
    for (const content::Language& l : content::languages()) {
        SCOPED_TRACE(std::string(l.code));
        content::set_language(l.code);
        std::vector<std::string> found;
        differences(*english, *root_scene(), "", {"PhysicalChemistryintro.scene"}, found);
        EXPECT_EQ(found, std::vector<std::string>{});
    }
    content::set_language("en");
}

TEST(Languages, TheDevicesLanguageChoosesAPackWhereThereIsOneElseEnglish) {
    struct Case {
        std::initializer_list<std::string_view> preferred;
        const char* chosen;
    } cases[] = {
        {{"es-MX", "en-US"}, "es"},
        {{"es_ES.UTF-8"}, "es"},
        {{"fr-FR", "ar-EG"}, "ar"},
        {{"fr-FR", "de"}, "en"},
        {{"C"}, "en"},
        {{""}, "en"},
        {{"ES"}, "es"},
        {{}, "en"},
        {{"pt_BR.UTF-8@euro", "es"}, "es"},
    };
    for (const Case& c : cases) EXPECT_EQ(content::best_language(c.preferred), c.chosen);
}

TEST(Languages, AStoredLanguageWithoutAPackLeavesTheDefaultAndIsKept) {
    MemoryStore store;
    A11y device;
    device.language = "es";
    EXPECT_EQ(load_a11y(store, device).language, "es") << "nothing stored: the device's";
    for (const char* bad : {"xx", "", "ES", "es-MX", "english"}) {
        store.write(a11y_record, "language", bad);
        EXPECT_EQ(load_a11y(store, device).language, "es") << bad;
        EXPECT_EQ(store.read(a11y_record, "language"), bad) << "reading writes nothing";
    }
    store.write(a11y_record, "language", "ar");
    EXPECT_EQ(load_a11y(store, device).language, "ar");
}

class LanguageChange : public testing::GameTest {};

TEST_F(LanguageChange, TakesEffectAtOnceOnTheScreenShownAndKeepsEveryClipsState) {
    run("tick 60\ntap Chemistrybarnch.optionsbut");
    const int menu_frame = frame("Chemistrybarnch");
    const int regeneration = frame("health.power");
    const bool music = playing("soundbackground.soundup");
    Clip& menu = node("Chemistrybarnch");
    const content::texts::MainMenu& english = content::texts::main_menu();
    ASSERT_TRUE(shows(menu, std::string(english.tagline)));

    tap("Chemistrybarnch.optionscard.languagear");
    EXPECT_EQ(&menu, &node("Chemistrybarnch")) << "the same live clips, defined anew";
    EXPECT_EQ(content::language().code, "ar");
    const std::string arabic(content::texts::main_menu().tagline);
    EXPECT_NE(arabic, english.tagline);
    EXPECT_TRUE(shows(menu, arabic)) << "the menu under the card speaks Arabic now";
    EXPECT_FALSE(shows(menu, std::string(english.tagline)));
    EXPECT_EQ(frame("Chemistrybarnch"), menu_frame);
    EXPECT_EQ(frame("health.power"), regeneration);
    EXPECT_EQ(playing("soundbackground.soundup"), music);
    EXPECT_TRUE(shown("Chemistrybarnch.optionscard"));
    EXPECT_EQ(frame("Chemistrybarnch.optionscard.languagear"), 2);
    EXPECT_EQ(frame("Chemistrybarnch.optionscard.languageen"), 1);
    run("expect store a11y language ar\nexpect uncovered");

    // Kept, and back to English the same way; the handlers armed at launch still answer.
    relaunch();
    run("tick 60");
    EXPECT_TRUE(shows(node("Chemistrybarnch"), arabic));
    run("tap Chemistrybarnch.optionsbut\ntap Chemistrybarnch.optionscard.languageen");
    EXPECT_TRUE(shows(node("Chemistrybarnch"), std::string(english.tagline)));
    run("expect store a11y language en");
}

}  // namespace
}  // namespace rq
