/*
 * Keeps progress in a map that is filled when the store opens, and answers reads from it without
 * asking the backend. A write changes the map, then sends the whole of it, encoded as text, to a
 * single backend key. Encoding escapes tabs and newlines inside fields, so decoding can split on
 * the raw ones; one bad line rejects the whole text.
 */
#include "platform/web/web_store.h"

#include <vector>

namespace rq::web {

namespace {

constexpr std::string_view header = "redoxquest-progress 1";

// Backslash itself must be escaped, or a stored backslash followed by t would come back as a tab.
void escape_into(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
}

// The fields of one line, unescaped; null when an escape is broken or the count is not three.
std::optional<std::vector<std::string>> fields(std::string_view line) {
    // Starting with one field and adding one per raw tab keeps empty fields: a line of two tabs
    // gives three empty strings.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            out.emplace_back();
        } else if (c == '\\') {
            if (++i == line.size()) return std::nullopt;
            char e = line[i];
            if (e == '\\')
                out.back() += '\\';
            else if (e == 't')
                out.back() += '\t';
            else if (e == 'n')
                out.back() += '\n';
            else
                return std::nullopt;
        } else {
            out.back() += c;
        }
    }
    if (out.size() != 3) return std::nullopt;
    return out;
}

}  // namespace

std::string WebStore::encode(const Records& records) {
    std::string out(header);
    out += '\n';
    for (const auto& [at, value] : records) {
        escape_into(out, at.first);
        out += '\t';
        escape_into(out, at.second);
        out += '\t';
        escape_into(out, value);
        out += '\n';
    }
    return out;
}

std::optional<WebStore::Records> WebStore::decode(const std::string& text) {
    std::string_view rest = text;
    auto line_end = rest.find('\n');
    // The header must match exactly and end in a newline; with no lines after it the result is an
    // empty map, not null.
    if (line_end == std::string_view::npos || rest.substr(0, line_end) != header) return std::nullopt;
    rest.remove_prefix(line_end + 1);
    Records records;
    while (!rest.empty()) {
        line_end = rest.find('\n');
        if (line_end == std::string_view::npos) return std::nullopt;  // cut short
        auto f = fields(rest.substr(0, line_end));
        if (!f) return std::nullopt;
        records[{(*f)[0], (*f)[1]}] = (*f)[2];
        rest.remove_prefix(line_end + 1);
    }
    return records;
}

WebStore::WebStore(Backend backend) : m_backend(std::move(backend)) {
    std::optional<std::string> stored = m_backend.get(key);
    if (!stored) return;
    if (auto records = decode(*stored)) {
        m_records = std::move(*records);
        return;
    }
    // The copy is made before the main key is overwritten below, so the unreadable text is not
    // lost if copying fails.
    std::string aside = std::string(key) + ".damaged-" + m_backend.now();
    if (m_backend.set(aside, *stored)) {
        m_status = "the stored progress could not be read; kept it aside as " + aside + " and started afresh";
    } else {
        m_status = "the stored progress could not be read, nor kept aside; started afresh";
        return;  // the damaged value stays where it is until the first write
    }
    m_backend.set(key, encode(m_records));
}

std::optional<std::string> WebStore::read(const std::string& record, const std::string& property) {
    auto found = m_records.find({record, property});
    if (found == m_records.end()) return std::nullopt;
    return found->second;
}

bool WebStore::write(const std::string& record, const std::string& property, const std::string& value) {
    // The map changes first, so a later read returns the new value even when the backend reports
    // it was not kept.
    m_records[{record, property}] = value;
    return m_backend.set(key, encode(m_records));
}

}  // namespace rq::web
