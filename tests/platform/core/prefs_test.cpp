#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {

// Files beside the store that hold a copy moved aside.
std::vector<std::string> AsideCopies(const std::string& dir) {
  std::vector<std::string> found;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      found.push_back(name);
  }
  return found;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int64_t QueryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

int PageCount(const std::string& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/prefs.db").c_str(), &db);
  int pages = static_cast<int>(QueryInt(db, "PRAGMA page_count"));
  sqlite3_close(db);
  return pages;
}

}  // namespace

TEST(Prefs, AbsentKeysAndKinds) {
  PrefsStore s("");
  EXPECT_EQ(s.GetInt("nope"), 0);
  EXPECT_EQ(s.GetInt("nope", 5), 5);
  EXPECT_EQ(s.GetFloat("nope"), 0.f);
  EXPECT_EQ(s.GetFloat("nope", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("nope"), "");
  EXPECT_EQ(s.GetString("nope", "x"), "x");
  EXPECT_FALSE(s.HasKey("nope"));
  s.SetInt("i", -2147483647 - 1);
  s.SetFloat("f", 0.1f);
  s.SetString("t", "naïve \"quoted\"; DROP TABLE prefs;--");
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("i"), -2147483647 - 1);
  EXPECT_EQ(s.GetFloat("f"), 0.1f);
  EXPECT_EQ(s.GetString("t"), "naïve \"quoted\"; DROP TABLE prefs;--");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_TRUE(s.HasKey("i"));
  EXPECT_FALSE(s.HasKey("I"));  // keys are case-sensitive
}

// A value of another kind reads as absent with one warning naming the key and both kinds; a
// finite float read as an int converts with clamping.
TEST(Prefs, ValuesOfAnotherKindCountAsAbsent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    PrefValue stored;
    std::optional<int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asText;
  } cases[] = {
      {"int", int32_t{7}, 7, 7.f, std::nullopt},
      {"float", 2.75f, 2, 2.75f, std::nullopt},
      {"negative float", -2.75f, -2, -2.75f, std::nullopt},
      {"float beyond the int range", 1e20f, INT32_MAX, 1e20f, std::nullopt},
      {"float below the int range", -1e20f, INT32_MIN, -1e20f, std::nullopt},
      {"NaN", nan, std::nullopt, std::nullopt, std::nullopt},
      {"infinity", inf, std::nullopt, inf, std::nullopt},
      {"text of a number", std::string("3"), std::nullopt, std::nullopt, std::string("3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsStore s("");
    std::visit(
        [&](auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>) s.SetInt("K", v);
          if constexpr (std::is_same_v<T, float>) s.SetFloat("K", v);
          if constexpr (std::is_same_v<T, std::string>) s.SetString("K", v);
        },
        c.stored);
    LogCapture log;
    EXPECT_EQ(s.ReadInt("K"), c.asInt);
    EXPECT_EQ(s.ReadFloat("K"), c.asFloat);
    EXPECT_EQ(s.ReadString("K"), c.asText);
    EXPECT_EQ(s.GetInt("K", 42), c.asInt.value_or(42));
    EXPECT_EQ(s.GetString("K", "def"), c.asText.value_or("def"));
    // One warning for the key however often it is misread.
    EXPECT_EQ(log.Count("Preference \"K\" holds"), 1);
  }
  PrefsStore s("");
  s.SetString("Opponents", "3");
  LogCapture log;
  EXPECT_EQ(s.GetInt("Opponents", 5), 5);
  EXPECT_TRUE(log.Contains("Preference \"Opponents\" holds a text where an int is expected"));
}

TEST(Prefs, ValuesSurviveARestartWithTheirKinds) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    PrefsStore s(dir);
    s.SetInt("Currency", 1500);
    s.SetFloat("BestTimeFloatDirt", 61.25f);
    s.SetString("Robert'); DROP TABLE prefs;--", "Bobby");
    EXPECT_TRUE(s.Commit());
    s.SetInt("Currency", 1400);  // committed by the destructor
  }
  PrefsStore s(dir);
  EXPECT_EQ(s.GetInt("Currency"), 1400);
  EXPECT_EQ(s.GetFloat("BestTimeFloatDirt"), 61.25f);
  EXPECT_EQ(s.GetString("Robert'); DROP TABLE prefs;--"), "Bobby");
  EXPECT_EQ(s.all().size(), 3u);
}

// SQLite keeps a NaN as NULL: after a restart it must still read as absent, not as 0 (a master
// volume of 0 mutes the game).
TEST(Prefs, AStoredNaNStillReadsAsAbsentAfterARestart) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    PrefsStore s(dir);
    s.SetFloat("MasterVolume", std::numeric_limits<float>::quiet_NaN());
  }
  PrefsStore s(dir);
  EXPECT_EQ(s.ReadFloat("MasterVolume"), std::nullopt);
  EXPECT_EQ(s.GetFloat("MasterVolume", 1.f), 1.f);
  EXPECT_EQ(s.ReadInt("MasterVolume"), std::nullopt);
}

TEST(Prefs, ACommittedFrameSurvivesKill9) {
  std::string dir = EngineHarness::MakeTempDir();
  pid_t pid = fork();
  if (pid == 0) {
    PrefsStore s(dir);
    s.SetInt("Currency", 800);
    s.SetString("VehicleA", "1");
    s.Commit();
    s.SetInt("Currency", 5);  // never committed
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  PrefsStore s(dir);
  EXPECT_EQ(s.GetInt("Currency"), 800);
  EXPECT_EQ(s.GetString("VehicleA"), "1");
}

TEST(Prefs, ACorruptFileIsMovedAsideAndTheGameStartsFresh) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    std::ofstream f(dir + "/prefs.db");
    f << "this is not a database, just some junk bytes that fill the header and more";
  }
  LogCapture log;
  PrefsStore s(dir);
  EXPECT_EQ(log.Count("moved aside"), 1);
  EXPECT_FALSE(s.HasKey("anything"));
  s.SetInt("Level", 4);
  EXPECT_TRUE(s.Commit());
  bool aside = false;
  for (auto& e : std::filesystem::directory_iterator(dir))
    aside |= e.path().filename().string().starts_with("prefs.db.corrupt-");
  EXPECT_TRUE(aside);
  PrefsStore again(dir);
  EXPECT_EQ(again.GetInt("Level"), 4);
}

TEST(Prefs, AReadOnlyDirectoryKeepsValuesInMemoryAndRetries) {
  if (geteuid() == 0) {
    // Root writes through permissions; a directory on a read-only bind would be needed.
    std::string dir = EngineHarness::MakeTempDir();
    std::filesystem::create_directories(dir + "/blocked");
    // A file where the database should be a directory makes every open fail.
    std::filesystem::create_directories(dir + "/blocked/prefs.db");
    LogCapture log;
    PrefsStore s(dir + "/blocked");
    s.SetInt("Currency", 300);
    EXPECT_FALSE(s.Commit());
    EXPECT_FALSE(s.Commit());
    EXPECT_EQ(s.GetInt("Currency"), 300);
    EXPECT_EQ(s.pending(), 1u);
    EXPECT_LE(log.Count("Preference store"), 2);  // one line, not one per frame
    std::filesystem::remove_all(dir + "/blocked/prefs.db");
    EXPECT_TRUE(s.Commit());
    EXPECT_EQ(PrefsStore(dir + "/blocked").GetInt("Currency"), 300);
    return;
  }
  std::string dir = EngineHarness::MakeTempDir();
  chmod(dir.c_str(), 0555);
  LogCapture log;
  {
    PrefsStore s(dir);
    s.SetInt("Currency", 300);
    EXPECT_FALSE(s.Commit());
    EXPECT_EQ(s.GetInt("Currency"), 300);
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(s.Commit());
  }
  EXPECT_EQ(PrefsStore(dir).GetInt("Currency"), 300);
}

TEST(Prefs, WritesOfAFrameCommitTogetherAtTheEndOfTheFrame) {
  EngineHarness h({}, true);
  Prefs::SetInt("Currency", 100);
  Prefs::SetInt("VehicleB", 1);
  EXPECT_EQ(h.engine->prefs().pending(), 2u);
  h.Frames(1);
  EXPECT_EQ(h.engine->prefs().pending(), 0u);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((h.dataDir + "/prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Only what SQLite calls not a database is moved aside, and never onto an earlier copy: three bad
// files in a row (within one second, beside copies already holding each nearby name) all survive.
TEST(Prefs, AsideCopiesAreNeverOverwritten) {
  std::string dir = EngineHarness::MakeTempDir();
  long now = static_cast<long>(std::time(nullptr));
  for (long t = now - 1; t <= now + 5; ++t)
    std::ofstream(dir + "/prefs.db.corrupt-" + std::to_string(t)) << "earlier copy";
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    std::ofstream(dir + "/prefs.db") << "junk number " << i << " that is not a database at all";
    PrefsStore s(dir);
    s.SetInt("Level", i);
    EXPECT_TRUE(s.Commit());
  }
  EXPECT_EQ(log.Count("moved aside"), 3);
  std::multiset<std::string> contents;
  for (const std::string& name : AsideCopies(dir)) contents.insert(ReadFile(dir + "/" + name));
  EXPECT_EQ(contents.count("earlier copy"), 7u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(contents.count("junk number " + std::to_string(i) + " that is not a database at all"),
              1u);
  EXPECT_EQ(PrefsStore(dir).GetInt("Level", -1), 2);
}

// A WAL left from another database beside a good store: the check fails on what the WAL claims,
// and the store, its WAL and its shared memory go aside together exactly as they were, so the
// good file can still be recovered from the copy (closing must not fold the WAL into it).
TEST(Prefs, AStaleWalGoesAsideWithItsStoreUntouched) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    PrefsStore good(dir);
    for (int i = 0; i < 300; ++i) good.SetString("Key" + std::to_string(i), std::string(60, 'a'));
  }
  // Another database of the same layout, written so that only its changed pages sit in its WAL.
  std::string other = EngineHarness::MakeTempDir() + "/other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
                         " value); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < 40) INSERT INTO prefs SELECT 'Other' || i, 'text',"
                         " randomblob(300) FROM n; PRAGMA wal_checkpoint(TRUNCATE);"
                         "UPDATE prefs SET value = randomblob(200) WHERE key = 'Other7';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::filesystem::copy_file(other + "-wal", dir + "/prefs.db-wal");
  sqlite3_close(db);
  const std::string store = ReadFile(dir + "/prefs.db"), wal = ReadFile(dir + "/prefs.db-wal");
  ASSERT_GT(wal.size(), 0u);
  LogCapture log;
  {
    PrefsStore s(dir);
    EXPECT_EQ(log.Count("moved aside"), 1);
    s.SetInt("Level", 2);
    EXPECT_TRUE(s.Commit());
  }
  std::vector<std::string> aside = AsideCopies(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFile(dir + "/" + aside[0]) == store) << "the store aside is the file as it was";
  EXPECT_TRUE(ReadFile(dir + "/" + aside[0] + "-wal") == wal) << "and so is its WAL";
  std::filesystem::remove(dir + "/" + aside[0] + "-wal");
  std::filesystem::remove(dir + "/" + aside[0] + "-shm");
  std::filesystem::rename(dir + "/" + aside[0], dir + "/recovered.db");
  EXPECT_EQ(PrefsStore(dir).GetInt("Level"), 2);
  std::filesystem::create_directory(dir + "/recovered");
  std::filesystem::rename(dir + "/recovered.db", dir + "/recovered/prefs.db");
  EXPECT_EQ(PrefsStore(dir + "/recovered").all().size(), 300u);
}

// A full disk, at open (no room for the table) or at a commit (no room for a long value): every
// value stays readable in memory, nothing is moved aside, one line says so however many frames
// retry, and everything is written once there is room again.
TEST(Prefs, AFullDiskKeepsEveryValueUntilThereIsRoom) {
  for (bool fullAtOpen : {true, false}) {
    SCOPED_TRACE(fullAtOpen ? "full at open" : "full at a commit");
    std::string dir = EngineHarness::MakeTempDir();
    int limit = 1;  // an empty file: the first page only
    if (!fullAtOpen) {
      {
        PrefsStore first(dir);
        first.SetInt("Currency", 1500);
      }
      limit = PageCount(dir);  // exactly what it holds
    }
    LogCapture log;
    PrefsStore s(dir, limit);
    EXPECT_EQ(s.GetInt("Currency"), fullAtOpen ? 0 : 1500);
    s.SetString("Ghost", std::string(20000, 'g'));  // needs pages the cap does not allow
    s.SetInt("Currency", 1400);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s.Commit());
    EXPECT_EQ(s.pending(), 2u);
    EXPECT_EQ(s.GetInt("Currency"), 1400);
    EXPECT_EQ(s.GetString("Ghost").size(), 20000u);
    EXPECT_EQ(log.Count("disk is full"), 1);
    EXPECT_EQ(log.Count("Preference store"), 1);
    EXPECT_TRUE(AsideCopies(dir).empty());
    s.SetPageLimit(0);
    EXPECT_TRUE(s.Commit());
    EXPECT_EQ(log.Count("saved again"), 1);
    PrefsStore again(dir);
    EXPECT_EQ(again.GetInt("Currency"), 1400);
    EXPECT_EQ(again.GetString("Ghost").size(), 20000u);
  }
}

// What stands in the store's way is named: its path being a folder, or the data folder lying
// under a file. A disk still full when the game ends says how many values were lost.
TEST(Prefs, TroubleIsNamedForWhatItIs) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> place;
    const char* says;
  } cases[] = {
      {"the store is a folder",
       [](const std::string& d) {
         std::filesystem::create_directory(d + "/prefs.db");
         return d;
       },
       "/prefs.db is a folder, not a file"},
      {"the data folder is under a file",
       [](const std::string& d) {
         std::ofstream(d + "/saves") << "a file";
         return d + "/saves/gritline";
       },
       "/saves is a file, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = c.place(EngineHarness::MakeTempDir());
    LogCapture log;
    {
      PrefsStore s(dir);
      s.SetInt("Currency", 300);
      EXPECT_FALSE(s.Commit());
    }
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_FALSE(log.Contains("read-only"));
    EXPECT_TRUE(log.Contains("1 value was not saved at exit"));
  }
  std::string dir = EngineHarness::MakeTempDir();
  LogCapture log;
  {
    PrefsStore s(dir, 1);
    s.SetInt("Currency", 300);
    s.SetString("PlayerName", "Ann");
  }
  EXPECT_TRUE(log.Contains("2 values were not saved at exit, the disk is still full"));
}

// A store that can be read but not written still gives the stored values. Root writes through
// permissions, so the cases make WAL's shared-memory file impossible the way SQLite sees it in a
// read-only folder: a dangling link where it belongs (no read-only open works, only an immutable
// one) and a directory there (opens, but every write fails as read-only).
TEST(Prefs, AReadOnlyStoreIsStillReadAndSaysOnceItCannotSave) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> block, unblock;
  };
  std::vector<Case> cases = {
      {"shared memory cannot be made",
       [](const std::string& d) {
         std::filesystem::create_symlink(d + "/nowhere/shm", d + "/prefs.db-shm");
       },
       [](const std::string& d) { std::filesystem::remove(d + "/prefs.db-shm"); }},
      {"shared memory is read-only",
       [](const std::string& d) { std::filesystem::create_directory(d + "/prefs.db-shm"); },
       [](const std::string& d) { std::filesystem::remove(d + "/prefs.db-shm"); }},
  };
  if (geteuid() != 0)
    cases.push_back({"read-only folder", [](const std::string& d) { chmod(d.c_str(), 0555); },
                     [](const std::string& d) { chmod(d.c_str(), 0755); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = EngineHarness::MakeTempDir();
    {
      PrefsStore first(dir);
      first.SetInt("Currency", 900);
      first.SetString("Driver", "Ann");
    }
    c.block(dir);
    LogCapture log;
    PrefsStore s(dir);
    EXPECT_TRUE(s.storedValuesRead());
    EXPECT_EQ(s.GetInt("Currency"), 900);
    EXPECT_EQ(s.GetString("Driver"), "Ann");
    s.SetInt("Currency", 950);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s.Commit());
    EXPECT_EQ(s.GetInt("Currency"), 950);
    EXPECT_EQ(log.Count("read-only"), 1);
    EXPECT_EQ(log.Count("Preference store"), 1);
    c.unblock(dir);
    EXPECT_TRUE(AsideCopies(dir).empty());
    EXPECT_TRUE(s.Commit());
    PrefsStore again(dir);
    EXPECT_EQ(again.GetInt("Currency"), 950);
    EXPECT_EQ(again.GetString("Driver"), "Ann");
  }
}

// Another program holding the write lock never stalls a frame: no store call waits for it (the
// busy handler is asked and says no), the frames' writes are kept, and they land together on the
// first frame after the lock is gone.
TEST(Prefs, ALockedStoreNeverBlocksAFrameAndCommitsItsWritesLater) {
  EngineHarness h({}, true);
  Prefs::SetInt("Currency", 100);
  h.Frames(1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((h.dataDir + "/prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  Prefs::SetInt("Currency", 40);
  h.Frames(1);
  Prefs::SetInt("VehicleB", 1);
  h.Frames(3);
  PrefsStore& store = h.engine->prefs();
  EXPECT_EQ(store.pending(), 2u);
  EXPECT_EQ(Prefs::GetInt("Currency"), 40);
  EXPECT_GE(store.busyCalls(), 4);
  EXPECT_EQ(store.busyWaits(), 0);
  EXPECT_EQ(log.Count("locked by another program"), 1);
  EXPECT_EQ(log.Count("Preference store"), 1);
  EXPECT_EQ(QueryInt(other, "SELECT COUNT(*) FROM prefs WHERE key = 'VehicleB'"), 0);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  h.Frames(1);
  EXPECT_EQ(store.pending(), 0u);
  EXPECT_EQ(QueryInt(other, "SELECT value FROM prefs WHERE key = 'Currency'"), 40);
  EXPECT_EQ(QueryInt(other, "SELECT value FROM prefs WHERE key = 'VehicleB'"), 1);

  sqlite3_close(other);
}

// Locked so hard that not even a read gets through while the store opens (the other program
// keeps the file to itself): not taken for a bad file, nothing is written while the stored values
// are unknown, and once the lock is gone they are read off the frame and kept over the ones set
// meanwhile, which were set without knowing them.
TEST(Prefs, AStoreLockedAtOpenIsReadOnceTheLockIsGone) {
  std::string dir = EngineHarness::MakeTempDir();
  {
    PrefsStore first(dir);
    first.SetInt("Currency", 100);
    first.SetInt("VehicleB", 1);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         " UPDATE prefs SET value = 2 WHERE key = 'VehicleB';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  LogCapture log;
  PrefsStore s(dir);
  EXPECT_FALSE(s.storedValuesRead());
  int arrived = 0;
  s.storedValuesArrived.AddListener([&] { ++arrived; });
  s.SetInt("Currency", 7);
  s.SetInt("Level", 3);
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(s.Commit());
  EXPECT_GE(s.busyCalls(), 1);
  EXPECT_EQ(s.busyWaits(), 0);
  EXPECT_EQ(log.Count("locked by another program"), 1);
  EXPECT_EQ(log.Count("Preference store"), 1);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  bool saved = false;
  for (int frame = 0; frame < 500 && !saved; ++frame) {
    saved = s.Commit();
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(saved);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(s.GetInt("Currency"), 100);
  EXPECT_EQ(s.GetInt("VehicleB"), 2);
  EXPECT_EQ(s.GetInt("Level"), 3) << "a key the file never held is kept";
  EXPECT_TRUE(log.Contains("\"Currency\" had been set; the stored value is kept"));
  EXPECT_TRUE(AsideCopies(dir).empty());
  PrefsStore again(dir);
  EXPECT_EQ(again.GetInt("Currency"), 100);
  EXPECT_EQ(again.GetInt("Level"), 3);
}

// A data folder whose name holds URI characters is used as it is named.
TEST(Prefs, AFolderNamedWithUriCharactersHoldsTheStore) {
  std::string parent = EngineHarness::MakeTempDir();
  std::string dir = parent + "/odd?name#%41 x";
  std::filesystem::create_directories(dir);
  {
    PrefsStore s(dir);
    s.SetInt("Level", 9);
    EXPECT_TRUE(s.Commit());
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent), {}), 1);
  EXPECT_EQ(PrefsStore(dir).GetInt("Level"), 9);
}
