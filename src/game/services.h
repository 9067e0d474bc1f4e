// The game's view of the outside world. Each interface has a recording fake (fakes.h) used by
// tests and the script driver, and real adapters for the desktop program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/a11y.h"
#include "runtime/stage.h"

namespace rq {

// What a store has to tell the player: the game shows each as a passing note.
enum class StoreNotice {
    NotSaved,          // progress is not being saved
    NotSavedDiskFull,  // the same, because the disk is full
    SavedAgain,        // after one of those, progress is being saved again
    SomeUnread,        // some stored progress could not be read (the rest was kept)
};

// Named records of named string properties. A write is durable when it returns; its result is
// only informative, the game ignores it.
class Store {
public:
    virtual ~Store() = default;
    virtual std::optional<std::string> read(const std::string& record, const std::string& property) = 0;
    virtual bool write(const std::string& record, const std::string& property, const std::string& value) = 0;
    // What happened since the last call that the player should hear of, oldest first; each
    // happening is given once.
    virtual std::vector<StoreNotice> take_notices() { return {}; }
};

struct NetInterface {
    std::string name;
    bool active = false;
};

class Network {
public:
    virtual ~Network() = default;
    virtual std::vector<NetInterface> interfaces() = 0;
};

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

class Ads {
public:
    virtual ~Ads() = default;
    virtual void init() = 0;
    virtual void show_banner(const std::string& unit, int width, int height, Corner corner) = 0;
    virtual void cache_interstitial(const std::string& unit) = 0;
    virtual bool interstitial_ready() = 0;
    virtual void show_interstitial() = 0;
    virtual void cache_video(const std::string& unit) = 0;
    virtual bool video_ready() = 0;
    virtual void show_video() = 0;
};

class Links {
public:
    virtual ~Links() = default;
    virtual void open_deep_link(const std::string& url) = 0;  // in another application
    virtual void open_browser(const std::string& url) = 0;    // in a new browser window
};

// A remote media item shown as passive content: a picture or the frames of an animation.
struct MediaItem {
    int width = 0, height = 0;
    std::vector<std::vector<unsigned char>> frames;  // RGBA, width * height * 4 bytes each
    std::vector<int> frame_ms;                       // display time of each frame
};

class Media {
public:
    virtual ~Media() = default;
    // Starts a load; `done` is called later, between ticks while the game runs, only when an item
    // arrived. Nothing else is ever called back.
    virtual void load(const std::string& url, std::function<void(MediaItem)> done) = 0;
};

class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual void write(const std::string& line) = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual void keep_awake() = 0;
    virtual void cancel_back_key() = 0;     // the back key's default action is not taken
    virtual void exact_fit_top_left() = 0;  // stretch the stage over the screen on both axes
    virtual void exit(int status) = 0;
};

// Sound by name only: clips start and stop their sounds (SoundSink); the front end mixes them.
class Audio : public SoundSink {};

// The handlers that start-up registers; until then the front end's notifications are ignored.
struct Lifecycle {
    bool activation_handlers = false;
    bool key_handler = false;
};

struct Services {
    Store* store = nullptr;
    Network* network = nullptr;
    Ads* ads = nullptr;
    Links* links = nullptr;
    Media* media = nullptr;
    DebugLog* log = nullptr;
    Device* device = nullptr;
    Audio* audio = nullptr;
    Lifecycle* lifecycle = nullptr;
    // The promotional item's address for this run: the setting, or one the front end was given.
    // Empty: none is fetched.
    std::string promo_content_url;
    // The access options, read from the store at launch; the options card changes them.
    A11y a11y{};
    // What a screen reader should announce ("Correct", "Question 3 of 10"), oldest first. A front
    // end that speaks takes them; the others leave them, and the game keeps only the latest few.
    std::vector<std::string> announcements{};
    // Set while a screen reader's button taps a control: a tap on a piece then holds it, as tap to
    // place does, whatever the options (a tap alone would drop it where it lies).
    bool reader_tapping = false;
};

// Queue an announcement for screen readers.
void announce(Services& services, std::string text);

}  // namespace rq
