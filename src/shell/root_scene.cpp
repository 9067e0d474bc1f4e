/*
 * Assembles the root clip, whose child order is the stacking order of the whole game, and attaches
 * start_up to its first frame. When that frame runs, start_up brings up the ads, sets the
 * lifecycle and device state, then hides the levels menu and the level screens so that they do not
 * cover the main menu. Building and hiding both walk levels::list, so a level added to that list
 * gets its node and its initial hiding together.
 */
#include <string>

#include "game/nav.h"
#include "game/paths.h"
#include "game/root_nodes.h"
#include "game/settings.h"
#include "levels/levels.h"
#include "quiz/review.h"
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
    // Readiness is asked once, straight after the cache requests: an interstitial that is not
    // ready at that moment is skipped here, not waited for.
    if (s.ads->interstitial_ready()) s.ads->show_interstitial();
    s.lifecycle->activation_handlers = true;
    s.device->keep_awake();
    s.device->exact_fit_top_left();
    s.lifecycle->key_handler = true;
    at(root, paths::levels_menu).hide();
    for (const levels::Level& l : levels::list) at(root, l.node).hide();
}

}  // namespace

// Bottom to top: the screens, then the heads-up display, then panels that sit over everything.
ClipDefPtr root_scene() {
    ClipBuilder b("root");
    b.child(paths::main_menu, main_menu_node()).child(paths::levels_menu, levels_menu_node());
    // Levels go in after both menus, so they lie above them, and in list order among themselves.
    for (const levels::Level& l : levels::list) b.child(l.node, l.build());
    return b.child(paths::physical_intro, physical_chemistry_intro_node())
        .child(paths::electro_intro_copy, electrochemistry_intro_copy_node())
        .child(paths::rate_panel, rate_us_node())
        .child(paths::banner, banner_node())
        .child(paths::quiz_num_star, quiz_num_star_node())
        .child(paths::counters, answer_num_node())
        .child(paths::feedback, answer_feedback_node())
        .child(paths::correct_run, congratulations_node())
        .child(paths::lives_meter, health_node())
        .child(review::path, review::card_node())  // over the stage menus and the bottom bar
        .child(paths::promo_panel, promo_panel_node())
        .child(paths::connectivity, connectivity_node())
        .child(paths::out_of_lives, out_of_lives_panel_node())
        .child(paths::music, sound_background_node())
        .child(paths::sounds, sound_quiz_node())
        .on(1, start_up)
        .build();
}

}  // namespace rq
