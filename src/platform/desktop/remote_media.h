// The promotional item for the desktop program: fetched over https by libcurl on a worker thread,
// decoded there (media_decode.h), and handed to the game on the main thread between ticks. libcurl
// and the decoder's SDL2_image are opened by the worker at the first load (lazy_library.h).
//
// - The worker is the only thread besides the main one; it never touches the game. deliver(),
//   called by the front end between ticks, passes an arrived item to the game's callback.
// - https only, for the request and for every redirect (at most 3); the peer's certificate and
//   name are verified; 5 s to connect, 15 s in all; at most 2 MB of body, counted as it arrives
//   whatever Content-Length says, and 64 KB of headers; no cookies, no credentials (an address
//   holding any is refused); proxies come from the environment as libcurl reads them.
// - Anything that goes wrong ends the load without an item; nothing is shown or logged.
// - Destroying it ends a fetch under way at once and waits for its thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/services.h"
#include "platform/desktop/media_decode.h"

namespace rq {

class RemoteMedia : public Media {
public:
    struct Limits {
        std::chrono::milliseconds connect{5000};  // to reach the server and finish the TLS handshake
        std::chrono::milliseconds total{15000};   // for the whole load, redirects included
        size_t body_bytes = 2u << 20;
        size_t header_bytes = 64u << 10;
        long redirects = 3;
        std::string ca_file;  // the only certificates trusted, PEM; empty: the system's
        media::Caps caps;
    };

    // What became of the load, for tests and benchmarks.
    struct Report {
        bool finished = false;
        std::string error;  // empty when an item arrived
        size_t body_bytes = 0;
        std::chrono::milliseconds took{0};
    };

    RemoteMedia();
    explicit RemoteMedia(Limits limits);
    ~RemoteMedia() override;
    RemoteMedia(const RemoteMedia&) = delete;
    RemoteMedia& operator=(const RemoteMedia&) = delete;

    // Starts the fetch and returns at once. One load in the adapter's life; later ones are ignored.
    void load(const std::string& url, std::function<void(MediaItem)> done) override;

    // On the main thread, between ticks: hands an item that has arrived to the load's callback.
    void deliver();

    Report report() const;
    // Blocks until the load has finished or `limit` has passed; true when it has finished.
    bool wait(std::chrono::milliseconds limit) const;

private:
    void run(std::string url);
    std::string fetch(const std::string& url, std::string& body);

    const Limits m_limits;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    void* m_multi = nullptr;  // the transfer's libcurl multi handle, made by the worker (under m_mutex)
    std::function<void(MediaItem)> m_done;  // used on the main thread only

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_finished;
    Report m_report;
    std::optional<MediaItem> m_item;  // arrived and not yet delivered
};

}  // namespace rq
