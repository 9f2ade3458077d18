/*
 * Logs events through a running engine and reads back the file of JSON lines they end up in. An
 * event reaches the transcript at once but waits in memory until the frame ends, when it is
 * appended to the file. The session number carries on from what the file already holds, so tests
 * that need a history reuse a directory or write a line beforehand.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "support/EngineHarness.h"

namespace {

// A file that does not exist yet gives an empty list, which the check before the first write
// relies on. A malformed line throws from parse and fails the test.
std::vector<gl::Json> ReadLines(const std::string& path) {
  std::vector<gl::Json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) out.push_back(gl::Json::parse(line));
  return out;
}

TEST(Analytics, EventsAreWrittenInOrderAtTheEndOfTheFrameWithTheSession) {
  std::string dir = EngineHarness::MakeTempDir();
  std::string file = dir + "/analytics.jsonl";
  for (int session = 1; session <= 2; ++session) {
    gl::EngineOptions o;
    // Both rounds share the directory, so the second engine finds the first one's lines and must
    // append: the file holds 0 then 2 lines in round one, 2 then 4 in round two.
    o.dataDir = dir;
    EngineHarness h(o);
    h.Frames(30);
    gl::Analytics::LogEvent("first");
    gl::Analytics::LogEvent("second");
    EXPECT_EQ(ReadLines(file).size(), size_t(session - 1) * 2) << "written before the frame ended";
    EXPECT_EQ(h.CountEvents("analytics"), 2);
    h.Frames(1);
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), size_t(session) * 2);
    EXPECT_EQ(lines[lines.size() - 2]["name"], "first");
    EXPECT_EQ(lines.back()["name"], "second");
    EXPECT_EQ(lines.back()["session"], session);
    // Thirty frames at 60 a second had passed when the events were logged.
    EXPECT_DOUBLE_EQ(lines.back()["time"].get<double>(), 0.5);
  }
}

TEST(Analytics, AWriteErrorLogsOnceAndKeepsTheEvents) {
  std::string dir = EngineHarness::MakeTempDir();
  std::string file = dir + "/analytics.jsonl";
  std::filesystem::create_directory(file);  // a directory where the file should be
  gl::EngineOptions o;
  o.dataDir = dir;
  EngineHarness h(o);
  gl::LogCapture log;
  gl::Analytics::LogEvent("kept");
  // Several frames with events pending must still give a single log line.
  h.Frames(3);
  gl::Analytics::LogEvent("kept too");
  h.Frames(3);
  EXPECT_EQ(log.Count("Analytics: cannot write"), 1);
  EXPECT_EQ(gl::Analytics::Get().unwritten(), 2u);

  // Frees the path, so the next frame writes both kept events in their order.
  std::filesystem::remove(file);
  h.Frames(1);
  EXPECT_EQ(gl::Analytics::Get().unwritten(), 0u);
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "kept too");
}

TEST(Analytics, WithoutADataDirectoryEventsStayInMemory) {
  EngineHarness h;
  gl::Analytics::LogEvent("memory");
  h.Frames(1);
  ASSERT_EQ(gl::Analytics::Get().sent().size(), 1u);
  EXPECT_TRUE(gl::Analytics::Get().path().empty());
}

}  // namespace

namespace {

// The session after the largest int cannot be counted, nor can one no int holds: sessions
// restart at 1 with a line, rather than overflowing.
TEST(Analytics, ASessionNumberAtTheLimitRestartsTheCount) {
  // `last` is text so that numbers beyond int reach the file unchanged. The first row is the
  // highest number that can still be followed: 2147483646 + 1 is the largest int, with no warning.
  struct Case {
    const char* last;
    int session;
    bool warns;
  } cases[] = {{"2147483646", 2147483647, false},
               {"2147483647", 1, true},
               {"18446744073709551615", 1, true},
               {"-5", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    std::string dir = EngineHarness::MakeTempDir();
    std::ofstream(dir + "/analytics.jsonl")
        << R"({"name": "x", "time": 1, "session": )" << c.last << "}\n";
    gl::LogCapture log;
    gl::EngineOptions o;
    o.dataDir = dir;
    EngineHarness h(o);
    gl::Analytics::LogEvent("next");
    h.Frames(1);
    gl::Analytics::Get().Flush();
    auto lines = ReadLines(dir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["session"], c.session);
    EXPECT_EQ(log.Contains("sessions restart at 1"), c.warns);
  }
}

}  // namespace
