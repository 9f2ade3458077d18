/*
 * Exercises boolean settings that travel from remote_config.json in the harness's data directory
 * to readers in two steps: a fetch, which ends after a fixed count of frames, and an activation,
 * which puts the fetched values in force. The tests write the file, start a fetch, step the engine
 * by kFetchFrames and then read keys or count log lines. FetchAndActivate joins both steps, while
 * Fetch and Activate on the shared instance let a test look between them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "support/EngineHarness.h"

namespace {

struct RemoteFixture : ::testing::Test {
  EngineHarness h{{}, true};
  void WriteConfig(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a fetch starts.
    std::ofstream(h.dataDir + "/remote_config.json") << text;
  }
};

TEST_F(RemoteFixture, AKeyReadsFalseUntilAFetchIsActivated) {
  WriteConfig(R"({"grivato_int_ad_mode": true, "grivato_int_ad_pause_home": false})");
  EXPECT_FALSE(gl::RemoteConfig::GetBool("grivato_int_ad_mode"));
  gl::RemoteConfig::FetchAndActivate();
  // Starting at 1 checks kFetchFrames - 1 frames; the single frame after the loop must be the one
  // that delivers.
  for (int i = 1; i < gl::RemoteConfig::kFetchFrames; ++i) {
    h.Frames(1);
    EXPECT_FALSE(gl::RemoteConfig::GetBool("grivato_int_ad_mode")) << "frame " << i;
  }
  h.Frames(1);
  EXPECT_TRUE(gl::RemoteConfig::GetBool("grivato_int_ad_mode"));
  EXPECT_FALSE(gl::RemoteConfig::GetBool("grivato_int_ad_pause_home"));
  EXPECT_FALSE(gl::RemoteConfig::GetBool("a_key_the_file_lacks"));
}

TEST_F(RemoteFixture, FetchedValuesWaitForActivation) {
  WriteConfig(R"({"k": true})");
  bool done = false, ok = false;
  gl::RemoteConfig::Get().Fetch([&](bool r) { done = true, ok = r; });
  h.Frames(gl::RemoteConfig::kFetchFrames);
  ASSERT_TRUE(done);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(gl::RemoteConfig::GetBool("k"));
  EXPECT_TRUE(gl::RemoteConfig::Get().Activate());
  EXPECT_TRUE(gl::RemoteConfig::GetBool("k"));
  EXPECT_FALSE(gl::RemoteConfig::Get().Activate()) << "nothing new to activate";
}

TEST_F(RemoteFixture, AMissingOrMalformedFileLogsOneLineAndKeepsTheValues) {
  WriteConfig(R"({"k": true})");
  gl::RemoteConfig::FetchAndActivate();
  h.Frames(gl::RemoteConfig::kFetchFrames);
  // The baseline has to be true: a lost value reads false, so the loop below can tell kept from
  // cleared.
  ASSERT_TRUE(gl::RemoteConfig::GetBool("k"));
  // "missing" is a marker that deletes the file; the others are written as its content, "[true]"
  // being valid JSON whose root is not an object.
  for (const char* text : {"", "{not json", "[true]", "missing"}) {
    SCOPED_TRACE(text);
    if (std::string(text) == "missing")
      std::remove((h.dataDir + "/remote_config.json").c_str());
    else
      WriteConfig(text);
    gl::LogCapture log;
    gl::RemoteConfig::FetchAndActivate();
    h.Frames(gl::RemoteConfig::kFetchFrames);
    EXPECT_EQ(log.Count("Remote config:"), 1);
    EXPECT_TRUE(gl::RemoteConfig::GetBool("k"));
  }
}

TEST_F(RemoteFixture, ANonBooleanValueReadsFalse) {
  WriteConfig(R"({"k": "yes", "j": true})");
  gl::LogCapture log;
  gl::RemoteConfig::FetchAndActivate();
  h.Frames(gl::RemoteConfig::kFetchFrames);
  EXPECT_FALSE(gl::RemoteConfig::GetBool("k"));
  EXPECT_TRUE(gl::RemoteConfig::GetBool("j"));
  EXPECT_TRUE(log.Contains("\"k\" is string"));
}

}  // namespace

namespace {

// Many values of the wrong type are one warning with their count; a file over the cap is
// ignored with one line and the current values stay. Both still hand over on the fixed frame.
TEST_F(RemoteFixture, ManyBadValuesWarnOnceAndOversizedFilesAreIgnored) {
  // The object stays open here so the loop can append k0 to k1999; the closing brace is added on
  // writing.
  std::string many = R"({"good": true)";
  for (int i = 0; i < 2000; ++i) many += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
  WriteConfig(many + "}");
  gl::LogCapture log;
  bool done = false, ok = false;
  gl::RemoteConfig::Get().Fetch([&](bool r) { done = true, ok = r; });
  h.Frames(gl::RemoteConfig::kFetchFrames - 1);
  EXPECT_FALSE(done);
  h.Frames(1);
  ASSERT_TRUE(done);
  EXPECT_TRUE(ok);
  EXPECT_EQ(log.Count("Remote config:"), 1);
  EXPECT_TRUE(log.Contains("2000 values are not booleans (the first: \"k0\" is number)"));
  gl::RemoteConfig::Get().Activate();
  EXPECT_TRUE(gl::RemoteConfig::GetBool("good"));

  log.Clear();
  // The padding alone is kMaxBytes long, so the JSON around it takes the file over the cap.
  WriteConfig(R"({"good": false, "pad": ")" + std::string(gl::RemoteConfig::kMaxBytes, 'x') +
              "\"}");
  // Without this reset the first fetch's true would satisfy the assertion below.
  done = false;
  gl::RemoteConfig::Get().Fetch([&](bool r) { done = true, ok = r; });
  h.Frames(gl::RemoteConfig::kFetchFrames);
  ASSERT_TRUE(done);
  EXPECT_FALSE(ok);
  EXPECT_EQ(log.Count("Remote config:"), 1);
  EXPECT_TRUE(log.Contains("is larger than 1 MB; it is ignored"));
  EXPECT_TRUE(gl::RemoteConfig::GetBool("good"));
}

}  // namespace
