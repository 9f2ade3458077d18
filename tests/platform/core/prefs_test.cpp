#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "support/EngineHarness.h"

using namespace gl;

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
