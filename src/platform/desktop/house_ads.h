// The built-in ads service of the desktop program: house cards instead of a remote network.
//
// Nothing is fetched and nothing is shown yet. Interstitials are never ready; the rewarded
// "video" is a card built into the game, so it is ready as soon as it has been cached.
#pragma once

#include <string>

#include "platform/services.h"

namespace rq {

class HouseAds : public Ads {
public:
    void init() override {}
    void show_banner(const std::string&, int, int, Corner) override {}
    void cache_interstitial(const std::string&) override {}
    bool interstitial_ready() override { return false; }
    void show_interstitial() override {}
    void cache_video(const std::string&) override { m_video_cached = true; }
    bool video_ready() override { return m_video_cached; }
    void show_video() override {}

private:
    bool m_video_cached = false;
};

}  // namespace rq
