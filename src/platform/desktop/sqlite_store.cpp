#include "platform/desktop/sqlite_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/desktop/store_salvage.h"

namespace rq {
namespace {

// Long enough to ride out another instance's write, short enough not to freeze a frame for long.
constexpr int busy_timeout_ms = 1000;
// An empty store made this soon after a file was set aside is a set-aside cut short by a kill.
constexpr int set_aside_window_s = 60;

// The store's one table, letter for letter as SQLite keeps it in the schema: a file whose schema
// holds anything else (a trigger, an index, a view, another table, another layout) is not ours.
const char* const create_table_sql =
    "CREATE TABLE properties (record TEXT NOT NULL, property TEXT NOT NULL, value TEXT NOT NULL, "
    "PRIMARY KEY (record, property)) WITHOUT ROWID";
const char* const read_sql = "SELECT value FROM properties WHERE record = ?1 AND property = ?2";
const char* const write_sql =
    "INSERT INTO properties (record, property, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (record, property) DO UPDATE SET value = excluded.value";

const char* const companions[] = {"-wal", "-shm", "-journal"};

std::string errno_text() {
    return std::strerror(errno);
}

bool errno_disk_full(int err) {
    return err == ENOSPC || err == EDQUOT;
}

bool lexists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// What stands at a companion's path (`path` + "-wal" and so on) when it is not a plain file, in
// words; empty when it is a file or absent. SQLite cannot keep a log in such a thing, and opening
// one can block (a named pipe) or lose writes (a link to a device).
std::string odd_companion(const std::string& path) {
    for (const char* suffix : companions) {
        const std::string file = path + suffix;
        struct stat st;
        if (lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        std::string what = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a named pipe"
                           : S_ISLNK(st.st_mode)  ? "a link"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                                                  : "a device";
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            std::string target = std::filesystem::read_symlink(file, ec).string();
            if (!ec) what += " to " + target;
        }
        return file + " is " + what + ", not a file";
    }
    return "";
}

// rename() that never replaces an existing file.
int rename_noreplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without RENAME_NOREPLACE: check, then rename (the folder is ours alone).
    if (lexists(to)) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

// Makes a rename or a creation in `folder` itself durable.
void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Creates `folder` and any missing parents; data folders are private (0700). `full` says whether
// a full disk was the reason it could not.
bool make_folders(const std::string& folder, std::string& why, bool* full = nullptr) {
    if (folder.empty()) {
        why = "no folder for the store is known";
        return false;
    }
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            if (full) *full = errno_disk_full(errno);
            why = "cannot create " + part + ": " + (errno_disk_full(errno) ? "disk full" : errno_text());
            return false;
        }
        if (end == std::string::npos) break;
    }
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
        why = "cannot use " + folder + ": " + errno_text();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    return true;
}

bool disk_full(sqlite3* db, int rc) {
    return (rc & 0xff) == SQLITE_FULL || (db && errno_disk_full(sqlite3_system_errno(db)));
}

// A busy, full or failing disk says nothing about the file, and may pass.
bool disk_trouble(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || disk_full(db, rc);
}

// SQLite's words for a failure; a full disk is called so, whichever call ran into it.
std::string sqlite_error(sqlite3* db, int rc) {
    if (disk_full(db, rc)) return "disk full";
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

// Runs one statement and collects the first column of every row.
int query_column(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens a database file only to read it, also from a read-only folder; null unless it is intact.
sqlite3* open_intact_readonly(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return nullptr;
    // An odd log is not opened at all: the file is read as it stands.
    const bool log_usable = odd_companion(path).empty();
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (!log_usable && std::strstr(options, "immutable") == nullptr) continue;
        sqlite3* db = nullptr;
        std::string uri = "file:" + sqlite_uri_path(path) + options;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::vector<std::string> rows;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, busy_timeout_ms);
            rc = query_column(db, "PRAGMA integrity_check", &rows);
        }
        if (rc == SQLITE_OK && rows.size() == 1 && rows[0] == "ok") return db;
        sqlite3_close(db);
    }
    return nullptr;
}

bool bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    // Static binding: every statement is stepped and its bindings cleared before we return.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

}  // namespace

SqliteStore::SqliteStore(std::string folder, Report report)
    : m_folder(std::move(folder)), m_report(std::move(report)) {
    if (!m_report)
        m_report = [](const std::string& line) {
            std::fprintf(stderr, "progress store: %s\n", line.c_str());
        };
    while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
    m_path = m_folder + "/" + file_name;

    std::string why;
    bool full = false;
    if (!make_folders(m_folder, why, &full)) {
        open_memory({Outcome::Unavailable, why, full, full});
        m_retry_disk = full;
        return;
    }
    put_recovered_in_place();
    Failure failure = open_file();
    if (failure.outcome == Outcome::Unusable) {
        std::string replace_why;
        if (replace_unusable(failure.why, replace_why)) {
            failure = open_file();
        } else {
            failure.why += "; " + replace_why;
        }
    }
    if (failure.outcome == Outcome::Ok) {
        m_persistent = true;
        fill_if_left_empty();
        return;
    }
    open_memory(failure);
    seed_from(m_path);
    m_retry_disk = failure.disk;
}

SqliteStore::~SqliteStore() {
    std::string why;
    if (m_retry_disk) retry_disk();  // a last try: the disk may have room again
    if (!m_kept.empty()) save_kept(why);
    close();
}

std::vector<StoreNotice> SqliteStore::take_notices() {
    return std::exchange(m_notices, {});
}

std::string SqliteStore::default_folder() {
    // Relative values are to be ignored, as the base-directory rules say.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/redoxquest";
    const char* home = std::getenv("HOME");
    if (!(home && home[0] == '/')) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0] == '/') return std::string(home) + "/.local/share/redoxquest";
    return "";
}

std::unique_ptr<SqliteStore> SqliteStore::open_default(Report report) {
    return std::make_unique<SqliteStore>(default_folder(), std::move(report));
}

SqliteStore::Failure SqliteStore::open_file() {
    // Not damage: the file may be fine, and it stays where it is.
    if (std::string odd = odd_companion(m_path); !odd.empty()) return {Outcome::Unavailable, odd};
    struct stat st;
    if (stat(m_path.c_str(), &st) != 0) {
        if (errno != ENOENT) return {Outcome::Unavailable, "cannot look at " + m_path + ": " + errno_text()};
        if (lexists(m_path)) return {Outcome::Unusable, "a broken link"};
        Failure made = create_fresh();
        if (made.outcome != Outcome::Ok) return made;
        if (stat(m_path.c_str(), &st) != 0) return {Outcome::Unavailable, "the new store vanished"};
    }
    if (!S_ISREG(st.st_mode)) return {Outcome::Unusable, "not a regular file"};
    if (st.st_size == 0) return {Outcome::Unusable, "an empty file"};

    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    // Until the file has passed its checks, closing must not fold the log into it or delete the
    // log: a file that fails them is set aside exactly as it was found.
    if (rc == SQLITE_OK) rc = sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (rc != SQLITE_OK) {
        Failure failure{(rc & 0xff) == SQLITE_NOMEM ? Outcome::Unavailable : Outcome::Unusable,
                        "cannot open: " + sqlite_error(m_db, rc)};
        close();
        return failure;
    }
    Failure failure = configure(false);
    if (failure.outcome != Outcome::Ok) close();
    return failure;
}

// A new store is made under a scratch name and renamed into place, so that a kill during its
// creation never leaves a half-made progress.db behind.
SqliteStore::Failure SqliteStore::create_fresh() {
    const std::string scratch = m_path + ".new";
    // Leftovers of a creation that was cut short; they never held progress.
    unlink(scratch.c_str());
    for (const char* suffix : companions) unlink((scratch + suffix).c_str());

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, create_table_sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = query_column(db, "PRAGMA journal_mode=WAL");
    }
    std::string why = rc == SQLITE_OK ? "" : sqlite_error(db, rc);
    const bool trouble = rc != SQLITE_OK && disk_trouble(db, rc), full = rc != SQLITE_OK && disk_full(db, rc);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        why = "cannot close the new store";
    }
    if (rc != SQLITE_OK) {
        unlink(scratch.c_str());
        return {Outcome::Unavailable, "cannot create a store in " + m_folder + ": " + why, trouble, full};
    }
    if (rename_noreplace(scratch, m_path) != 0) {
        int err = errno;
        unlink(scratch.c_str());
        // Another instance made one first: use theirs.
        if (err != EEXIST)
            return {Outcome::Unavailable, "cannot create " + m_path + ": " + std::strerror(err), err == EIO,
                    errno_disk_full(err)};
    }
    sync_folder(m_folder);
    return {};
}

SqliteStore::Failure SqliteStore::fail(int rc, const std::string& what) {
    int primary = rc & 0xff;
    // A busy, full or failing disk says nothing about the file: keep it where it is. Nor does a
    // log that cannot be opened once the file itself has opened.
    bool transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                     primary == SQLITE_CANTOPEN || disk_trouble(m_db, rc);
    return Failure{transient ? Outcome::Unavailable : Outcome::Unusable, what + ": " + sqlite_error(m_db, rc),
                   disk_trouble(m_db, rc), disk_full(m_db, rc)};
}

SqliteStore::Failure SqliteStore::configure(bool in_memory) {
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busy_timeout_ms);
    int rc;
    if (!in_memory) {
        // Read-only checks first, so a file that fails them is set aside as it was.
        std::vector<std::string> problems;
        rc = query_column(m_db, "PRAGMA integrity_check", &problems);
        if (rc != SQLITE_OK) return fail(rc, "cannot check it");
        if (problems.size() != 1 || problems[0] != "ok")
            return {Outcome::Unusable,
                    "damaged: " + (problems.empty() ? std::string("no answer") : problems[0])};
        if (sqlite3_db_readonly(m_db, "main") == 1) return {Outcome::Unusable, "it cannot be written"};
        std::vector<std::string> foreign;
        // Each schema entry that is not the table, as "trigger NAME", "index NAME", ...
        const std::string foreign_sql =
            std::string("SELECT type || ' ' || name FROM sqlite_schema WHERE sql IS NOT '") +
            create_table_sql + "'";
        rc = query_column(m_db, foreign_sql.c_str(), &foreign);
        if (rc != SQLITE_OK) return fail(rc, "cannot read its layout");
        if (!foreign.empty()) return {Outcome::Unusable, "its layout is not the game's (" + foreign[0] + ")"};
    }
    std::vector<std::string> tables;
    rc = query_column(m_db, "SELECT count(*) FROM sqlite_schema", &tables);
    if (rc == SQLITE_OK && tables == std::vector<std::string>{"0"})
        rc = sqlite3_exec(m_db, create_table_sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot make its table");
    rc = sqlite3_prepare_v3(m_db, read_sql, -1, SQLITE_PREPARE_PERSISTENT, &m_read, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(m_db, write_sql, -1, SQLITE_PREPARE_PERSISTENT, &m_write, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "its table has another layout");
    if (!in_memory) {
        // From here on the file is ours and in use.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        std::vector<std::string> mode;
        rc = query_column(m_db, "PRAGMA journal_mode=WAL", &mode);
        if (rc == SQLITE_OK && (mode.empty() || mode[0] != "wal")) {
            // No write-ahead log on this file system: a rollback journal gives the same guarantee.
            rc = query_column(m_db, "PRAGMA journal_mode=DELETE");
        }
        if (rc != SQLITE_OK) return fail(rc, "cannot set its journal");
        // A small disk must not fill with the log: a launch writes a dozen values, each a page.
        const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(wal_checkpoint_pages) +
                                   "; PRAGMA journal_size_limit=" + std::to_string(wal_size_limit_bytes);
        rc = sqlite3_exec(m_db, bounds.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot bound its log");
        rc = sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot make writes durable");
        // Proof that writes will work: take the write lock and write a row, then undo it. The file
        // passed every check of its content, so a failure here is not damage.
        bool trouble = false, full = false;
        if (std::string why = trial_write(trouble, full); !why.empty())
            return {Outcome::Unavailable, "a trial write failed: " + why, trouble, full};
    }
    return {};
}

// Empty when a write in a transaction that is rolled back worked; otherwise why not.
std::string SqliteStore::trial_write(bool& trouble, bool& full) {
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !(bind(m_write, 1, "") && bind(m_write, 2, "") && bind(m_write, 3, "")))
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK && (rc = sqlite3_step(m_write)) == SQLITE_DONE) rc = SQLITE_OK;
    std::string why = rc == SQLITE_OK ? "" : sqlite_error(m_db, rc);
    trouble = rc != SQLITE_OK && disk_trouble(m_db, rc);
    full = rc != SQLITE_OK && disk_full(m_db, rc);
    sqlite3_reset(m_write);
    sqlite3_clear_bindings(m_write);
    if (!sqlite3_get_autocommit(m_db)) {
        int undo = sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (undo != SQLITE_OK && why.empty()) why = "cannot undo it: " + sqlite_error(m_db, undo);
    }
    return why;
}

bool SqliteStore::move_aside(std::string& why) {
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

    for (int n = 0; n < 1000; ++n) {
        std::string target = m_path + ".corrupt-" + stamp + (n ? "-" + std::to_string(n) : "");
        bool taken = lexists(target);
        for (const char* suffix : companions) taken = taken || lexists(target + suffix);
        if (taken) continue;
        // A second name first, so the file stays in place until the new store is renamed over it;
        // where that cannot be (a folder in its place, a file system without hard links), the
        // file itself moves.
        int moved = ::link(m_path.c_str(), target.c_str());
        if (moved != 0 && errno != EEXIST) moved = rename_noreplace(m_path, target);
        if (moved != 0) {
            if (errno == EEXIST) continue;
            why = "cannot move it aside: " + errno_text();
            return false;
        }
        m_moved_aside.push_back(target);
        // Its log and journal go with it: left here, they would be applied to the new store.
        for (const char* suffix : companions) {
            if (!lexists(m_path + suffix)) continue;
            if (rename_noreplace(m_path + suffix, target + suffix) != 0) {
                why = std::string("cannot move its ") + (suffix + 1) + " file aside: " + errno_text();
                sync_folder(m_folder);
                return false;
            }
            m_moved_aside.push_back(target + suffix);
        }
        sync_folder(m_folder);
        return true;
    }
    why = "no free name to move it aside to";
    return false;
}

void SqliteStore::open_memory(const Failure& failure) {
    close();
    m_persistent = false;
    m_said_not_saved = true;
    m_notices.push_back(failure.full ? StoreNotice::NotSavedDiskFull : StoreNotice::NotSaved);
    note("progress is not being saved (" + failure.why + "); " +
         (failure.disk ? "it is kept in memory and saved when the disk takes writes again"
                       : "it is kept in memory for this run only"));
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        configure(true).outcome != Outcome::Ok)
        close();
}

// Carries the rows of an old file over, so progress is not lost to a problem that was only the
// file's permissions or place, or to damage in part of it.
void SqliteStore::seed_from(const std::string& path) {
    if (!m_write || m_folder.empty()) return;
    const Salvage old = salvage_rows(path);
    int copied = 0;
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : old.rows)
        if (write(key.first, key.second, value)) ++copied;
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (copied) note("the " + std::to_string(copied) + " values of " + path + " were carried over");
}

// Makes a store at `file`, filled with the rows that read in `from`, synced; empty when that worked,
// otherwise why not. `complete`: every row of `from` read.
std::string SqliteStore::make_filled(const std::string& file, const std::string& from, bool& complete) {
    unlink(file.c_str());
    for (const char* suffix : companions) unlink((file + suffix).c_str());
    const Salvage old = salvage_rows(from);
    complete = old.complete;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, create_table_sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, write_sql, -1, &insert, nullptr);
    for (auto row = old.rows.begin(); rc == SQLITE_OK && row != old.rows.end(); ++row) {
        if (!(bind(insert, 1, row->first.first) && bind(insert, 2, row->first.second) &&
              bind(insert, 3, row->second)))
            rc = SQLITE_ERROR;
        else if ((rc = sqlite3_step(insert)) == SQLITE_DONE)
            rc = SQLITE_OK;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::string why = rc == SQLITE_OK ? "" : sqlite_error(db, rc);
    if (sqlite3_close(db) != SQLITE_OK && why.empty()) why = "cannot close it";
    if (!why.empty()) {
        unlink(file.c_str());
        unlink((file + "-journal").c_str());
    }
    return why;
}

// Sets an unusable file aside and puts a new store, filled with what still reads in it, in its
// place: made and synced under a scratch name, then swapped in by one rename.
bool SqliteStore::replace_unusable(const std::string& unusable, std::string& why) {
    const std::string scratch = m_path + ".new";
    bool complete = false;
    if (std::string failed = make_filled(scratch, m_path, complete); !failed.empty()) {
        why = "cannot make a store to replace it: " + failed;
        return false;
    }
    if (!move_aside(why)) {
        unlink(scratch.c_str());
        return false;
    }
    if (std::rename(scratch.c_str(), m_path.c_str()) != 0) {
        why = "cannot put the new store in place: " + errno_text();
        return false;
    }
    sync_folder(m_folder);
    note(m_path + " could not be used (" + unusable + "); it was moved to " + m_moved_aside.front() +
         " and a new store was made with what could be read in it");
    if (!complete) m_notices.push_back(StoreNotice::SomeUnread);
    return true;
}

// A set-aside cut short after the old file moved: the filled new store is still under its scratch
// name, with no store in place. (A scratch file left beside a store is a leftover, removed when a
// store is next made.)
void SqliteStore::put_recovered_in_place() {
    const std::string scratch = m_path + ".new";
    if (lexists(m_path) || !lexists(scratch) || lexists(scratch + "-journal")) return;
    if (sqlite3* db = open_intact_readonly(scratch)) {
        sqlite3_close(db);
        if (rename_noreplace(scratch, m_path) == 0) sync_folder(m_folder);
    }
}

// An empty store made right after a file was set aside is what a kill between the two left in an
// older version of the game: the set-aside file's rows are carried in.
void SqliteStore::fill_if_left_empty() {
    std::vector<std::string> count;
    if (query_column(m_db, "SELECT count(*) FROM properties", &count) != SQLITE_OK ||
        count != std::vector<std::string>{"0"})
        return;
    struct stat store {};
    if (stat(m_path.c_str(), &store) != 0) return;
    std::string newest;
    struct stat newest_st {};
    std::error_code ec;
    const std::string prefix = std::string(file_name) + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        bool companion = false;
        for (const char* suffix : companions)
            companion = companion ||
                        (name.size() > std::strlen(suffix) &&
                         name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0);
        struct stat st {};
        if (companion || lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Its change time is when it was set aside.
        if (newest.empty() || st.st_ctime > newest_st.st_ctime)
            newest = entry.path().string(), newest_st = st;
    }
    if (newest.empty() || newest_st.st_ctime < store.st_ctime - set_aside_window_s) return;
    seed_from(newest);
}

// While in memory for a full or failing disk: the disk store again, and when it opens, everything
// this run holds goes to it with the next save. True when it is in use.
bool SqliteStore::retry_disk() {
    std::string why;
    if (!make_folders(m_folder, why)) return false;
    std::map<Key, std::string> held;
    if (sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT record, property, value FROM properties", -1, &rows, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            auto column = [rows](int i) {
                const void* p = sqlite3_column_blob(rows, i);
                return std::string(p ? static_cast<const char*>(p) : "",
                                   static_cast<size_t>(sqlite3_column_bytes(rows, i)));
            };
            held[{column(0), column(1)}] = column(2);
        }
        sqlite3_finalize(rows);
    }
    sqlite3* memory = std::exchange(m_db, nullptr);
    sqlite3_stmt* memory_read = std::exchange(m_read, nullptr);
    sqlite3_stmt* memory_write = std::exchange(m_write, nullptr);
    if (open_file().outcome != Outcome::Ok) {
        // Still no good (or the file changed meanwhile: it is never set aside in a run).
        close();
        m_db = memory, m_read = memory_read, m_write = memory_write;
        return false;
    }
    sqlite3_finalize(memory_read);
    sqlite3_finalize(memory_write);
    sqlite3_close(memory);
    m_persistent = true;
    m_retry_disk = false;
    for (auto& [key, value] : held) m_kept.try_emplace(key, std::move(value));
    return true;
}

void SqliteStore::close() {
    // The log folded into the file and emptied, so that it takes no room while the game is closed.
    if (m_persistent && m_db)
        sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_finalize(m_read);
    sqlite3_finalize(m_write);
    m_read = m_write = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

void SqliteStore::note(const std::string& line) {
    if (!m_status.empty()) m_status += "; ";
    m_status += line;
}

std::optional<std::string> SqliteStore::read(const std::string& record, const std::string& property) {
    const Key key{record, property};
    if (auto kept = m_kept.find(key); kept != m_kept.end()) return kept->second;
    if (!m_read) return std::nullopt;
    std::optional<std::string> value;
    int rc = SQLITE_ERROR;
    if (bind(m_read, 1, record) && bind(m_read, 2, property)) rc = sqlite3_step(m_read);
    if (rc == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(m_read, 0);
        value.emplace(bytes ? static_cast<const char*>(bytes) : "",
                      static_cast<size_t>(sqlite3_column_bytes(m_read, 0)));
    }
    sqlite3_reset(m_read);
    sqlite3_clear_bindings(m_read);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The file cannot be read just now: what this run last knew of it stands.
        auto seen = m_seen.find(key);
        return seen == m_seen.end() ? std::nullopt : seen->second;
    }
    m_seen[key] = value;
    return value;
}

bool SqliteStore::write(const std::string& record, const std::string& property, const std::string& value) {
    const bool resumed = m_retry_disk && retry_disk();
    if (!m_write) return false;
    const Key key{record, property};
    m_seen[key] = value;
    std::string why;
    if (m_kept.empty()) {
        if (put(record, property, value, why)) {
            if (resumed) saved_again();
            return true;
        }
    } else {
        m_kept[key] = value;
        return save_kept(why);
    }
    m_kept[key] = value;
    not_saved(why, why == "disk full");
    return false;
}

void SqliteStore::not_saved(const std::string& why, bool full) {
    if (m_said_not_saved) return;
    m_said_not_saved = true;
    m_notices.push_back(full ? StoreNotice::NotSavedDiskFull : StoreNotice::NotSaved);
    m_report("progress is not being saved (" + why +
             "); the game keeps it in memory and saves it when the disk takes writes again");
}

void SqliteStore::saved_again() {
    if (!m_said_not_saved || m_said_saved_again) return;
    m_said_saved_again = true;
    m_notices.push_back(StoreNotice::SavedAgain);
    m_report("progress is being saved again");
}

// One statement in autocommit mode: one transaction, synced before step() returns.
bool SqliteStore::put(const std::string& record, const std::string& property, const std::string& value,
                      std::string& why) {
    int rc = SQLITE_ERROR;
    if (bind(m_write, 1, record) && bind(m_write, 2, property) && bind(m_write, 3, value))
        rc = sqlite3_step(m_write);
    if (rc != SQLITE_DONE) why = sqlite_error(m_db, rc);
    sqlite3_reset(m_write);
    sqlite3_clear_bindings(m_write);
    return rc == SQLITE_DONE;
}

// Saves every kept value in one transaction, so the file goes from one state the game had to a
// later one; on failure nothing of it reaches the file.
bool SqliteStore::save_kept(std::string& why) {
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = sqlite_error(m_db, rc);
    bool saved = rc == SQLITE_OK;
    for (auto it = m_kept.begin(); saved && it != m_kept.end(); ++it)
        saved = put(it->first.first, it->first.second, it->second, why);
    if (saved && (rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        why = sqlite_error(m_db, rc);
        saved = false;
    }
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!saved) {
        not_saved(why, why == "disk full");
        return false;
    }
    m_kept.clear();
    saved_again();
    return true;
}

}  // namespace rq
