// redoxquest.wasm: the game in a web page. The page's script (src/platform/web/site/game.js) owns
// the canvas, the clock, the pointer, the sounds and the storage; it calls the functions below,
// and the game reaches the page through the `page` object it hands to the module.
//
// One thread, as on the desktop: the page's timer calls rq_tick 24 times a second, input arrives
// between ticks, and the page asks for a frame (rq_frame) only when rq_revision has moved.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ads/house_ads.h"
#include "content/content.h"
#include "driver/controls.h"
#include "game/a11y.h"
#include "game/assets.h"
#include "game/keyboard.h"
#include "game/root_nodes.h"
#include "platform/web/draw_list.h"
#include "platform/web/page.h"
#include "platform/web/screen_reader.h"
#include "platform/web/web_store.h"
#include "runtime/rest.h"
#include "shell/game.h"
#include "ui/ui.h"

namespace {

struct Page {
    rq::web::PageAudio audio;
    rq::web::PageNetwork network;
    rq::web::PageLinks links;
    rq::web::PageMedia media;
    rq::web::PageLog log;
    rq::web::PageDevice device;
    rq::HouseAds ads;  // as on the desktop: drawn over the game, taking the pointer while a card is up
    rq::HouseAdsView ads_seen;
    std::uint64_t ads_changes = 0;  // and announcements made
    std::size_t announced = 0;      // announcements waiting when the page last asked
    rq::art::LookPtr ads_look;
    std::unique_ptr<rq::RootSceneSteps> scene;  // while it is built
    bool reduced_motion = false;
    std::string language = "en";  // the pack the scene is built in
    bool started = false;         // launched
    rq::web::WebStore store{rq::web::page_storage()};
    std::unique_ptr<rq::Game> game;
    rq::web::DrawList draw;
    int frame_length = 0;
    float view[4] = {};
    std::string text;  // the last string handed to the page
    // The ads' look and the focus ring drawn over the scene as one look, made anew only when
    // either changes (the draw list knows looks by address).
    rq::art::LookPtr over, over_ads, over_ring;
};

Page* g_page = nullptr;

const char* hand(std::string s) {
    g_page->text = std::move(s);
    return g_page->text.c_str();
}

}  // namespace

// [SECTION] What the page calls

extern "C" {

// Builds the game's scene on the page's services a root node at a time: call it, each call in a
// task of its own, until it returns 0 (the game is then built); rq_start then runs start-up, in
// another. `reduced_motion` is the page's prefers-reduced-motion: the option starts from it while
// none is stored; `languages` the browser's navigator.languages, one a line, best first: the game
// speaks the first it has a pack for while no language is stored. Both are read on the first call.
EMSCRIPTEN_KEEPALIVE int rq_build(int reduced_motion, const char* languages) {
    if (!g_page) {
        g_page = new Page;  // lives as long as the page
        Page& p = *g_page;
        p.reduced_motion = reduced_motion != 0;
        const std::string preferred = languages ? languages : "";
        for (std::size_t at = 0; at < preferred.size();) {
            const std::size_t end = std::min(preferred.find('\n', at), preferred.size());
            const std::string_view tag = std::string_view(preferred).substr(at, end - at);
            if (rq::content::best_language({tag}) != rq::content::languages()[0].code ||
                tag.starts_with("en")) {
                p.language = std::string(rq::content::best_language({tag}));
                break;
            }
            at = end + 1;
        }
        // The scene is built in the language this launch will speak: the stored choice, else the
        // browser's.
        rq::A11y defaults;
        defaults.language = p.language;
        p.language = rq::load_a11y(p.store, defaults).language;
        rq::content::set_language(p.language);
        p.scene = std::make_unique<rq::RootSceneSteps>();
        return 1;  // the page's services (the store read among them) are a step of their own
    }
    Page& p = *g_page;
    if (p.game) return 0;
    if (p.scene->step()) return 1;
    if (!p.store.status().empty()) p.log.write("progress store: " + p.store.status());
    rq::Services services{.store = &p.store,
                          .network = &p.network,
                          .ads = &p.ads,
                          .links = &p.links,
                          .media = &p.media,
                          .log = &p.log,
                          .device = &p.device,
                          .audio = &p.audio};
    services.a11y.reduced_motion = p.reduced_motion;
    services.a11y.language = p.language;
    p.game = std::make_unique<rq::Game>(services, rq::scene_built_ahead(p.scene->scene(), p.language));
    p.scene.reset();
    p.game->cover_with(p.ads);
    return 0;
}

EMSCRIPTEN_KEEPALIVE void rq_start() {
    Page& p = *g_page;
    if (p.started) return;
    p.started = true;
    p.audio.follow(&p.game->services().a11y);  // read by the starts of launch, once it has loaded them
    p.game->launch();
    p.audio.hand_volumes();
}

// Runs `count` ticks of the frame clock; stops early once the game has exited. The volumes follow
// the options here too, whatever moved them.
EMSCRIPTEN_KEEPALIVE void rq_tick(int count) {
    for (int i = 0; i < count && !g_page->device.exit_status(); ++i) g_page->game->tick();
    g_page->audio.hand_volumes();
}

EMSCRIPTEN_KEEPALIVE double rq_tick_count() {
    return double(g_page->game->stage().tick_count());
}

// Moves whenever something drawn may have changed (the stage or the house ads over it), or there
// is something to announce: the page does its work only then.
EMSCRIPTEN_KEEPALIVE double rq_revision() {
    Page& p = *g_page;
    rq::HouseAdsView now = p.ads.view();
    if (!(now == p.ads_seen)) {
        p.ads_seen = now;
        bool shows = now.banner || now.card != rq::HouseAdsView::Card::None;
        p.ads_look = shows ? rq::art::pack(rq::house_ads_look(now)) : nullptr;
        ++p.ads_changes;
    }
    const std::size_t said = p.game->services().announcements.size();
    if (said != p.announced) p.announced = said, ++p.ads_changes;
    return double(p.game->stage().revision() + p.ads_changes);
}

// How many of the coming ticks the page may sleep through, at most `limit` (runtime/rest.h):
// none while a card of the house ads is up or the pointer is down, and none past the banner's next
// change.
EMSCRIPTEN_KEEPALIVE int rq_quiet(int limit) {
    Page& p = *g_page;
    const rq::HouseAdsView ads = p.ads.view();
    if (ads.card != rq::HouseAdsView::Card::None || p.game->pointer_held() || p.device.exit_status())
        return 0;
    int quiet = rq::quiet_ticks(p.game->stage(), limit);
    if (ads.banner) {
        const long long ticks = p.ads.until_view_changes().count() * rq::ticks_per_second / 1000;
        quiet = static_cast<int>(std::clamp<long long>(ticks - 1, 0, quiet));
    }
    return quiet;
}

// The commands that bring the canvas up to date at `width` x `height` pixels (draw_list.h); their
// count is rq_frame_length(). `full` redraws everything (the canvas was cleared or resized).
EMSCRIPTEN_KEEPALIVE const float* rq_frame(int width, int height, int full) {
    if (full) g_page->draw.forget();
    rq_revision();  // the ads' look as they are now
    Page& p = *g_page;
    rq::Stage& stage = p.game->stage();
    const rq::art::LookPtr ring_look =
        rq::ui::access_overlay(rq::keyboard::ring(stage), rq::keyboard::held_area(stage));
    if (p.over_ads != p.ads_look || p.over_ring != ring_look) {
        p.over_ads = p.ads_look, p.over_ring = ring_look;
        p.over = !ring_look    ? p.ads_look
                 : !p.ads_look ? ring_look
                               : rq::art::pack(rq::ui::join(p.ads_look->unpacked(), ring_look->unpacked()));
    }
    const std::vector<float>& commands = p.draw.frame(p.game->stage(), width, height, p.over);
    g_page->frame_length = static_cast<int>(commands.size());
    return commands.data();
}
// Where the stage stands on a canvas of `width` x `height` pixels, as the option is now: four
// floats, x and y scale then x and y offset, design units to pixels.
EMSCRIPTEN_KEEPALIVE const float* rq_view(int width, int height) {
    const rq::Transform t = rq::stage_view(float(width), float(height), rq::stage_fit(g_page->game->stage()));
    float* v = g_page->view;
    v[0] = t.sx, v[1] = t.sy, v[2] = t.tx, v[3] = t.ty;
    return v;
}
EMSCRIPTEN_KEEPALIVE int rq_frame_length() {
    return g_page->frame_length;
}
EMSCRIPTEN_KEEPALIVE const char* rq_string(int index) {
    return g_page->draw.strings().at(size_t(index)).c_str();
}

// Pointer, in design units: 0 press, 1 move, 2 release, 3 cancel (the browser took it). A house-ads card
// takes every press that begins while it is up, to its release; a press the game already had stays the
// game's.
EMSCRIPTEN_KEEPALIVE void rq_pointer(int kind, float x, float y) {
    Page& p = *g_page;
    rq::Game& game = *p.game;
    if (kind == 0)
        game.pointer_down(x, y);
    else if (kind == 1)
        game.pointer_move(x, y);
    else if (kind == 2)
        game.pointer_up(x, y);
    else
        game.pointer_cancel();
    p.audio.hand_volumes();  // the options card moves them at a tap
}

// Whether Tab, Shift+Tab, Enter and Space are the game's (the keyboard option, as it is now);
// when they are not, the page leaves them to the browser.
EMSCRIPTEN_KEEPALIVE int rq_keyboard() {
    return g_page->game->services().a11y.keyboard ? 1 : 0;
}
// Tab (0), Shift+Tab (1), Enter or Space (2).
EMSCRIPTEN_KEEPALIVE void rq_key(int key) {
    g_page->game->key_down(key == 0 ? rq::Key::Tab : key == 1 ? rq::Key::ShiftTab : rq::Key::Enter);
}

// The back key; 1 when the game cancelled its default action.
EMSCRIPTEN_KEEPALIVE int rq_back_key() {
    g_page->game->key_down(rq::Key::Back);
    return g_page->device.take_back_cancelled() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void rq_active(int active) {
    active ? g_page->game->activate() : g_page->game->deactivate();
}

// A promotional item's first frame, `width` x `height` RGBA pixels made with _malloc (taken over).
EMSCRIPTEN_KEEPALIVE void rq_media_arrived(int id, int width, int height, unsigned char* rgba) {
    rq::MediaItem item;
    item.width = width, item.height = height;
    item.frames.emplace_back(rgba, rgba + size_t(width) * size_t(height) * 4);
    item.frame_ms.push_back(0);
    std::free(rgba);
    g_page->media.arrived(id, std::move(item));
}

// What screen readers find over the canvas now (screen_reader.h), one a line:
// "KIND<tab>KEY<tab>NAME<tab>X<tab>Y<tab>W<tab>H<tab>FLAGS" in design units. The page asks when
// rq_revision moved.
EMSCRIPTEN_KEEPALIVE const char* rq_reader() {
    Page& p = *g_page;
    return hand(rq::web::reader_lines(rq::web::reader_items(p.game->stage(), p.ads.view())));
}

// A screen reader's button activated: a tap at its centre (x, y), in design units, that holds a
// piece it lands on (screen_reader.h).
EMSCRIPTEN_KEEPALIVE void rq_reader_tap(float x, float y) {
    rq::web::activate(g_page->game->services(), [x, y] {
        rq_pointer(0, x, y);
        rq_pointer(2, x, y);
    });
}

// What screen readers should announce since the last call, oldest first, one a line; taken.
EMSCRIPTEN_KEEPALIVE const char* rq_announcements() {
    std::string lines;
    for (const std::string& said : std::exchange(g_page->game->services().announcements, {}))
        lines += said + "\n";
    return hand(lines);
}

// The sounds the chosen language plays, one a line: each sound's name, or the language's own
// version of it ("es/volta-1"); the page fetches these and no other language's.
EMSCRIPTEN_KEEPALIVE const char* rq_sound_names() {
    std::string names;
    for (std::string_view n : rq::assets::sound_names())
        if (n.find('/') == std::string_view::npos) names += rq::assets::spoken_name(n) + "\n";
    return hand(names);
}

// The language the game shows now, so that the page fetches its sounds when it changes.
EMSCRIPTEN_KEEPALIVE const char* rq_language() {
    return hand(std::string(rq::content::language().code));
}

// The test hook's questions: the driver's `print PATH` line (empty when there is no such node),
// whether motion is drawn calmly, and the driver's `controls` lines.
EMSCRIPTEN_KEEPALIVE const char* rq_print(const char* path) {
    rq::Stage& stage = g_page->game->stage();
    rq::Clip* c = stage.find(path);
    return hand(c ? rq::node_line(stage, *c, path) : "");
}
EMSCRIPTEN_KEEPALIVE int rq_reduced_motion() {
    return rq::reduced_motion(g_page->game->stage()) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* rq_controls() {
    std::string lines;
    for (const rq::ControlReach& c : rq::reach_of_controls(g_page->game->stage()))
        lines += rq::describe(c) + "\n";
    return hand(lines);
}

}  // extern "C"
