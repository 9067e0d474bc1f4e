/*
 * Stands in for the platform by writing calls down instead of carrying them out. The ads, links,
 * media, log and device fakes write to one shared call log, which gives a single order across
 * them; the store, network and audio keep their own state and log nothing. Where the game asks a
 * question, the answer comes from public fields that the caller sets beforehand.
 */
#include "game/fakes.h"

namespace rq {

std::vector<std::string> CallLog::take() {
    std::vector<std::string> out;
    // The swap hands over the lines and leaves the log empty in one step, so no line is returned
    // twice.
    out.swap(m_calls);
    return out;
}

void CallLog::erase_front(size_t n) {
    // The count is capped at what is held: erasing 10 from a log of 3 empties it instead of
    // running past the end.
    m_calls.erase(m_calls.begin(),
                  m_calls.begin() + static_cast<std::ptrdiff_t>(std::min(n, m_calls.size())));
}

std::optional<std::string> MemoryStore::read(const std::string& record, const std::string& property) {
    auto it = m_values.find({record, property});
    // An absent property is distinct from one stored as an empty string.
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::write(const std::string& record, const std::string& property, const std::string& value) {
    // Leaves before the map is touched, so the earlier value can still be read after a failed
    // write.
    if (fail_writes) return false;
    m_values[{record, property}] = value;
    return true;
}

const char* corner_name(Corner corner) {
    switch (corner) {
        case Corner::TopLeft: return "top-left";
        case Corner::TopRight: return "top-right";
        case Corner::BottomLeft: return "bottom-left";
        case Corner::BottomRight: return "bottom-right";
    }
    return "?";
}

void FakeAds::init() {
    m_log.add("ads.init");
}

void FakeAds::show_banner(const std::string& unit, int width, int height, Corner corner) {
    // A 320 by 50 banner at the top left is logged as "ads.banner 320x50 top-left UNIT".
    m_log.add("ads.banner " + std::to_string(width) + "x" + std::to_string(height) + " " +
              corner_name(corner) + " " + unit);
}

void FakeAds::cache_interstitial(const std::string& unit) {
    m_log.add("ads.cache-interstitial " + unit);
}

bool FakeAds::interstitial_ready() {
    // The question is logged as well as the show, so a log tells whether readiness was asked
    // before showing.
    m_log.add("ads.interstitial-ready");
    return interstitial_is_ready;
}

void FakeAds::show_interstitial() {
    m_log.add("ads.show-interstitial");
}

void FakeAds::cache_video(const std::string& unit) {
    m_log.add("ads.cache-video " + unit);
}

bool FakeAds::video_ready() {
    m_log.add("ads.video-ready");
    return video_is_ready;
}

void FakeAds::show_video() {
    m_log.add("ads.show-video");
}

void FakeMedia::load(const std::string& url, std::function<void(MediaItem)> done) {
    m_log.add("media.load " + url);
    // A failed load never calls `done`, not even with an empty item, so the caller gets no sign of
    // the failure.
    if (!succeeds) return;
    // A small striped picture stands in for the remote item.
    MediaItem item;
    item.width = item.height = 8;
    // One frame of 8 x 8 x 4 = 256 bytes.
    item.frames.emplace_back(8 * 8 * 4, static_cast<unsigned char>(200));
    item.frame_ms.push_back(0);
    // Runs inside load, so the caller must be ready for the item before load returns.
    done(std::move(item));
}

void FakeDevice::exit(int status) {
    m_log.add("exit " + std::to_string(status));
    // Only records the request and returns, so the code after the call still runs; whoever drives
    // the game has to look at `exited`.
    exited = true;
    exit_status = status;
}

void FakeAudio::sound_start(const std::string& name, bool) {
    // No time passes here, so even a sound that does not loop counts as sounding until it is
    // stopped. Starting it again while it sounds still adds to the count.
    m_on[name] = true;
    ++m_starts[name];
}

void FakeAudio::sound_stop(const std::string& name) {
    m_on[name] = false;
}

bool FakeAudio::sounding(const std::string& name) const {
    // A lookup with [] would insert the name, which a const method cannot do; a name never started
    // reads as silent.
    auto it = m_on.find(name);
    return it != m_on.end() && it->second;
}

int FakeAudio::starts(const std::string& name) const {
    auto it = m_starts.find(name);
    return it == m_starts.end() ? 0 : it->second;
}

Services FakePlatform::services(Store* store) {
    Services s;
    // The fallback store belongs to the platform, so its values carry over from one call of
    // services() to the next.
    s.store = store ? store : &memory_store;
    s.network = &network;
    s.ads = &ads;
    s.links = &links;
    s.media = &media;
    s.log = &log;
    s.device = &device;
    s.audio = &audio;
    s.promo_content_url = promo_content_url;
    return s;
}

}  // namespace rq
