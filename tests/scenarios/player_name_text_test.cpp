#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Json.h"
#include "support/EngineHarness.h"

namespace {

const char* kNameField = "Canvas/SettingsPanel/Left/Name/Input";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunGritline(const std::string& args) {
  std::string cmd = std::string(GRITLINE_BINARY) + " " + args + " >/dev/null 2>&1";
  return WEXITSTATUS(std::system(cmd.c_str()));
}

// Writes text under a key the way an older build (or another program) could: bytes as they
// are, past the store's own checks.
void StoreRawText(const std::string& dir, const std::string& key, const std::string& bytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
                         " value);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?, 'text', ?)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

const gl::Json* FindObject(const gl::Json& list, const std::string& path) {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (const gl::Json& o : list)
    if (o.value("name", "") == head) {
      if (slash == std::string::npos) return &o;
      return o.contains("children") ? FindObject(o["children"], path.substr(slash + 1)) : nullptr;
    }
  return nullptr;
}

}  // namespace

// A name is stored and shown whole however it was cut or stored: the name field's limit counts
// characters, bytes that are not UTF-8 read as U+FFFD with one warning, and the dump (a strict
// JSON writer) still comes out.
TEST(PlayerNameText, NamesThatAreNotWholeUtf8NeitherStopTheRunNorTheDump) {
  struct Case {
    const char* what;
    const char* stored;  // raw bytes under "PlayerName"; null for none
    const char* typed;   // what the player enters in the name field; null for nothing
    std::string field;   // the name field's text at the end
    int warnings;
  } cases[] = {
      {"stored bytes ff fe", "\xff\xfe", nullptr, "\uFFFD\uFFFD", 1},
      {"stored text cut inside a character", "a\xc3\x85\xc3", nullptr, "a\u00c5\uFFFD", 1},
      {"a name of 9 characters in 17 bytes", nullptr,
       "a\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5",
       "a\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5", 0},
      {"a name past the 16-character limit", nullptr,
       "\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5"
       "\u00c5\u00c5\u00c5",
       "\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5"
       "\u00c5",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string d = EngineHarness::MakeTempDir();
    if (c.stored) StoreRawText(d, "PlayerName", c.stored);
    std::ofstream in(d + "/in.jsonl");
    if (c.typed) {
      gl::Json set = {{"at", 0.5},
                      {"call", kNameField},
                      {"component", "InputField"},
                      {"method", "SetText"},
                      {"arg", c.typed}};
      gl::Json end = {
          {"at", 0.6}, {"call", kNameField}, {"component", "InputField"}, {"method", "EndEdit"}};
      in << set.dump() << "\n" << end.dump() << "\n";
    }
    in.close();
    ASSERT_EQ(RunGritline("--headless --scene MainMenu --seconds 1 --seed 1 --input " + d +
                          "/in.jsonl --transcript " + d + "/t.jsonl --dump " + d +
                          "/d.json --data-dir " + d),
              0);
    gl::Json dump = gl::Json::parse(Slurp(d + "/d.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const gl::Json* field = FindObject(dump["objects"], kNameField);
    ASSERT_NE(field, nullptr);
    std::string text;
    for (const gl::Json& comp : (*field)["components"])
      if (comp.value("type", "") == "InputField") text = comp.value("text", "");
    EXPECT_EQ(text, c.field);
    std::string transcript = Slurp(d + "/t.jsonl");
    int warnings = 0;
    for (size_t at = 0; (at = transcript.find("not valid UTF-8", at)) != std::string::npos; ++at)
      ++warnings;
    EXPECT_EQ(warnings, c.warnings);
    if (c.typed) {
      // The store holds exactly what the field shows, for the race to take over.
      FILE* p = popen(
          (std::string(GRITLINE_BINARY) + " prefs get PlayerName --data-dir " + d + " 2>/dev/null")
              .c_str(),
          "r");
      char buf[256] = {};
      size_t n = fread(buf, 1, sizeof buf - 1, p);
      pclose(p);
      EXPECT_EQ(std::string(buf, n), c.field + "\n");
    }
  }
}
