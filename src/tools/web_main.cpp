// redoxquest.wasm: the game in a web page. The page's script (src/platform/web/site/game.js) owns
// the canvas, the clock, the pointer, the sounds and the storage; it calls the functions below,
// and the game reaches the page through the `page` object it hands to the module.
//
// One thread, as on the desktop: the page's timer calls rq_tick 24 times a second, input arrives
// between ticks, and the page asks for a frame (rq_frame) only when rq_revision has moved.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ads/house_ads.h"
#include "driver/controls.h"
#include "game/assets.h"
#include "game/keyboard.h"
#include "game/link_check.h"
#include "game/settings.h"
#include "platform/web/draw_list.h"
#include "platform/web/screen_reader.h"
#include "platform/web/web_network.h"
#include "platform/web/web_store.h"
#include "shell/game.h"
#include "ui/ui.h"

// [SECTION] The page, as the module sees it

namespace {

// A string the page made with _malloc, taken over; null stays empty.
std::optional<std::string> take(char* s) {
    if (!s) return std::nullopt;
    std::string out(s);
    std::free(s);
    return out;
}

}  // namespace

// clang-format off
EM_JS(char*, page_store_get, (const char* key), {
    var s = Module.page.storeGet(UTF8ToString(key));
    if (s === null || s === undefined) return 0;
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, page_store_set, (const char* key, const char* value), {
    return Module.page.storeSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(char*, page_now, (), {
    var s = new Date().toISOString().replace(/[:.]/g, "-");
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, page_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(char*, page_connection_type, (), {
    var c = navigator.connection, s = c && typeof c.type === "string" ? c.type : "";
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, page_sound_start, (const char* name, int loops, int group), {
    Module.page.soundStart(UTF8ToString(name), !!loops, group);
});
EM_JS(void, page_sound_gains, (float music, float effects, float voice), {
    Module.page.soundGains([music, effects, voice]);
});
EM_JS(void, page_sound_stop, (const char* name), { Module.page.soundStop(UTF8ToString(name)); });
EM_JS(void, page_open, (const char* url), { Module.page.open(UTF8ToString(url)); });
EM_JS(void, page_media_load, (const char* url, int id), { Module.page.mediaLoad(UTF8ToString(url), id); });
EM_JS(void, page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });
EM_JS(void, page_keep_awake, (), { Module.page.keepAwake(); });
EM_JS(void, page_exit, (int status), { Module.page.exit(status); });
// clang-format on

namespace {

class PageAudio : public rq::Audio {
public:
    void sound_start(const std::string& name, bool loops) override {
        hand_volumes();  // the click of a volume's tap is heard at the new level
        page_sound_start(name.c_str(), loops, static_cast<int>(rq::assets::sound_group(name)));
    }
    void sound_stop(const std::string& name) override { page_sound_stop(name.c_str()); }
    // The options whose volumes the page plays at; they must outlive the following.
    void follow(const rq::A11y* options) {
        m_options = options;
        hand_volumes();
    }
    // Gives the page the groups' gains (by rq::assets::SoundGroup) when they moved: each hand-over
    // starts the page's short ease of what plays.
    void hand_volumes() {
        if (!m_options) return;
        std::array<float, rq::assets::sound_group_count> gains{};
        for (int g = 0; g < rq::assets::sound_group_count; ++g)
            gains[std::size_t(g)] =
                rq::assets::group_gain(*m_options, static_cast<rq::assets::SoundGroup>(g));
        if (gains == m_handed) return;
        m_handed = gains;
        page_sound_gains(gains[0], gains[1], gains[2]);
    }

private:
    const rq::A11y* m_options = nullptr;
    std::array<float, rq::assets::sound_group_count> m_handed{1, 1, 1};  // the page starts at full volume
};

class PageNetwork : public rq::Network {
public:
    std::vector<rq::NetInterface> interfaces() override {
        return rq::web::interfaces_from(page_online(), take(page_connection_type()).value_or(""));
    }
};

// Both kinds of link open in a new browsing context; a deep link's scheme is the page's to hand
// to the application that owns it.
class PageLinks : public rq::Links {
public:
    void open_deep_link(const std::string& url) override {
        if (m_check.allowed(url)) page_open(url.c_str());
    }
    void open_browser(const std::string& url) override {
        if (m_check.allowed_in_browser(url)) page_open(url.c_str());
    }

private:
    rq::LinkCheck m_check{{rq::settings::link_schemes.begin(), rq::settings::link_schemes.end()}};
};

// The browser fetches and decodes the item as an image (never as script or a document) and hands
// back its pixels.
class PageMedia : public rq::Media {
public:
    void load(const std::string& url, std::function<void(rq::MediaItem)> done) override {
        int id = ++m_last;
        m_waiting[id] = std::move(done);
        page_media_load(url.c_str(), id);
    }
    void arrived(int id, rq::MediaItem item) {
        auto found = m_waiting.find(id);
        if (found == m_waiting.end()) return;
        auto done = std::move(found->second);
        m_waiting.erase(found);
        done(std::move(item));
    }

private:
    int m_last = 0;
    std::map<int, std::function<void(rq::MediaItem)>> m_waiting;
};

class PageLog : public rq::DebugLog {
public:
    void write(const std::string& line) override { page_log(line.c_str()); }
};

class PageDevice : public rq::Device {
public:
    void keep_awake() override { page_keep_awake(); }
    void cancel_back_key() override { m_back_cancelled = true; }
    void fit_stage(rq::StageFit) override {}  // each frame is drawn as the option stands then
    void exit(int status) override {
        m_exit = status;
        page_exit(status);
    }
    bool take_back_cancelled() { return std::exchange(m_back_cancelled, false); }
    std::optional<int> exit_status() const { return m_exit; }

private:
    bool m_back_cancelled = false;
    std::optional<int> m_exit;
};

struct Page {
    PageAudio audio;
    PageNetwork network;
    PageLinks links;
    PageMedia media;
    PageLog log;
    PageDevice device;
    rq::HouseAds ads;  // as on the desktop: drawn over the game, taking the pointer while a card is up
    rq::HouseAdsView ads_seen;
    std::uint64_t ads_changes = 0;
    rq::art::LookPtr ads_look;
    bool pointer_held = false;
    rq::web::WebStore store{{
        .get = [](const std::string& key) { return take(page_store_get(key.c_str())); },
        .set = [](const std::string& key,
                  const std::string& value) { return page_store_set(key.c_str(), value.c_str()) != 0; },
        .now = [] { return take(page_now()).value_or(""); },
    }};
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

// Builds the game on the page's services and runs start-up. Call once. `reduced_motion` is the
// page's prefers-reduced-motion: the option starts from it while none is stored.
EMSCRIPTEN_KEEPALIVE void rq_start(int reduced_motion) {
    if (g_page) return;
    g_page = new Page;  // lives as long as the page
    Page& p = *g_page;
    if (!p.store.status().empty()) page_log(("progress store: " + p.store.status()).c_str());
    rq::Services services{.store = &p.store,
                          .network = &p.network,
                          .ads = &p.ads,
                          .links = &p.links,
                          .media = &p.media,
                          .log = &p.log,
                          .device = &p.device,
                          .audio = &p.audio};
    services.a11y.reduced_motion = reduced_motion != 0;
    p.game = std::make_unique<rq::Game>(services);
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

// Moves whenever something drawn may have changed: the stage or the house ads over it.
EMSCRIPTEN_KEEPALIVE double rq_revision() {
    Page& p = *g_page;
    rq::HouseAdsView now = p.ads.view();
    if (!(now == p.ads_seen)) {
        p.ads_seen = now;
        bool shows = now.banner || now.card != rq::HouseAdsView::Card::None;
        p.ads_look = shows ? std::make_shared<const rq::art::Look>(rq::house_ads_look(now)) : nullptr;
        ++p.ads_changes;
    }
    return double(p.game->stage().revision() + p.ads_changes);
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
                               : std::make_shared<const rq::art::Look>(rq::ui::join(*p.ads_look, *ring_look));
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

// Pointer, in design units: 0 press, 1 move, 2 release. A house-ads card takes every press that
// begins while it is up, to its release; a press the game already had stays the game's.
EMSCRIPTEN_KEEPALIVE void rq_pointer(int kind, float x, float y) {
    Page& p = *g_page;
    rq::Game& game = *p.game;
    if (kind == 0) {
        if (p.ads.press()) return;
        p.pointer_held = true;
        game.pointer_down(x, y);
    } else if (kind == 1) {
        if (!p.pointer_held && p.ads.motion()) return;
        game.pointer_move(x, y);
    } else {
        if (p.ads.release() || !p.pointer_held) return;
        p.pointer_held = false;
        game.pointer_up(x, y);
    }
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

// The buttons for screen readers over the canvas now (screen_reader.h), one a line:
// "KEY<tab>NAME<tab>X<tab>Y<tab>W<tab>H" in design units. The page asks when rq_revision moved.
EMSCRIPTEN_KEEPALIVE const char* rq_reader() {
    Page& p = *g_page;
    return hand(rq::web::reader_lines(
        rq::web::reader_buttons(p.game->stage(), p.game->services().a11y, p.ads.view())));
}

// What screen readers should announce since the last call, oldest first, one a line; taken.
EMSCRIPTEN_KEEPALIVE const char* rq_announcements() {
    std::string lines;
    for (const std::string& said : std::exchange(g_page->game->services().announcements, {}))
        lines += said + "\n";
    return hand(lines);
}

// Every embedded sound's name, one a line.
EMSCRIPTEN_KEEPALIVE const char* rq_sound_names() {
    std::string names;
    for (std::string_view n : rq::assets::sound_names()) names += std::string(n) + "\n";
    return hand(names);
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
