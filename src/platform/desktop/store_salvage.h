// The rows that still read in a damaged progress store, so that setting it aside loses only what
// the damage took.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace rq {

struct Salvage {
    std::map<std::pair<std::string, std::string>, std::string> rows;  // (record, property) -> value
    bool complete = false;  // SQLite read the whole table: nothing was lost
};

// First SQLite's own reading of the table (its log applied when it can be), row by row up to the
// first damage; then, when that did not reach the end, every page of the file read as the store's
// B-tree pages, taking each cell that is a whole row of three texts and not yet known. Never
// writes; a file that holds nothing readable gives no rows.
Salvage salvage_rows(const std::string& path);

// A file's path as the path of a file: URI, its special characters escaped.
std::string sqlite_uri_path(const std::string& path);

}  // namespace rq
