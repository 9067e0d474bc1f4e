/*
 * Downloads one item on a worker thread, decodes it there and parks the result until the main
 * thread collects it. load() starts run(), which calls fetch() for the bytes, decodes them, then
 * stores item and report together; deliver() later takes the item out. Failures travel as strings,
 * an empty one meaning success. m_mutex guards the item, the report and the creation of m_multi,
 * while the atomic m_stop tells the transfer loop to quit.
 */
#include "platform/desktop/remote_media.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/desktop/lazy_library.h"

namespace rq {

namespace {

constexpr int poll_ms = 1000;  // a wait between transfer steps; a stop wakes it at once

struct Transfer {
    std::string* body;
    size_t body_cap, header_cap, header_bytes = 0;
    const char* over = nullptr;  // the cap that ended the transfer
};

size_t take_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the cap; with a cap of 100 and 90
    // bytes held, 10 more fit and 11 end the transfer.
    if (t->body->size() + n > t->body_cap) {
        t->over = "a body past its cap";
        return 0;  // ends the transfer
    }
    t->body->append(data, n);
    return n;
}

size_t take_header(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Summed over the whole transfer, so the headers of redirect responses count too.
    t->header_bytes += size * count;
    if (t->header_bytes > t->header_cap) {
        t->over = "headers past their cap";
        return 0;
    }
    return size * count;
}

// Whether the address names a user or a password; unreadable addresses are left to libcurl.
bool holds_credentials(const std::string& url) {
    CURLU* u = curl_url();
    bool found = false;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS}) {
            char* value = nullptr;
            if (curl_url_get(u, part, &value, 0) == CURLUE_OK && value) found = true;
            curl_free(value);
        }
    }
    curl_url_cleanup(u);
    return found;
}

std::once_flag curl_ready;

}  // namespace

RemoteMedia::RemoteMedia() : RemoteMedia(Limits{}) {}

RemoteMedia::RemoteMedia(Limits limits) : m_limits(std::move(limits)) {}

RemoteMedia::~RemoteMedia() {
    {
        // Sharing the lock with the handle's creation closes a gap: either the handle exists and
        // is woken here, or the worker creates it later and finds m_stop already set.
        std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
    if (m_worker.joinable()) m_worker.join();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void RemoteMedia::load(const std::string& url, std::function<void(MediaItem)> done) {
    // A finished thread stays joinable until the destructor joins it, so this also refuses a load
    // after the first has ended.
    if (m_worker.joinable()) return;
    m_done = std::move(done);
    m_worker = std::thread(&RemoteMedia::run, this, url);
}

void RemoteMedia::deliver() {
    std::optional<MediaItem> item;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock but passed on after it, so the callback runs once and may call
        // report() without deadlock.
        item.swap(m_item);
    }
    if (item && m_done) m_done(std::move(*item));
}

RemoteMedia::Report RemoteMedia::report() const {
    std::lock_guard lock(m_mutex);
    return m_report;
}

bool RemoteMedia::wait(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_finished.wait_for(lock, limit, [this] { return m_report.finished; });
}

void RemoteMedia::run(std::string url) {
    const auto started = std::chrono::steady_clock::now();
    // libcurl is opened here, off the main thread: with its TLS stack it takes longer to load
    // than a frame lasts (platform/desktop/lazy_library.h).
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    {
        std::lock_guard lock(m_mutex);
        m_multi = curl_multi_init();
    }
    std::string body;
    std::string error = m_multi ? fetch(url, body) : "no transfer handle (" + lazy::curl().error() + ")";
    std::optional<MediaItem> item;
    if (error.empty()) {
        media::Decoded d =
            media::decode({reinterpret_cast<const unsigned char*>(body.data()), body.size()}, m_limits.caps);
        if (d.ok())
            item = std::move(d.item);
        else
            error = d.error;
    }
    const size_t bytes = body.size();
    // Swapping with a temporary releases the buffer, which clear() need not do; the size was read
    // first for the report.
    std::string().swap(body);
    std::lock_guard lock(m_mutex);
    // Item and report change under one lock, so once wait() returns true a successful load's item
    // is ready for deliver().
    m_item = std::move(item);
    m_report.finished = true;
    m_report.error = error;
    m_report.body_bytes = bytes;
    m_report.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    m_finished.notify_all();
}

std::string RemoteMedia::fetch(const std::string& url, std::string& body) {
    if (holds_credentials(url)) return "an address holding credentials";
    CURL* easy = curl_easy_init();
    if (!easy) return "no transfer handle";
    Transfer t{&body, m_limits.body_bytes, m_limits.header_bytes};
    char reason[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, m_limits.redirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_limits.ca_file.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_limits.ca_file.c_str());
        // Drops libcurl's default certificate directory, which would otherwise be consulted beside
        // the given file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(m_limits.total.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_limits.body_bytes));
    // Turns a status of 400 or above into an error, so an error page never reaches the decoder.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "RedoxQuest");

    auto* multi = static_cast<CURLM*>(m_multi);
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running && !m_stop) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, poll_ms, nullptr);
    }
    // Stays a failure unless a completion message replaces it, as when the loop breaks early.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);

    if (m_stop) return "ended by the game closing";
    // Asked before `result`, since libcurl reports a callback's refusal only as a general write
    // error.
    if (t.over) return t.over;
    if (result != CURLE_OK)
        return std::string(curl_easy_strerror(result)) + (*reason ? std::string(": ") + reason : "");
    return "";
}

}  // namespace rq
