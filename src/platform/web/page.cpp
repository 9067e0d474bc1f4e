/*
 * Carries the game's platform calls into the page's script: each EM_JS function is a thin
 * JavaScript body, and the adapter classes below wrap them in the game's interfaces. Strings go
 * out as C strings and come back as heap copies that `take` turns into std::string and frees. Most
 * calls are one-way; an image load is answered later through `PageMedia::arrived`, matched by id.
 */
#include "platform/web/page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "game/settings.h"
#include "platform/web/web_network.h"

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
// UTC time with colons and dots turned into hyphens, so 10:20:30.123Z becomes 10-20-30-123Z; the
// store puts it in a key.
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

namespace rq::web {

namespace {

// A string the page made with _malloc, taken over; null stays empty.
std::optional<std::string> take(char* s) {
    // Null becomes nullopt, not "", so a key that was never stored stays distinct from one holding
    // an empty value.
    if (!s) return std::nullopt;
    std::string out(s);
    std::free(s);
    return out;
}

}  // namespace

// The page plays the chosen language's version of a sound, as it fetched it.
void PageAudio::sound_start(const std::string& name, bool loops) {
    hand_volumes();  // the click of a volume's tap is heard at the new level
    const std::string own = assets::spoken_name(name);
    page_sound_start(own.c_str(), loops, static_cast<int>(assets::sound_group(own)));
}

// Goes through the same spoken_name mapping as sound_start, since that is the name the page was
// given.
void PageAudio::sound_stop(const std::string& name) {
    page_sound_stop(assets::spoken_name(name).c_str());
}

// Keeps the pointer, not a copy, so later changes to the options are picked up by the next
// hand_volumes. With null the page stays at the gains it last got.
void PageAudio::follow(const A11y* options) {
    m_options = options;
    hand_volumes();
}

void PageAudio::hand_volumes() {
    if (!m_options) return;
    std::array<float, assets::sound_group_count> gains{};
    for (int g = 0; g < assets::sound_group_count; ++g)
        gains[std::size_t(g)] = assets::group_gain(*m_options, static_cast<assets::SoundGroup>(g));
    // Exact comparison with what was last handed over: gains of 1, 0.5, 1 are sent once, and a
    // second call with them ends here.
    if (gains == m_handed) return;
    m_handed = gains;
    // The order is music, effects, voice, so the SoundGroup values 0, 1 and 2 must keep that
    // meaning.
    page_sound_gains(gains[0], gains[1], gains[2]);
}

std::vector<NetInterface> PageNetwork::interfaces() {
    return interfaces_from(page_online(), take(page_connection_type()).value_or(""));
}

PageLinks::PageLinks() : m_check({settings::link_schemes.begin(), settings::link_schemes.end()}) {}

// A link the check refuses is dropped without a word to the caller.
void PageLinks::open_deep_link(const std::string& url) {
    if (m_check.allowed(url)) page_open(url.c_str());
}

void PageLinks::open_browser(const std::string& url) {
    if (m_check.allowed_in_browser(url)) page_open(url.c_str());
}

void PageMedia::load(const std::string& url, std::function<void(MediaItem)> done) {
    int id = ++m_last;
    // Stored before the page is asked, so the callback is in place however soon the answer comes.
    m_waiting[id] = std::move(done);
    page_media_load(url.c_str(), id);
}

// Takes the callback out of the map before running it, so it runs at most once per id and may
// itself call load. An id that is not waiting is ignored and its item dropped.
void PageMedia::arrived(int id, MediaItem item) {
    auto found = m_waiting.find(id);
    if (found == m_waiting.end()) return;
    auto done = std::move(found->second);
    m_waiting.erase(found);
    done(std::move(item));
}

void PageLog::write(const std::string& line) {
    page_log(line.c_str());
}

void PageDevice::keep_awake() {
    page_keep_awake();
}

void PageDevice::exit(int status) {
    m_exit = status;
    page_exit(status);
}

// Reads and clears the flag in one step: several cancels before this call count as one, and the
// next call gives false.
bool PageDevice::take_back_cancelled() {
    return std::exchange(m_back_cancelled, false);
}

WebStore::Backend page_storage() {
    return {
        .get = [](const std::string& key) { return take(page_store_get(key.c_str())); },
        .set = [](const std::string& key,
                  const std::string& value) { return page_store_set(key.c_str(), value.c_str()) != 0; },
        .now = [] { return take(page_now()).value_or(""); },
    };
}

}  // namespace rq::web
