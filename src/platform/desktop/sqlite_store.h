// The desktop program's progress store: one SQLite database file in a folder of its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rq {

// Records of named string properties in `<folder>/progress.db`. Each write is one fsync'd
// transaction: when write() returns true the value survives a crash or a kill.
//
// Opening never fails and never throws. A database that cannot be used (not a database, damaged,
// empty, a directory in its place, a schema that is not exactly the store's table) is renamed aside
// to `progress.db.corrupt-<UTC time>` with its -wal/-shm/-journal files, and a fresh store is made,
// seeded from the old file's values when it is intact. A store that cannot be written (the folder
// is read-only, its -wal or -shm is not a file, a trial write in a transaction that is rolled back
// fails) lives in memory for this run, seeded from the file, and status() begins "progress is not
// being saved". Files are never deleted. status() says what was done.
class SqliteStore : public Store {
public:
    explicit SqliteStore(std::string folder);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // $XDG_DATA_HOME/redoxquest, else $HOME/.local/share/redoxquest (empty if neither is known).
    static std::string default_folder();
    // The player's store in default_folder().
    static std::unique_ptr<SqliteStore> open_default();

    std::optional<std::string> read(const std::string& record, const std::string& property) override;
    bool write(const std::string& record, const std::string& property, const std::string& value) override;

    // Empty when the database file opened as it was; otherwise what was done at open, in words.
    std::string status() const { return m_status; }
    // False when the in-memory fallback is used: nothing written survives this run.
    bool persistent() const { return m_persistent; }
    // The database file (whether or not it is in use).
    const std::string& path() const { return m_path; }
    // Files renamed out of the way at open, main database file first.
    const std::vector<std::string>& moved_aside() const { return m_moved_aside; }

    static constexpr const char* file_name = "progress.db";

private:
    enum class Outcome { Ok, Unusable, Unavailable };
    struct Failure {
        Outcome outcome = Outcome::Ok;
        std::string why;
    };

    Failure open_file();
    Failure create_fresh();
    Failure configure(bool in_memory);
    std::string trial_write();
    bool move_aside(std::string& why);
    void open_memory(const std::string& why);
    void seed_from(const std::string& path);
    void close();
    void note(const std::string& line);

    std::string m_folder;
    std::string m_path;
    std::string m_status;
    bool m_persistent = false;
    std::vector<std::string> m_moved_aside;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_write = nullptr;
};

}  // namespace rq
