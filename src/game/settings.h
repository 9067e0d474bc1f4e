// Every value the game is configured with, in one place. The ad units, links and addresses are
// placeholders until the game is published.
#pragma once

#include <array>
#include <string_view>

namespace rq::settings {

inline constexpr std::string_view banner_ad_unit = "rq-banner-0001";       // banner advert unit
inline constexpr std::string_view interstitial_ad_unit = "rq-inter-0001";  // interstitial unit
inline constexpr std::string_view video_ad_unit = "rq-video-0001";         // rewarded video unit
inline constexpr int interstitial_interval_s = 180;  // at most one interstitial shown per this many seconds
inline constexpr std::string_view store_listing = "https://redoxquest.example/app";  // app page
inline constexpr std::string_view social_page_link = "fb://page/redoxquest";         // maker's page
inline constexpr std::string_view share_link =
    "whatsapp://send?text=https%3A%2F%2Fredoxquest.example%2Fapp";  // share message
// The promotional item's address. Empty: no item is fetched (there is no site serving one yet,
// and the game must not call a made-up host). The desktop program takes one from RQ_PROMO_URL.
inline constexpr std::string_view promo_content_url = "";
inline constexpr std::array<std::string_view, 3> link_schemes = {"https", "fb", "whatsapp"};

}  // namespace rq::settings
