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
// transaction: when write() returns true the value survives a crash or a kill. The write-ahead log
// is kept small (checkpointed every few pages, cut back to journal_size_limit, emptied at close).
//
// Opening never fails and never throws. A database that cannot be used (not a database, damaged,
// empty, a directory in its place, a schema that is not exactly the store's table) is set aside as
// `progress.db.corrupt-<UTC time>` with its -wal/-shm/-journal files, and replaced by a new store
// that holds every row that still reads in it (store_salvage.h). The replacement is atomic: the
// new store is made, filled and synced as `progress.db.new`, the old file is linked to its new
// name, and the new store is renamed over it, so a kill at any moment leaves either the old file
// or the filled new store in place. (Where a hard link cannot be made, the old file is renamed
// aside first; a kill then leaves the filled new store under its temporary name, and the next
// launch puts it in place. An empty store made within a minute of a file being set aside, as a
// kill in an older version left it, is filled from that file.)
//
// A store that cannot be written (the folder is read-only, its -wal or -shm is not a file, a trial
// write in a transaction that is rolled back fails) lives in memory for this run, seeded from the
// file, and status() begins "progress is not being saved". When the cause was a full or failing
// disk, every later write first tries the disk again, and once it takes writes everything this run
// holds is saved there. Files are never deleted. status() says what was done; a full disk is
// named "disk full".
//
// A write that fails later (a full disk, an I/O error, a lock held too long) leaves the file as
// it was: the value is kept in memory, where reads find it, and the store reports once that
// progress is not being saved. Every later write tries again to save what is kept, in one
// transaction with itself; when that works the store reports that progress is being saved again.
// The same happenings are given to the game as notices (take_notices) for the player.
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
    std::vector<StoreNotice> take_notices() override;

    // Empty when the database file opened as it was; otherwise what was done at open, in words.
    std::string status() const { return m_status; }
    // False when the in-memory fallback is used: nothing written survives this run.
    bool persistent() const { return m_persistent; }
    // The database file (whether or not it is in use).
    const std::string& path() const { return m_path; }
    // Files renamed out of the way at open, main database file first.
    const std::vector<std::string>& moved_aside() const { return m_moved_aside; }

    static constexpr const char* file_name = "progress.db";
    // The write-ahead log's bounds: a checkpoint once it holds this many pages, and the size it is
    // cut back to after one.
    static constexpr int wal_checkpoint_pages = 4;
    static constexpr int wal_size_limit_bytes = 32 * 1024;

private:
    enum class Outcome { Ok, Unusable, Unavailable };
    struct Failure {
        Outcome outcome = Outcome::Ok;
        std::string why;
        bool disk = false;  // the disk was full or failing: it may pass
        bool full = false;  // the disk was full
    };

    Failure open_file();
    Failure create_fresh();
    Failure configure(bool in_memory);
    Failure fail(int rc, const std::string& what);
    std::string trial_write(bool& trouble, bool& full);
    bool replace_unusable(const std::string& unusable, std::string& why);
    std::string make_filled(const std::string& file, const std::string& from, bool& complete);
    bool move_aside(std::string& why);
    void put_recovered_in_place();
    void fill_if_left_empty();
    void open_memory(const Failure& failure);
    void seed_from(const std::string& path);
    bool retry_disk();
    void close();
    void note(const std::string& line);
    void not_saved(const std::string& why, bool full);
    void saved_again();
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
    bool m_retry_disk = false;  // in memory because the disk was full or failing at launch
    std::vector<StoreNotice> m_notices;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_write = nullptr;
};

}  // namespace rq
