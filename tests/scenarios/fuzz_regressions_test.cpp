/*
 * Replays stored bad inputs, grouped in one folder per format, through the loader for that format
 * and checks what comes out: a log line naming the file, a null ghost or a session number in
 * range. Cases lists a folder, and each file gets a new EngineHarness, so no engine is carried
 * from one input to the next. LogCapture has to exist before the load whose messages it checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/InputScript.h"
#include "platform/racekit/GhostLap.h"
#include "platform/serialize/SceneIO.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "support/EngineHarness.h"

using namespace gl;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A missing folder gives an empty list, which skips that format's loop. The sort is needed because
// directory_iterator promises no order.
std::vector<fs::path> Cases(const std::string& format) {
  std::vector<fs::path> out;
  fs::path dir = fs::path(GRITLINE_TEST_FIXTURES) / "fuzz" / format;
  if (fs::is_directory(dir))
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Every input that once crashed a loader (found by the fuzz targets or by mutation, kept under
// tests/fixtures/fuzz/FORMAT/) goes through the same entry the game uses: each must end in
// logged errors, never a crash, and the engine must go on running frames.
TEST(FuzzRegressions, EveryKeptInputLoadsWithoutACrash) {
  size_t seen = 0;
  for (const fs::path& p : Cases("scene")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    LogCapture log;
    // Frames run only after a load that succeeded, but the log must name the file either way.
    if (h.engine->LoadFirstScene(p.string())) h.Frames(2);
    EXPECT_TRUE(log.Contains(p.filename().string())) << "the error names the file";
    ++seen;
  }
  for (const fs::path& p : Cases("template")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": []})"));
    // Text that does not parse skips the instantiation, and the frames below run all the same.
    if (auto j = ParseJsonText(Read(p), p.string()))
      h.engine->InstantiateTemplate(*j, p.string(), glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr);
    h.Frames(2);
    ++seen;
  }
  for (const fs::path& p : Cases("input_script")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [{"name": "Box"}]})"));
    LogCapture log;
    InputScript s = InputScript::Load(p.string());
    // Feeds times from 1/60 to 2.0 seconds, one frame after each.
    for (int f = 1; f <= 120; ++f) {
      s.Feed(f / 60.0);
      h.Frames(1);
    }
    EXPECT_TRUE(log.Contains(p.string() + ":"));
    ++seen;
  }
  for (const fs::path& p : Cases("remote_config")) {
    SCOPED_TRACE(p.string());
    EngineHarness h({}, true);
    // The copy must be in place before the fetch starts.
    fs::copy_file(p, h.dataDir + "/remote_config.json");
    LogCapture log;
    RemoteConfig::FetchAndActivate();
    h.Frames(RemoteConfig::kFetchFrames);
    EXPECT_TRUE(log.Contains("remote_config.json"));
    ++seen;
  }
  for (const fs::path& p : Cases("ads")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    LogCapture log;
    AdsConfig::Load(p.string());
    EXPECT_TRUE(log.Contains(p.string()));
    ++seen;
  }
  for (const fs::path& p : Cases("ghost")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    EXPECT_EQ(GhostLap::Load(p.string(), "Fuzz"), nullptr);
    ++seen;
  }
  for (const fs::path& p : Cases("analytics")) {
    SCOPED_TRACE(p.string());
    EngineHarness h;
    int last = Analytics::LastSession(p.string());
    EXPECT_GE(last, 0);
    // Staying below INT32_MAX leaves room to add one without overflow.
    EXPECT_LT(last, INT32_MAX);
    ++seen;
  }
  // Fails if no folder held a file, when every loop above would pass without testing anything.
  EXPECT_GT(seen, 0u);
}
