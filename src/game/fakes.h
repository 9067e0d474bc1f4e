// Recording fakes of every platform interface. Each call is logged one a line in the order made,
// in the script driver's call format (`ads.cache-video UNIT`, `link.open URL`, ...).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/services.h"

namespace rq {

// One log is shared by the fakes that record, so calls to different interfaces keep their order
// relative to each other.
class CallLog {
public:
    void add(std::string call) { m_calls.push_back(std::move(call)); }
    // This is a reference to the live list: later calls show up in it and clear() empties it, so
    // copy it to compare before and after.
    const std::vector<std::string>& calls() const { return m_calls; }
    std::vector<std::string> take();
    void erase_front(size_t n);
    void clear() { m_calls.clear(); }

private:
    std::vector<std::string> m_calls;
};

// A store kept in memory; `fail_writes` makes every write report failure and change nothing.
class MemoryStore : public Store {
public:
    std::optional<std::string> read(const std::string& record, const std::string& property) override;
    bool write(const std::string& record, const std::string& property, const std::string& value) override;
    bool fail_writes = false;

private:
    // Keyed by record and property together, so the same property name in two records keeps two
    // values.
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

class FakeNetwork : public Network {
public:
    std::vector<NetInterface> interfaces() override { return list; }
    // Starts with one interface. Replace the list to change what the next interfaces() call
    // returns; lists already handed out are copies and stay as they were.
    std::vector<NetInterface> list{{"wifi", true}};
};

class FakeAds : public Ads {
public:
    explicit FakeAds(CallLog& log) : m_log(log) {}
    void init() override;
    void show_banner(const std::string& unit, int width, int height, Corner corner) override;
    void cache_interstitial(const std::string& unit) override;
    bool interstitial_ready() override;
    void show_interstitial() override;
    void cache_video(const std::string& unit) override;
    bool video_ready() override;
    void show_video() override;

    // Set from outside; both kinds of ad start out not ready.
    bool interstitial_is_ready = false;
    bool video_is_ready = false;

private:
    CallLog& m_log;
};

class FakeLinks : public Links {
public:
    explicit FakeLinks(CallLog& log) : m_log(log) {}
    // Nothing is opened: the address goes into the log, under a different first word for each way
    // out.
    void open_deep_link(const std::string& url) override { m_log.add("link.open " + url); }
    void open_browser(const std::string& url) override { m_log.add("browser.open " + url); }

private:
    CallLog& m_log;
};

class FakeMedia : public Media {
public:
    explicit FakeMedia(CallLog& log) : m_log(log) {}
    void load(const std::string& url, std::function<void(MediaItem)> done) override;
    bool succeeds = false;

private:
    CallLog& m_log;
};

class FakeLog : public DebugLog {
public:
    explicit FakeLog(CallLog& log) : m_log(log) {}
    // The prefix keeps the debug lines apart from the platform calls in the shared log.
    void write(const std::string& line) override { m_log.add("log " + line); }

private:
    CallLog& m_log;
};

class FakeDevice : public Device {
public:
    explicit FakeDevice(CallLog& log) : m_log(log) {}
    void keep_awake() override { m_log.add("device.keep-awake"); }
    void cancel_back_key() override { m_log.add("device.back-key cancelled"); }
    void fit_stage(StageFit fit) override {
        // Any fit other than Stretch is logged as uniform.
        m_log.add(fit == StageFit::Stretch ? "stage.exact-fit top-left" : "stage.fit-uniform centre");
    }
    void exit(int status) override;

    // exit_status starts at 0, which is also an ordinary status, so this flag is what tells an
    // exit with 0 from no exit.
    bool exited = false;
    int exit_status = 0;

private:
    CallLog& m_log;
};

// Keeps which sounds are sounding; sound is not part of the call log.
class FakeAudio : public Audio {
public:
    void sound_start(const std::string& name, bool loops) override;
    void sound_stop(const std::string& name) override;
    bool sounding(const std::string& name) const;
    int starts(const std::string& name) const;

private:
    std::map<std::string, bool> m_on;
    std::map<std::string, int> m_starts;
};

// Every fake, wired into one Services.
struct FakePlatform {
    // Declared before the fakes that take it: members are built in order and destroyed in reverse,
    // so the log outlives every reference to it. Those references can't be rebound, so the fakes
    // of a copied platform would go on writing to the first one's log.
    CallLog calls;
    MemoryStore memory_store;
    FakeNetwork network;
    FakeAds ads{calls};
    FakeLinks links{calls};
    FakeMedia media{calls};
    FakeLog log{calls};
    FakeDevice device{calls};
    FakeAudio audio;
    std::string promo_content_url;  // the address services() gives the game

    Services services(Store* store = nullptr);
};

const char* corner_name(Corner corner);

}  // namespace rq
