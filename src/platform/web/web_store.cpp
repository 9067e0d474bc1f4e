/*
 * Keeps the game's progress in memory as values under a record and property pair, and mirrors it
 * as one text under a single backend key. The constructor decodes that text once; reads then use
 * memory alone, while each write encodes the whole set again and stores it. Damage costs only the
 * lines it touches, and the unreadable text is copied aside before being replaced.
 */
#include "platform/web/web_store.h"

#include <string_view>
#include <utility>
#include <vector>

namespace rq::web {

namespace {

constexpr std::string_view header = "redoxquest-progress 1";

// Tabs and newlines separate fields and lines, so they are written as two characters. The
// backslash is doubled too, or a value holding a backslash followed by t would read back as a tab.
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
    // Starts with one empty field and each bare tab adds another, so two tabs make the three
    // required and empty fields survive. An empty line yields one field and is refused.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            out.emplace_back();
        } else if (c == '\\') {
            // Steps onto the escaped character; a backslash ending the line has none, so the line
            // is refused.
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

// A bad line marks the result damaged but does not stop the reading. If a record and property
// occur twice, the later line wins.
WebStore::Decoded WebStore::decode(const std::string& text) {
    Decoded out;
    std::string_view rest = text;
    bool first = true;
    while (!rest.empty()) {
        const auto line_end = rest.find('\n');
        if (line_end == std::string_view::npos) {  // cut short: what is there may be half a value
            out.damaged = true;
            break;
        }
        std::string_view line = rest.substr(0, line_end);
        rest.remove_prefix(line_end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::exchange(first, false)) {
            if (line == header) continue;
            // Another version's header, or none: its lines are read as far as they are ours.
            out.damaged = true;
            // Compares up to and including the space, so "redoxquest-progress 2" is skipped as a
            // header. Any other first line falls through and is tried as a record.
            if (line.rfind(header.substr(0, header.find(' ') + 1), 0) == 0) continue;
        }
        if (auto f = fields(line))
            out.records[{(*f)[0], (*f)[1]}] = (*f)[2];
        else
            out.damaged = true;
    }
    // Still set when the text is empty or its first line has no newline.
    if (first) out.damaged = true;  // not even a header
    return out;
}

// Nothing stored means an empty store and no notice. For damaged text the order matters: the copy
// aside must succeed before the main key is overwritten, otherwise the only full copy would be
// lost.
WebStore::WebStore(Backend backend) : m_backend(std::move(backend)) {
    std::optional<std::string> stored = m_backend.get(key);
    if (!stored) return;
    Decoded decoded = decode(*stored);
    m_records = std::move(decoded.records);
    if (!decoded.damaged) return;
    m_notices.push_back(StoreNotice::SomeUnread);
    const std::string kept = std::to_string(m_records.size()) + " values that read";
    std::string aside = std::string(key) + ".damaged-" + m_backend.now();
    if (m_backend.set(aside, *stored)) {
        m_status =
            "some of the stored progress could not be read; kept it aside as " + aside + ", and the " + kept;
    } else {
        m_status = "some of the stored progress could not be read, nor kept aside; kept the " + kept;
        return;  // the damaged value stays where it is until the first write
    }
    // Replaces the damaged text with what was read, so the next start does not report the same
    // damage again.
    m_backend.set(key, encode(m_records));
}

std::optional<std::string> WebStore::read(const std::string& record, const std::string& property) {
    auto found = m_records.find({record, property});
    if (found == m_records.end()) return std::nullopt;
    return found->second;
}

bool WebStore::write(const std::string& record, const std::string& property, const std::string& value) {
    // Memory changes first and keeps the value even if saving fails, so the next successful write
    // stores it as well.
    m_records[{record, property}] = value;
    const bool saved = m_backend.set(key, encode(m_records));
    // Each notice is given at most once per store: fail, fail, succeed, fail, succeed gives one
    // NotSaved and one SavedAgain. The return value still tells the outcome of every write.
    if (!saved && !m_said_not_saved) {
        m_said_not_saved = true;
        m_notices.push_back(StoreNotice::NotSaved);
    } else if (saved && m_said_not_saved && !m_said_saved_again) {
        m_said_saved_again = true;
        m_notices.push_back(StoreNotice::SavedAgain);
    }
    return saved;
}

}  // namespace rq::web
