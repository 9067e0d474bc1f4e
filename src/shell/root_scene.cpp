#include <cassert>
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
    if (s.ads->interstitial_ready()) s.ads->show_interstitial();
    s.lifecycle->activation_handlers = true;
    s.device->keep_awake();
    s.device->fit_stage(s.a11y.stretch ? StageFit::Stretch : StageFit::Uniform);
    s.lifecycle->key_handler = true;
    at(root, paths::levels_menu).hide();
    for (const levels::Level& l : levels::list) at(root, l.node).hide();
}

}  // namespace

ClipDefPtr root_scene() {
    RootSceneSteps steps;
    while (steps.step()) {
    }
    return steps.scene();
}

// Bottom to top: the screens, then the heads-up display, then panels that sit over everything.
RootSceneSteps::RootSceneSteps() {
    m_nodes = {{paths::main_menu, main_menu_node}, {paths::levels_menu, levels_menu_node}};
    for (const levels::Level& l : levels::list) m_nodes.emplace_back(l.node, l.build);
    m_nodes.insert(m_nodes.end(),
                   {{paths::physical_intro, physical_chemistry_intro_node},
                    {paths::electro_intro_copy, electrochemistry_intro_copy_node},
                    {paths::rate_panel, rate_us_node},
                    {paths::banner, banner_node},
                    {paths::quiz_num_star, quiz_num_star_node},
                    {paths::counters, answer_num_node},
                    {paths::feedback, answer_feedback_node},
                    {paths::correct_run, congratulations_node},
                    {paths::lives_meter, health_node},
                    {review::path, review::card_node},  // over the stage menus and the bottom bar
                    {paths::promo_panel, promo_panel_node},
                    {paths::connectivity, connectivity_node},
                    {paths::out_of_lives, out_of_lives_panel_node},
                    {paths::music, sound_background_node},
                    {paths::sounds, sound_quiz_node}});
}

bool RootSceneSteps::step() {
    if (m_built.size() < m_nodes.size()) m_built.push_back(m_nodes[m_built.size()].second());
    return m_built.size() < m_nodes.size();
}

ClipDefPtr RootSceneSteps::scene() {
    assert(m_built.size() == m_nodes.size() && "every root node built");
    ClipBuilder b("root");
    for (size_t i = 0; i < m_nodes.size(); ++i) b.child(m_nodes[i].first, m_built[i]);
    return b.on(1, start_up).build();
}

}  // namespace rq
