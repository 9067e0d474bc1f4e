// The web build's progress store: every record in one value of the page's local storage
// (localStorage), written through on every change.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

    // Opening never fails. A stored value that cannot be read is kept aside under
    // `key.damaged-<now>` (never deleted) and the store starts afresh, as the desktop store does
    // with a damaged database; status() says what was done.
    explicit WebStore(Backend backend);

    std::optional<std::string> read(const std::string& record, const std::string& property) override;
    bool write(const std::string& record, const std::string& property, const std::string& value) override;

    // Empty when the stored value was read as it was (or there was none).
    const std::string& status() const { return m_status; }

    using Records = std::map<std::pair<std::string, std::string>, std::string>;
    // The stored form: a header line, then one line per property, `record TAB property TAB value`,
    // with backslash, tab and newline escaped. decode gives null for anything else.
    static std::string encode(const Records& records);
    static std::optional<Records> decode(const std::string& text);

private:
    Backend m_backend;
    Records m_records;
    std::string m_status;
};

}  // namespace rq::web
