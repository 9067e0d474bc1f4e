// The page's side of the platform: the adapters through which the game reaches the page's script
// (src/platform/web/site/game.js), which owns the sounds, the links, the images and the storage.
// They call into the page, so they are built into the web program only (page.cpp).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/assets.h"
#include "game/link_check.h"
#include "game/services.h"
#include "platform/web/web_store.h"

namespace rq::web {

class PageAudio : public Audio {
public:
    void sound_start(const std::string& name, bool loops) override;
    void sound_stop(const std::string& name) override;
    // The options whose volumes the page plays at; they must outlive the following.
    void follow(const A11y* options);
    // Gives the page the groups' gains (by assets::SoundGroup) when they moved: each hand-over
    // starts the page's short ease of what plays.
    void hand_volumes();

private:
    const A11y* m_options = nullptr;
    std::array<float, assets::sound_group_count> m_handed{1, 1, 1};  // the page starts at full volume
};

class PageNetwork : public Network {
public:
    std::vector<NetInterface> interfaces() override;
};

// Both kinds of link open in a new browsing context; a deep link's scheme is the page's to hand
// to the application that owns it.
class PageLinks : public Links {
public:
    PageLinks();
    void open_deep_link(const std::string& url) override;
    void open_browser(const std::string& url) override;

private:
    LinkCheck m_check;
};

// The browser fetches and decodes the item as an image (never as script or a document) and hands
// back its pixels.
class PageMedia : public Media {
public:
    void load(const std::string& url, std::function<void(MediaItem)> done) override;
    void arrived(int id, MediaItem item);

private:
    int m_last = 0;
    std::map<int, std::function<void(MediaItem)>> m_waiting;
};

class PageLog : public DebugLog {
public:
    void write(const std::string& line) override;
};

class PageDevice : public Device {
public:
    void keep_awake() override;
    void cancel_back_key() override { m_back_cancelled = true; }
    void fit_stage(rq::StageFit) override {}  // each frame is drawn as the option stands then
    void exit(int status) override;
    bool take_back_cancelled();
    std::optional<int> exit_status() const { return m_exit; }

private:
    bool m_back_cancelled = false;
    std::optional<int> m_exit;
};

// The page's local storage, as the web store reaches it.
WebStore::Backend page_storage();

}  // namespace rq::web
