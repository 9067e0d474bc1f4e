#include <string>

#include "game/nav.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "runtime/scene.h"
#include "ui/ui.h"

namespace rq {

namespace {

void start_up(Clip& root) {
    Services& s = services(root);
    const std::string banner_unit(settings::banner_ad_unit);
    s.ads->init();
    // The banner fills the corner that every screen keeps free for it.
    s.ads->show_banner(banner_unit, static_cast<int>(ui::layout::ad_banner.w),
                       static_cast<int>(ui::layout::ad_banner.h), Corner::TopRight);
    s.ads->cache_interstitial(std::string(settings::interstitial_ad_unit));
    s.ads->cache_video(std::string(settings::video_ad_unit));
    if (s.ads->interstitial_ready()) s.ads->show_interstitial();
    s.lifecycle->activation_handlers = true;
    s.device->keep_awake();
    s.device->fit_stage(s.a11y.stretch ? StageFit::Stretch : StageFit::Uniform);
    s.lifecycle->key_handler = true;
    for (const char* node :
         {"LevelsElectrochemistry", "levelsdataelectrochemistry", "level2dataelectrochemistry",
          "level3dataelectrochemistry", "level4dataelectrochemistry", "level5dataelectrochemistry"})
        at(root, node).hide();
}

}  // namespace

// Bottom to top: the screens, then the heads-up display, then panels that sit over everything.
ClipDefPtr root_scene() {
    return ClipBuilder("root")
        .child("Chemistrybarnch", main_menu_node())
        .child("LevelsElectrochemistry", levels_menu_node())
        .child("levelsdataelectrochemistry", level1_node())
        .child("level2dataelectrochemistry", level2_node())
        .child("level3dataelectrochemistry", level3_node())
        .child("level4dataelectrochemistry", level4_node())
        .child("level5dataelectrochemistry", level5_node())
        .child("PhysicalChemistryintro", physical_chemistry_intro_node())
        .child("ElectroChemistryintro", electrochemistry_intro_copy_node())
        .child("RateUs", rate_us_node())
        .child("banartext", banner_node())
        .child("quiznumstar", quiz_num_star_node())
        .child("answerNum", answer_num_node())
        .child("answerRorW", answer_feedback_node())
        .child("congratulationsb", congratulations_node())
        .child("health", health_node())
        .child("adsn", promo_panel_node())
        .child("internetconnction", connectivity_node())
        .child("videoads", out_of_lives_panel_node())
        .child("soundbackground", sound_background_node())
        .child("soundquiz", sound_quiz_node())
        .on(1, start_up)
        .build();
}

}  // namespace rq
