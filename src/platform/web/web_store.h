// The web build's progress store: every record in one value of the page's local storage
// (localStorage), written through on every change.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/services.h"

namespace rq::web {

class WebStore : public Store {
public:
    // The page's storage: get gives null when there is no such key or no storage at all; set
    // says whether the value was kept (false when storage is full, refused or missing).
    struct Backend {
        std::function<std::optional<std::string>(const std::string& key)> get;
        std::function<bool(const std::string& key, const std::string& value)> set;
        std::function<std::string()> now;  // a time stamp for a damaged value's new key
    };

    static constexpr const char* key = "redoxquest.progress";

    // Opening never fails. A stored value with lines that cannot be read (a broken line, a cut-off
    // last line, a header of another version, none at all) keeps every line that reads; the whole
    // text is kept aside under `key.damaged-<now>` (never deleted), as the desktop store keeps a
    // damaged database, and the player hears once that some progress could not be read. Lines
    // ending in CRLF read as they are. status() says what was done.
    explicit WebStore(Backend backend);

    std::optional<std::string> read(const std::string& record, const std::string& property) override;
    // Writes every record through. A write the browser refuses keeps the value for this run, the
    // player hears once that progress is not being saved, and the next write tries again (it
    // writes everything); once one is taken, that progress is being saved again.
    bool write(const std::string& record, const std::string& property, const std::string& value) override;
    std::vector<StoreNotice> take_notices() override { return std::exchange(m_notices, {}); }

    // Empty when the stored value was read as it was (or there was none).
    const std::string& status() const { return m_status; }

    using Records = std::map<std::pair<std::string, std::string>, std::string>;
    // The stored form: a header line, then one line per property, `record TAB property TAB value`,
    // with backslash, tab and newline escaped. decode reads every line that is one; `damaged` when
    // anything else was there.
    static std::string encode(const Records& records);
    struct Decoded {
        Records records;
        bool damaged = false;
    };
    static Decoded decode(const std::string& text);

private:
    Backend m_backend;
    Records m_records;
    std::string m_status;
    std::vector<StoreNotice> m_notices;
    bool m_said_not_saved = false, m_said_saved_again = false;
};

}  // namespace rq::web
