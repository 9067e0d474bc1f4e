/*
 * Recovers the rows of a damaged SQLite store in stages that fill one shared map. SQLite reads the
 * table first, in up to two passes; if neither reaches the end, the raw file is walked page by
 * page, payload() gathers each candidate cell and row_of() splits it into fields. A key already in
 * the map keeps its value, so what an earlier stage read wins over a later find.
 */
#include "platform/desktop/store_salvage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace rq {
namespace {

constexpr std::size_t max_file_bytes = 64u << 20;  // a store is kilobytes; a bigger file is not read whole
constexpr std::uint8_t interior_index_page = 0x02, leaf_index_page = 0x0a;

}  // namespace

// `c` is unsigned so that a UTF-8 byte compares as 0x80 or more and prints as two hex digits.
// `a?b` becomes `a%3Fb`; a bare `?` would begin the URI's options.
std::string sqlite_uri_path(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

std::string column(sqlite3_stmt* rows, int i) {
    // The pointer comes back null for an empty value, which becomes an empty string. The explicit
    // length keeps zero bytes inside a value.
    const void* p = sqlite3_column_blob(rows, i);
    return std::string(p ? static_cast<const char*>(p) : "",
                       static_cast<size_t>(sqlite3_column_bytes(rows, i)));
}

// SQLite's reading: true when it read every row.
bool read_with_sqlite(const std::string& path, Salvage& out) {
    // Immutable mode skips locking and the write-ahead log, so the main file may still read when
    // those are what fails. Rows of a first pass that broke off stay in `out`.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + sqlite_uri_path(path) + options;
        bool complete = false;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT record, property, value FROM properties", -1, &rows,
                                   nullptr) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(rows)) == SQLITE_ROW)
                    out.rows.try_emplace({column(rows, 0), column(rows, 1)}, column(rows, 2));
                complete = rc == SQLITE_DONE;
            }
            // The statement goes first, since sqlite3_close refuses a connection that still has
            // one. Both calls accept null, so a failed open or prepare needs no path of its own.
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        if (complete) return true;
    }
    return false;
}

// [SECTION] The file's pages read directly (the database file format's B-tree pages)

class Bytes {
public:
    explicit Bytes(const std::string& data) : m_data(data) {}
    std::size_t size() const { return m_data.size(); }
    // Big-endian, for n up to 4. Unchecked: the caller makes sure that at + n lies within the
    // data.
    std::uint32_t be(std::size_t at, int n) const {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | static_cast<std::uint8_t>(m_data[at + std::size_t(i)]);
        return v;
    }
    // A variable-length integer at `at`; its length in `used`. Null past the end.
    std::optional<std::uint64_t> varint(std::size_t at, std::size_t end, std::size_t& used) const {
        // Seven bits per byte, highest first, while the top bit is set; a ninth byte gives all
        // eight of its bits, 8 * 7 + 8 = 64. 0x81 0x00 reads as 1 << 7 | 0 = 128, with `used` 2.
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < 9; ++i) {
            if (at + i >= end) return std::nullopt;
            const auto b = static_cast<std::uint8_t>(m_data[at + i]);
            if (i == 8) {
                used = 9;
                return v << 8 | b;
            }
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80)) {
                used = i + 1;
                return v;
            }
        }
        return std::nullopt;
    }
    std::string text(std::size_t at, std::size_t n) const { return m_data.substr(at, n); }

private:
    // Not a copy: the string must outlive this object.
    const std::string& m_data;
};

// A cell's whole payload, following its overflow pages; null when any part is out of reach.
std::optional<std::string> payload(const Bytes& file, std::size_t page_size, std::size_t at,
                                   std::size_t page_end, std::uint64_t size) {
    const std::size_t usable = page_size;  // the store reserves no bytes at the end of a page
    // The file format's limits for index pages, 1002 and 489 when a page has 4096 bytes. A payload
    // of 5000 gives k = 489 + 4511 % 4092 = 908, which fits, and the other 4092 bytes fill one
    // overflow page exactly. One of 3000 gives k = 3000, too much, so 489 bytes stay local.
    const std::size_t max_local = (usable - 12) * 64 / 255 - 23, min_local = (usable - 12) * 32 / 255 - 23;
    if (size > max_file_bytes) return std::nullopt;
    std::size_t local = size;
    if (size > max_local) {
        const std::size_t k = min_local + (size - min_local) % (usable - 4);
        local = k <= max_local ? k : min_local;
    }
    if (at + local > page_end) return std::nullopt;
    std::string out = file.text(at, local);
    if (local == size) return out;
    if (at + local + 4 > page_end) return std::nullopt;
    std::uint32_t next = file.be(at + local, 4);
    const std::size_t pages = file.size() / page_size;
    for (std::size_t hops = 0; out.size() < size; ++hops) {
        // Pages count from 1, and a 0 here means the chain ended before the payload did. The hop
        // limit stops a chain that loops.
        if (next == 0 || next > pages || hops > pages) return std::nullopt;
        const std::size_t start = (next - 1) * page_size;
        const std::size_t n = std::min<std::size_t>(size - out.size(), usable - 4);
        out += file.text(start + 4, n);
        next = file.be(start, 4);
    }
    return out;
}

// A record of exactly three texts, as the store's rows are.
bool row_of(const std::string& record, std::string (&fields)[3]) {
    const Bytes r(record);
    std::size_t used = 0;
    // The bytes 04 0F 0F 11 and then `abcd` are the row a, b, cd: a header of 4 bytes, itself
    // included, with types 15, 15 and 17, whose lengths (type - 13) / 2 are 1, 1 and 2.
    auto header = r.varint(0, r.size(), used);
    if (!header || *header > r.size() || *header < used) return false;
    std::size_t at = used, body = static_cast<std::size_t>(*header);
    std::uint64_t lengths[3];
    for (auto& length : lengths) {
        auto type = r.varint(at, body, used);
        if (!type || *type < 13 || *type % 2 == 0) return false;  // a text
        length = (*type - 13) / 2;
        at += used;
    }
    if (at != body) return false;
    for (int i = 0; i < 3; ++i) {
        if (body + lengths[i] > r.size()) return false;
        fields[i] = r.text(body, static_cast<std::size_t>(lengths[i]));
        body += static_cast<std::size_t>(lengths[i]);
    }
    return body == r.size();
}

void read_pages(const std::string& path, Salvage& out) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 512 ||
        static_cast<std::size_t>(st.st_size) > max_file_bytes)
        return;
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bytes file(data);
    // The page size from the header when it is one SQLite can have, else the store's own.
    std::size_t page_size = data.size() >= 100 ? file.be(16, 2) : 0;
    // The field has two bytes, so the format stores 65536 as 1.
    if (page_size == 1) page_size = 65536;
    if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1))) page_size = 4096;
    for (std::size_t start = 0; start + page_size <= data.size(); start += page_size) {
        const std::size_t header = start == 0 ? 100 : start;  // page 1 begins with the file's header
        const std::uint8_t type = static_cast<std::uint8_t>(data[header]);
        // Interior index pages carry whole rows too, not just the way to the leaves, so both kinds
        // are read.
        if (type != leaf_index_page && type != interior_index_page) continue;
        const std::size_t pointers = header + (type == leaf_index_page ? 8 : 12);
        const std::size_t cells = file.be(header + 3, 2), end = start + page_size;
        if (pointers + 2 * cells > end) continue;
        for (std::size_t c = 0; c < cells; ++c) {
            // Cell offsets count from the start of the page, on page 1 too, where the B-tree
            // header sits at 100.
            std::size_t at = start + file.be(pointers + 2 * c, 2);
            if (at < pointers + 2 * cells || at >= end) continue;
            if (type == interior_index_page) at += 4;  // the left child's page number
            std::size_t used = 0;
            auto size = file.varint(at, end, used);
            if (!size) continue;
            auto record = payload(file, page_size, at + used, end, *size);
            std::string fields[3];
            if (record && row_of(*record, fields)) out.rows.try_emplace({fields[0], fields[1]}, fields[2]);
        }
    }
}

}  // namespace

Salvage salvage_rows(const std::string& path) {
    Salvage out;
    out.complete = read_with_sqlite(path, out);
    if (!out.complete) read_pages(path, out);
    return out;
}

}  // namespace rq
