// The SQLite progress store: persistence, hostile names, damaged files, unusable folders, failed
// writes. (Kills at random moments are the store_soak program's job.)
#include "platform/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "adapter_test_util.h"
#include "driver/script_driver.h"
#include "store_test_util.h"

namespace rq {
namespace {

using testing::in_child;
using testing::integrity;
using testing::slurp;
using testing::spit;
using testing::TempDir;
namespace fs = std::filesystem;

// The standard fixes the sequence mt19937 gives for a seed, so the same length and seed yield the
// same bytes on each call. A test can therefore rebuild the expected contents later instead of
// keeping a copy.
std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen());
    return out;
}

// Gives -1 when the file cannot be opened or has no readable properties table, which keeps a
// failure apart from an empty table's 0. The read-only flag also stops SQLite from creating a
// missing file.
int row_count(const std::string& file) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM properties", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        // Finalizing comes before closing, because sqlite3_close refuses to close a connection
        // that still has a statement. A null statement, left by a failed prepare, is accepted.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, since SQLite normally hands back a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return count;
}

// A store with the lives record and enough filler to span several pages.
void make_good_store(const std::string& folder) {
    // The store closes when the function returns, so callers change files that this store no
    // longer holds open. The filler values alone come to 20,000 bytes, which leaves room for the
    // case that cuts the file at 12,388. A failed ASSERT leaves just this helper, not the calling
    // test.
    SqliteStore store(folder);
    ASSERT_TRUE(store.persistent()) << store.status();
    ASSERT_TRUE(store.write("myName", "playerName", "life5"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store.write("filler" + std::to_string(i), "p",
                                std::string(100, static_cast<char>('a' + i % 26))));
}

TEST(SqliteStore, KeepsValuesAcrossReopenAndOverwrites) {
    TempDir dir;
    // None of these three levels exists yet, so opening the store has to create the whole chain.
    const std::string folder = dir / "nested/deeper/redoxquest";
    {
        SqliteStore store(folder);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.status(), "");
        EXPECT_EQ(store.path(), folder + "/progress.db");
        EXPECT_EQ(store.read("myName", "playerName"), std::nullopt);
        EXPECT_TRUE(store.write("myName", "playerName", "life1"));
        EXPECT_TRUE(store.write("myName", "playerName", "life2"));
        EXPECT_TRUE(store.write("mltuchoisl1star", "playerName1", "mltuchoisl1star3"));
        // An empty value is a stored value: it reads back as "", while a property that was not
        // written reads as nullopt.
        EXPECT_TRUE(store.write("mltuchoisl1star", "other", ""));
        EXPECT_EQ(store.read("myName", "playerName"), "life2");
        // The name differs by one character from a stored one under the same record, and from one
        // stored under another record, so this catches both prefix matches and lookups that ignore
        // the record.
        EXPECT_EQ(store.read("myName", "playerName1"), std::nullopt);
        EXPECT_EQ(store.read("mltuchoisl1star", "other"), "");
    }
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file-type bits; what remains must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SqliteStore again(folder);
    EXPECT_EQ(again.status(), "");
    EXPECT_EQ(again.read("myName", "playerName"), "life2");
    EXPECT_EQ(again.read("mltuchoisl1star", "playerName1"), "mltuchoisl1star3");
    EXPECT_EQ(again.read("mltuchoisl1star", "other"), "");
    // Four writes leave three rows, because life2 replaced life1 under the same record and
    // property.
    EXPECT_EQ(row_count(again.path()), 3);
    // Nothing but the store itself (and its live log) in the folder.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("progress.db", 0), 0u) << entry.path();
    // This name also starts with progress.db and so would pass the loop above; it needs a check of
    // its own.
    EXPECT_FALSE(fs::exists(folder + "/progress.db.new"));
}

TEST(SqliteStore, HostileNamesAndValuesRoundTripAsData) {
    // Mixes SQL fragments, bind-parameter names, wildcards, invalid UTF-8 and a value longer than
    // one 4096-byte page. The strings with a zero byte are built with an explicit length, as the
    // constructor would otherwise stop at the zero and make the two equal.
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE properties;--",
        "x'); DROP TABLE t;--",
        "' OR '1'='1",
        "\"; DELETE FROM properties; --",
        "%",
        "_",
        "*",
        "?1",
        ":record",
        "@p",
        "$v",
        "",
        " ",
        std::string("a\0b", 3),
        std::string("a\0c", 3),
        "\xff\xfe not UTF-8 \xc3",
        "名前 ☃",
        "line\nbreak\r\ttab",
        std::string(5000, 'q'),
    };
    TempDir dir;
    {
        SqliteStore store(dir.path());
        for (size_t i = 0; i < hostile.size(); ++i) {
            // Each hostile string is a record, a property and a value, in different pairings.
            ASSERT_TRUE(store.write(hostile[i], "p", hostile[i]));
            // The value is the next string in the list, wrapping at the end, so a lookup that
            // returned the wrong row or echoed the property would not match.
            ASSERT_TRUE(store.write("r", hostile[i], hostile[(i + 1) % hostile.size()]));
        }
    }
    SqliteStore store(dir.path());
    EXPECT_EQ(store.status(), "");
    for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(store.read(hostile[i], "p"), hostile[i]) << "record #" << i;
        EXPECT_EQ(store.read("r", hostile[i]), hostile[(i + 1) % hostile.size()]) << "property #" << i;
    }
    // Wildcards and embedded zero bytes match only themselves.
    EXPECT_EQ(store.read("%", "%"), std::nullopt);
    // This key was not stored, but it would match a\0b if names were cut at the zero byte. The
    // plain "a" below tests the same from the other side.
    EXPECT_EQ(store.read(std::string("a\0d", 3), "p"), std::nullopt);
    EXPECT_EQ(store.read("a", "p"), std::nullopt);
    // The 19 strings give two rows each, 38 in all. Two keys that were folded into one would lower
    // the count.
    EXPECT_EQ(row_count(store.path()), static_cast<int>(2 * hostile.size()));
    EXPECT_EQ(integrity(store.path()), "ok");
}

// Both stores are open at once, so the second must answer from the shared file and not from a copy
// taken at opening. The last read also shows that a store does not go on repeating its own earlier
// write of life3.
TEST(SqliteStore, TwoStoresOnOneFolderSeeEachOthersWrites) {
    TempDir dir;
    SqliteStore first(dir.path());
    SqliteStore second(dir.path());
    ASSERT_TRUE(first.persistent() && second.persistent()) << first.status() << second.status();
    EXPECT_TRUE(first.write("myName", "playerName", "life3"));
    EXPECT_EQ(second.read("myName", "playerName"), "life3");
    EXPECT_TRUE(second.write("myName", "playerName", "life4"));
    EXPECT_EQ(first.read("myName", "playerName"), "life4");
}

// A case's name as a test name: its letters and digits.
template <typename Info>
std::string case_name(const Info& info) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "-shm a folder"
    // becomes shmafolder. Names within one table must still differ once stripped. The cast is
    // there because isalnum is undefined for negative values.
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

struct Damage {
    const char* name;
    // Leaves something unusable at `db` (the store file's path); the folder holds a good store first
    // when `start_good` is set.
    bool start_good;
    std::function<void(const std::string& db)> apply;
    bool lives_salvaged = false;  // the page holding the lives record is untouched: it must carry over
};

// The callers rely on the file being longer than the size they pass; resize_file would otherwise
// extend it with zeros instead of cutting it.
void truncate_to(const std::string& file, size_t size) {
    fs::resize_file(file, size);
}

const Damage damages[] = {
    {"zero length", false, [](const std::string& db) { spit(db, ""); }},
    {"truncated to half", true, [](const std::string& db) { truncate_to(db, fs::file_size(db) / 2); }},
    {"truncated inside the header", true, [](const std::string& db) { truncate_to(db, 60); }},
    {"truncated mid-page", true, [](const std::string& db) { truncate_to(db, 4096 * 3 + 100); }},
    {"random bytes with a random log", false,
     [](const std::string& db) {
         spit(db, random_bytes(8192, 1));
         spit(db + "-wal", random_bytes(3000, 2));
         spit(db + "-shm", random_bytes(32768, 3));
     }},
    {"a directory in its place", false,
     [](const std::string& db) {
         fs::create_directory(db);
         spit(db + "/keep.txt", "mine");
     }},
    {"header intact, pages garbage", true,
     [](const std::string& db) {
         std::string bytes = slurp(db);
         std::string garbage = random_bytes(bytes.size() - 4096, 4);
         spit(db, bytes.substr(0, 4096) + garbage);
     }},
    {"header intact, schema page garbage", true,
     [](const std::string& db) {
         std::string bytes = slurp(db);
         spit(db, bytes.substr(0, 100) + random_bytes(4096 - 100, 5) + bytes.substr(4096));
     },
     true},
    {"another program's database", false,
     [](const std::string& db) {
         sqlite3* raw = nullptr;
         sqlite3_open(db.c_str(), &raw);
         sqlite3_exec(raw,
                      "CREATE TABLE properties (a INTEGER, b BLOB); INSERT INTO properties VALUES (1, x'00')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(raw);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideKeptByteForByteAndAFreshStoreWorks) {
    const Damage& damage = GetParam();
    TempDir dir;
    const std::string db = dir / "progress.db";
    if (damage.start_good) make_good_store(dir.path());
    damage.apply(db);

    // The file and its log as they were. (The -shm index is rebuilt by any reader; it only has to
    // go along.)
    std::vector<std::pair<std::string, std::string>> before;  // suffix, bytes
    for (const char* suffix : {"", "-wal"})
        if (fs::is_regular_file(db + suffix)) before.emplace_back(suffix, slurp(db + suffix));
    const bool had_shm = fs::exists(db + "-shm");

    {
        SqliteStore store(dir.path());
        EXPECT_TRUE(store.persistent()) << store.status();
        EXPECT_NE(store.status(), "");
        ASSERT_FALSE(store.moved_aside().empty()) << store.status();
        const std::string aside = store.moved_aside().front();
        EXPECT_EQ(aside.rfind(db + ".corrupt-", 0), 0u) << aside;
        EXPECT_NE(store.status().find(aside), std::string::npos) << store.status();

        for (const auto& [suffix, bytes] : before) {
            ASSERT_TRUE(fs::is_regular_file(aside + suffix)) << aside + suffix;
            EXPECT_TRUE(slurp(aside + suffix) == bytes) << suffix << " changed when it was moved aside";
        }
        if (had_shm) {
            EXPECT_TRUE(fs::exists(aside + "-shm"));
        }
        if (std::string(damage.name) == "a directory in its place") {
            EXPECT_TRUE(fs::is_directory(aside));
            EXPECT_EQ(slurp(aside + "/keep.txt"), "mine");
        }

        // What still read in the damaged file carried over, as it was written; nothing else.
        const std::optional<std::string> lives = store.read("myName", "playerName");
        if (damage.lives_salvaged)
            EXPECT_EQ(lives, "life5");
        else
            EXPECT_TRUE(lives == std::nullopt || lives == "life5") << *lives;
        EXPECT_TRUE(store.write("myName", "playerName", "life1"));
        EXPECT_EQ(store.read("myName", "playerName"), "life1");
    }
    SqliteStore again(dir.path());
    EXPECT_EQ(again.status(), "");
    EXPECT_EQ(again.read("myName", "playerName"), "life1");
    EXPECT_EQ(integrity(db), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(damages),
                         case_name<::testing::TestParamInfo<Damage>>);

// Runs SQL on a store file with a raw connection, as another program would.
void raw_exec(const std::string& db, const std::string& sql) {
    // Opens with SQLite's defaults, so a missing file is created, and sqlite3_exec runs all the
    // statements in the text in turn. The callers depend on both.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

using Rows = std::map<std::pair<std::string, std::string>, std::string>;

// The store's own file holding `rows`, made in one transaction by a raw connection, with `extra`
// SQL run after.
void store_file_with(const std::string& db, const Rows& rows, const std::string& extra = "") {
    std::string sql =
        "PRAGMA journal_mode=WAL; CREATE TABLE properties (record TEXT NOT NULL, property TEXT NOT "
        "NULL, value TEXT NOT NULL, PRIMARY KEY (record, property)) WITHOUT ROWID; BEGIN;";
    for (const auto& [key, value] : rows)
        sql += "INSERT INTO properties VALUES ('" + key.first + "', '" + key.second + "', '" + value + "');";
    raw_exec(db, sql + "COMMIT;" + extra);
}

Rows numbered_rows(int n) {
    Rows rows;
    for (int i = 0; i < n; ++i)
        rows[{"record" + std::to_string(i), "playerName"}] = "value" + std::to_string(i * 7919 % 1000);
    return rows;
}

int rows_read(SqliteStore& store, const Rows& rows) {
    int read = 0;
    for (const auto& [key, value] : rows) read += store.read(key.first, key.second) == value;
    return read;
}

// Bits flipped on the disk damage a few of its pages; the rows on the others carry over into the
// store that replaces it, and the player hears that some progress could not be read.
TEST(SqliteStore, ADamagedStoreKeepsEveryRowThatStillReads) {
    TempDir dir;
    const std::string db = dir / "progress.db";
    const Rows rows = numbered_rows(311);
    store_file_with(db, rows);
    std::string bytes = slurp(db);
    std::mt19937 gen(20);
    for (int flip = 0; flip < 20; ++flip) bytes[100 + gen() % (bytes.size() - 100)] ^= char(1 << (gen() % 8));
    spit(db, bytes);

    SqliteStore store(dir.path());
    ASSERT_FALSE(store.moved_aside().empty()) << "the damage went unseen: " << store.status();
    EXPECT_TRUE(store.persistent()) << store.status();
    EXPECT_GE(rows_read(store, rows), 280) << "of 311";
    EXPECT_EQ(store.take_notices(), std::vector<StoreNotice>{StoreNotice::SomeUnread});
    EXPECT_EQ(integrity(db), "ok");
}

// What a set-aside cut short leaves: the next launch finds the values. (A kill in an older version
// left an empty store just made beside the file set aside; a kill here between the moves, where
// no hard link can be made, leaves the filled store under its scratch name.)
TEST(SqliteStore, ASetAsideCutShortIsFinishedAtTheNextLaunch) {
    const Rows rows = numbered_rows(11);
    struct Leftover {
        const char* name;
        std::function<void(const std::string& db)> make;
    };
    const Leftover leftovers[] = {
        {"an empty store beside a file set aside just before",
         [&](const std::string& db) {
             store_file_with(db, rows);
             fs::rename(db, db + ".corrupt-20250101T000000Z");
             store_file_with(db, {});
         }},
        {"the filled store under its scratch name, none in place",
         [&](const std::string& db) {
             store_file_with(db + ".new", rows);
             spit(db + ".corrupt-20250101T000000Z", "damaged");
         }},
    };
    for (const Leftover& left : leftovers) {
        SCOPED_TRACE(left.name);
        TempDir dir;
        left.make(dir / "progress.db");
        SqliteStore store(dir.path());
        EXPECT_TRUE(store.persistent()) << store.status();
        EXPECT_EQ(rows_read(store, rows), 11) << store.status();
        EXPECT_TRUE(store.moved_aside().empty());
    }
}

// Kills at random moments while a rejected store is set aside and replaced: at whatever moment,
// the next launch finds every value. Release builds only, as the launch kill soak: the sanitizers
// slow the open so much that the kills land elsewhere.
TEST(SqliteStoreKills, WhileARejectedStoreIsReplacedLoseNothing) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "release builds only";
#endif
    constexpr int rounds = 200;
    constexpr int max_delay_us = 8000;  // the child's open takes a few milliseconds
    const Rows rows = numbered_rows(11);
    std::mt19937 gen(31);
    int lost = 0;
    std::string first_loss;
    for (int round = 0; round < rounds; ++round) {
        TempDir dir;
        // Intact, but its layout is not the game's (an index added): set aside, its rows carried over.
        store_file_with(dir / "progress.db", rows, "CREATE INDEX by_value ON properties (value);");
        const pid_t pid = fork();
        if (pid == 0) {
            SqliteStore store(dir.path(), [](const std::string&) {});
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(gen() % max_delay_us));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        SqliteStore again(dir.path(), [](const std::string&) {});
        if (rows_read(again, rows) != 11 && lost++ == 0)
            first_loss = "round " + std::to_string(round) + ": " + again.status();
    }
    EXPECT_EQ(lost, 0) << "of " << rounds << " rounds; the first: " << first_loss;
}

// A launch writes a dozen values: the log stays within its bound while the game runs, so that a
// nearly full disk still takes them, and it is emptied when the store closes.
TEST(SqliteStore, TheLogStaysWithinItsBoundAndIsEmptiedAtClose) {
    TempDir dir;
    const std::string wal = dir / "progress.db-wal";
    {
        SqliteStore store(dir.path());
        std::ostringstream out, err;
        DriverOptions options;
        options.store = &store;
        ScriptDriver driver(options, out, err);
        std::istringstream script("relaunch\nrelaunch\n");
        ASSERT_EQ(driver.run(script, "launches"), 0) << err.str();
        ASSERT_TRUE(fs::exists(wal));
        EXPECT_LE(fs::file_size(wal), static_cast<std::uintmax_t>(SqliteStore::wal_size_limit_bytes));
    }
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << fs::file_size(wal);
}

// The store's table with something added, holding the lives record.
void table_with(const std::string& db, const std::string& addition) {
    // The old file goes first, as CREATE TABLE would fail on the existing table. The addition is
    // placed before the primary key and so must end in a comma, as "note TEXT, " does. In the row
    // with the length check, life5 has five characters and passes, so a short test value alone
    // would not reveal that constraint.
    fs::remove(db);
    raw_exec(db,
             "CREATE TABLE properties (record TEXT NOT NULL, property TEXT NOT NULL, value TEXT NOT NULL, " +
                 addition +
                 "PRIMARY KEY (record, property)) WITHOUT ROWID;"
                 "INSERT INTO properties (record, property, value) VALUES ('myName', 'playerName', 'life5')");
}

// How a store file that is not plainly the game's own is opened: used as it is, kept aside for a
// fresh store (as damage is), or left alone with progress kept in memory and the player told.
enum class Use { Used, KeptAside, Fallback };

// The default members let rows for plain cases stop after the function. A Fallback row has to fill
// in the text, since an empty one would leave the reason unchecked.
struct StoreFile {
    const char* name;
    Use use;
    // Changes a good store holding "life5"; `db` is the store file's path.
    std::function<void(const std::string& db)> apply;
    const char* said = "";  // part of the status, after the store file's path (fallback only)
    bool holds_lives = true;
};

const StoreFile store_files[] = {
    {"a good store", Use::Used, [](const std::string&) {}},
    {"a store with no table yet", Use::Used,
     [](const std::string& db) {
         // Setting the version makes SQLite write a real database without tables. That differs
         // from the zero-length file among the damages, which is moved aside.
         fs::remove(db);
         raw_exec(db, "PRAGMA user_version = 7");
     },
     "", false},
    // A failing or slow trigger would lose or stall every write of the session.
    {"a trigger on its table", Use::KeptAside,
     [](const std::string& db) {
         raw_exec(db,
                  "CREATE TRIGGER refuse BEFORE INSERT ON properties BEGIN SELECT RAISE(ABORT, 'no'); END");
     }},
    {"a view", Use::KeptAside,
     [](const std::string& db) { raw_exec(db, "CREATE VIEW everything AS SELECT * FROM properties"); }},
    {"an index on its table", Use::KeptAside,
     [](const std::string& db) { raw_exec(db, "CREATE INDEX by_value ON properties (value)"); }},
    {"another table", Use::KeptAside, [](const std::string& db) { raw_exec(db, "CREATE TABLE other (x)"); }},
    {"an extra column", Use::KeptAside, [](const std::string& db) { table_with(db, "note TEXT, "); }},
    {"a check that refuses long values", Use::KeptAside,
     [](const std::string& db) { table_with(db, "CHECK (length(value) < 6), "); }},
    {"-shm a folder", Use::Fallback, [](const std::string& db) { fs::create_directory(db + "-shm"); },
     "-shm is a folder"},
    {"-wal a named pipe", Use::Fallback,
     [](const std::string& db) { ASSERT_EQ(mkfifo((db + "-wal").c_str(), 0600), 0); },
     "-wal is a named pipe"},
    {"-wal a folder", Use::Fallback, [](const std::string& db) { fs::create_directory(db + "-wal"); },
     "-wal is a folder"},
    {"-wal a link to a device", Use::Fallback,
     [](const std::string& db) { fs::create_symlink("/dev/null", db + "-wal"); },
     "-wal is a link to /dev/null"},
};

void PrintTo(const StoreFile& file, std::ostream* os) {
    *os << file.name;
}

class StoreFiles : public ::testing::TestWithParam<StoreFile> {};

// Whatever the file, a write that reports success survives a reopen, or the status says that
// progress is not being saved.
TEST_P(StoreFiles, AreUsedKeptAsideOrLeftWithTheFallbackAndNoWriteIsLostSilently) {
    const StoreFile& file = GetParam();
    TempDir dir;
    const std::string db = dir / "progress.db";
    {
        // This store is closed before the file is changed, so the change meets a finished file and
        // not a live connection.
        SqliteStore store(dir.path());
        ASSERT_TRUE(store.write("myName", "playerName", "life5"));
    }
    file.apply(db);
    // Taken after the change, so what must be preserved is the altered file, not the good store it
    // came from.
    const std::string before = slurp(db);
    {
        SqliteStore store(dir.path());
        // The values carry over in every case.
        const std::optional<std::string> lives =
            file.holds_lives ? std::optional<std::string>("life5") : std::nullopt;
        // For a file kept aside this means its values were copied into the fresh store, unlike the
        // damaged files above, from which nothing is read.
        EXPECT_EQ(store.read("myName", "playerName"), lives) << store.status();
        EXPECT_TRUE(store.write("myName", "playerName", "life6"));
        EXPECT_EQ(store.read("myName", "playerName"), "life6");
        switch (file.use) {
            case Use::Used:
                EXPECT_TRUE(store.persistent());
                EXPECT_EQ(store.status(), "");
                break;
            case Use::KeptAside:
                EXPECT_TRUE(store.persistent()) << store.status();
                ASSERT_FALSE(store.moved_aside().empty()) << store.status();
                EXPECT_EQ(store.moved_aside().front().rfind(db + ".corrupt-", 0), 0u);
                EXPECT_TRUE(slurp(store.moved_aside().front()) == before)
                    << "the file changed when it was kept aside";
                EXPECT_NE(store.status().find("its layout is not the game's"), std::string::npos)
                    << store.status();
                break;
            case Use::Fallback:
                EXPECT_FALSE(store.persistent());
                EXPECT_TRUE(store.moved_aside().empty()) << store.status();
                // The row's text follows the path directly, so it begins with the suffix: the
                // status runs on as progress.db-shm is a folder.
                EXPECT_EQ(store.status().rfind("progress is not being saved (" + db + file.said, 0), 0u)
                    << store.status();
                break;
        }
    }
    SqliteStore again(dir.path());
    if (file.use == Use::Fallback) {
        // The obstacle is still in the folder, so this opening falls back as well. The life6
        // written earlier lived in memory and went with that store, which is why life5 comes back
        // from the file.
        EXPECT_FALSE(again.persistent());
        EXPECT_TRUE(slurp(db) == before) << "a store left alone was changed";
        EXPECT_EQ(again.read("myName", "playerName"), "life5") << "the file's values are read again";
    } else {
        EXPECT_EQ(again.status(), "");
        EXPECT_EQ(again.read("myName", "playerName"), "life6");
        EXPECT_EQ(integrity(db), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFiles, ::testing::ValuesIn(store_files),
                         case_name<::testing::TestParamInfo<StoreFile>>);

// The trial write at open also proves the write lock: a store that another program keeps locked
// would fail each write after a second's wait.
TEST(SqliteStore, AStoreLockedByAnotherProgramAtOpenIsNotUsedAndSaysSo) {
    TempDir dir;
    const std::string db = dir / "progress.db";
    make_good_store(dir.path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. Reading remains
    // possible, so the store can still pick up life5 although its trial write is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SqliteStore store(dir.path());
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(
            store.status().rfind("progress is not being saved (a trial write failed: database is locked)", 0),
            0u)
            << store.status();
        EXPECT_EQ(store.read("myName", "playerName"), "life5");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A new store is opened once the lock is released; it must save normally, with no trace of the
    // earlier refusal.
    SqliteStore store(dir.path());
    EXPECT_EQ(store.status(), "");
    EXPECT_EQ(store.read("myName", "playerName"), "life5");
}

TEST(SqliteStore, LeftoversThatAreNotDamageDoNotMoveTheStoreAside) {
    TempDir dir;
    const std::string db = dir / "progress.db";
    make_good_store(dir.path());
    // A log that is pure noise (a write cut off before its first frame) and a scratch file of a
    // creation that was cut short.
    spit(db + "-wal", random_bytes(5000, 6));
    // Neither leftover may count as damage: the status stays empty, nothing is moved, and life5 is
    // still read from the main file.
    spit(db + ".new", "scratch");

    SqliteStore store(dir.path());
    EXPECT_EQ(store.status(), "");
    EXPECT_TRUE(store.moved_aside().empty());
    EXPECT_EQ(store.read("myName", "playerName"), "life5");
    EXPECT_TRUE(store.write("myName", "playerName", "life6"));
    EXPECT_EQ(store.read("myName", "playerName"), "life6");
}

// The rounds can fall within the same second, so a name built from the time alone could repeat and
// one file replace another. The different seeds make such a loss visible in the contents too.
TEST(SqliteStore, TwoDamagedStoresInOneSecondAreBothKept) {
    TempDir dir;
    const std::string db = dir / "progress.db";
    std::vector<std::string> asides;
    for (unsigned i = 0; i < 3; ++i) {
        spit(db, random_bytes(4096, 10 + i));
        {
            SqliteStore store(dir.path());
            ASSERT_FALSE(store.moved_aside().empty());
            asides.push_back(store.moved_aside().front());
        }
        fs::remove(db);  // the fresh store, so the next round starts from damage again
    }
    EXPECT_EQ(std::set<std::string>(asides.begin(), asides.end()).size(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_TRUE(slurp(asides[i]) == random_bytes(4096, 10 + i)) << asides[i];
}

TEST(SqliteStore, FolderThatCannotBeMadeFallsBackToMemory) {
    TempDir dir;
    spit(dir / "a-file", "not a folder");
    // Three folders that cannot be used: one whose parent is a regular file, one that is itself a
    // regular file, and an empty name. The store must still take writes and read them back.
    for (const std::string& folder : {dir / "a-file/redoxquest", dir / "a-file", std::string()}) {
        SqliteStore store(folder);
        EXPECT_FALSE(store.persistent()) << folder;
        EXPECT_NE(store.status().find("memory"), std::string::npos) << store.status();
        EXPECT_EQ(store.read("myName", "playerName"), std::nullopt);
        EXPECT_TRUE(store.write("myName", "playerName", "life2"));
        EXPECT_EQ(store.read("myName", "playerName"), "life2");
    }
    EXPECT_EQ(slurp(dir / "a-file"), "not a folder");
}

// Permission checks do not apply to root, so the child gives up root first.
std::string as_unprivileged_user() {
    if (geteuid() != 0) return "";
    // The group has to change first, because after setuid the process no longer has the right to
    // change it.
    if (setgid(65534) != 0 || setuid(65534) != 0) return "cannot drop root";
    return "";
}

TEST(SqliteStore, ReadOnlyFolderFallsBackToMemorySeededFromTheOldFile) {
    TempDir dir;
    const std::string with_store = dir / "with-store";
    const std::string empty = dir / "empty";
    make_good_store(with_store);
    fs::create_directory(empty);
    // These modes let an unprivileged child reach and read the old file while the folder itself
    // refuses new files. The outer folder needs opening up too, or the child could not get through
    // to either one.
    chmod((with_store + "/progress.db").c_str(), 0644);
    chmod(dir.path().c_str(), 0755);
    chmod(with_store.c_str(), 0555);
    chmod(empty.c_str(), 0555);
    const std::string before = slurp(with_store + "/progress.db");

    // Root is given up in the child alone, so this process keeps its rights for the checks and the
    // clean-up. The child hands its findings back as text: empty for success, or starting with
    // "skip: " when the setting cannot be produced.
    std::string failure = in_child([&]() -> std::string {
        if (std::string why = as_unprivileged_user(); !why.empty()) return "skip: " + why;
        if (access(with_store.c_str(), W_OK) == 0) return "skip: the folder stays writable";
        std::string out;
        {
            SqliteStore store(with_store);
            if (store.persistent()) out += "store claims to be persistent; ";
            if (store.status().find("memory") == std::string::npos) out += "status: " + store.status() + "; ";
            if (store.read("myName", "playerName") != "life5") out += "old value not seeded; ";
            if (!store.write("myName", "playerName", "life6")) out += "write failed; ";
            if (store.read("myName", "playerName") != "life6") out += "write not readable; ";
        }
        {
            SqliteStore store(empty);
            if (store.persistent()) out += "empty: persistent; ";
            if (store.read("myName", "playerName")) out += "empty: a value from nowhere; ";
            if (!store.write("myName", "playerName", "life1")) out += "empty: write failed; ";
        }
        return out;
    });
    if (failure.rfind("skip: ", 0) == 0) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(slurp(with_store + "/progress.db") == before) << "the read-only store was changed";
    // One entry means that no log, index or scratch file was left beside the old store.
    EXPECT_EQ(std::distance(fs::directory_iterator(with_store), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(empty));
}

// A file-size limit makes the disk refuse the write part-way, as a full disk would: the file keeps
// what it had, the run goes on with the value in memory, and the next write once the disk takes
// writes again saves both. (tests/faults fails every kind of call at every moment.)
TEST(SqliteStore, AFailedWriteIsKeptInMemoryAndSavedByTheNextThatWorks) {
    TempDir dir;
    const std::string db = dir / "progress.db";
    const std::string big(1 << 20, 'x');
    std::string failure = in_child([&]() -> std::string {
        // By default this signal ends the process when a write passes the size limit; ignored, the
        // write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        std::vector<std::string> said;
        SqliteStore store(dir.path(), [&](const std::string& line) { said.push_back(line); });
        if (!store.write("myName", "playerName", "life4")) return "first write failed";
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        // The limit applies to each file, so it is set 16,384 bytes above the larger of the two,
        // far too little for the value of 1,048,576 bytes. Just the soft limit is lowered, which
        // lets the process raise it again later.
        tight.rlim_cur = std::max(fs::file_size(db), fs::file_size(db + "-wal")) + 16384;
        setrlimit(RLIMIT_FSIZE, &tight);
        std::string out;
        if (store.write("elcl1trueorfalsestar", "playerName11", big))
            out += "a write past the limit succeeded; ";
        if (store.read("myName", "playerName") != "life4") out += "old value lost after the failed write; ";
        if (store.read("elcl1trueorfalsestar", "playerName11") != big)
            out += "the failed value is not kept; ";
        if (integrity(db) != "ok") out += "the file is damaged; ";
        // A second store has none of the first one's memory, so it shows what really reached the
        // file.
        if (SqliteStore(dir.path()).read("elcl1trueorfalsestar", "playerName11"))
            out += "the failed value reached the file; ";
        // Even this five-character write must report failure while the large value before it is
        // still waiting to be saved.
        if (store.write("myName", "playerName", "life5")) out += "a write saved under the limit; ";
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store.write("myName", "playerName", "life6")) out += "no write works after the failure; ";
        // Two writes failed, but one line announces it and one the recovery: the store reports
        // changes of state, not single failures.
        if (said.size() != 2 || said[0].rfind("progress is not being saved (", 0) != 0 ||
            said[1] != "progress is being saved again")
            out += "said " + std::to_string(said.size()) + " lines: " + (said.empty() ? "" : said[0]) + "; ";
        return out;
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(integrity(db), "ok");
    // Opened in the parent from the file alone, this store proves that the last write also saved
    // the large value that had failed earlier.
    SqliteStore store(dir.path());
    EXPECT_EQ(store.status(), "");
    EXPECT_EQ(store.read("myName", "playerName"), "life6");
    EXPECT_TRUE(store.read("elcl1trueorfalsestar", "playerName11") == big);
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer from
    // getenv. The name is kept as a bare pointer and has to outlive the object; the callers pass
    // literals. A null value clears the variable.
    EnvOverride(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is removed again, not left as an empty string.
    ~EnvOverride() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SqliteStore, DefaultFolderFollowsTheDataHomeRules) {
    TempDir dir;
    {
        EnvOverride xdg("XDG_DATA_HOME", (dir / "data").c_str());
        EnvOverride home("HOME", (dir / "home").c_str());
        auto store = SqliteStore::open_default();
        EXPECT_EQ(store->path(), dir / "data/redoxquest/progress.db");
        EXPECT_TRUE(store->persistent()) << store->status();
        EXPECT_TRUE(fs::is_regular_file(store->path()));
    }
    // An unset, an empty and a relative data home are all passed over in favour of the folder
    // under HOME. The cast gives the list's elements one common type, which nullptr beside string
    // literals would not have.
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        EnvOverride xdg("XDG_DATA_HOME", xdg_value);
        EnvOverride home("HOME", (dir / "home").c_str());
        EXPECT_EQ(SqliteStore::default_folder(), dir / "home/.local/share/redoxquest");
    }
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", (dir / "home").c_str());
    auto store = SqliteStore::open_default();
    EXPECT_TRUE(store->write("myName", "playerName", "life7"));
    // Opens the expected folder by its explicit path while the default store is still open, which
    // confirms that the write went there.
    EXPECT_EQ(SqliteStore(dir / "home/.local/share/redoxquest").read("myName", "playerName"), "life7");
}

}  // namespace
}  // namespace rq
