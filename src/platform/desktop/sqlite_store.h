// The desktop program's progress store: one SQLite database file in a folder of its own.
#pragma once

#include <functional>
#include <map>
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
//
// A write that fails later (a full disk, an I/O error, a lock held too long) leaves the file as
// it was: the value is kept in memory, where reads find it, and the store reports once that
// progress is not being saved. Every later write tries again to save what is kept, in one
// transaction with itself; when that works the store reports that progress is being saved again.
class SqliteStore : public Store {
public:
    // Gets each line the store has to tell while it runs; by default they go to standard error.
    using Report = std::function<void(const std::string& line)>;

    explicit SqliteStore(std::string folder, Report report = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // $XDG_DATA_HOME/redoxquest, else $HOME/.local/share/redoxquest (empty if neither is known).
    static std::string default_folder();
    // The player's store in default_folder().
    static std::unique_ptr<SqliteStore> open_default(Report report = {});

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
    bool put(const std::string& record, const std::string& property, const std::string& value,
             std::string& why);
    bool save_kept(std::string& why);

    std::string m_folder;
    std::string m_path;
    std::string m_status;
    bool m_persistent = false;
    std::vector<std::string> m_moved_aside;
    Report m_report;

    using Key = std::pair<std::string, std::string>;   // record, property
    std::map<Key, std::string> m_kept;                 // written but not yet saved
    std::map<Key, std::optional<std::string>> m_seen;  // last value read or written, for a read that fails
    bool m_said_not_saved = false;
    bool m_said_saved_again = false;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_write = nullptr;
};

}  // namespace rq
