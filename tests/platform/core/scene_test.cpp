/*
 * Checks how scenes are switched, how faulty scene files are reported, and that a world survives
 * being written out and read back. Each test builds its own EngineHarness and loads a scene into
 * it, from a name, from inline text or from a dumped file. Switches asked of SceneManager take
 * effect as frames run, so the checks sit before or after a counted number of frames. Faulty files
 * are rows of one table, run through a single parameterised test.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/EngineHarness.h"

using namespace gl;

TEST(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene("SampleEnd"));
  auto op = SceneManager::LoadSceneAsync("SampleTour");
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone);
  // One frame must leave progress strictly between 0 and 0.9, so a load that finished at once
  // would fail here.
  h.Frames(1);
  EXPECT_GT(op->progress, 0.f);
  EXPECT_LT(op->progress, 0.9f);
  h.Frames(5);
  // With activation held back, progress stops at 0.9 and the old scene stays active. Setting the
  // flag lets the next frame finish the switch.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleEnd");
  op->allowSceneActivation = true;
  h.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleTour");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, SceneManager::BuildIndexOf("SampleTour"));
}

TEST(Scenes, SyncLoadActivatesNextFrameAndByBuildNumber) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene("SampleTour"));
  SceneManager::LoadScene(SceneManager::BuildIndexOf("SampleEnd"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleTour");
  h.Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleEnd");
  // One event from the first load and one from the switch.
  EXPECT_EQ(h.CountEvents("scene"), 2);
}

TEST(Scenes, UnknownScenesAreRefusedAndTheCurrentSceneStays) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene("SampleTour"));
  LogCapture log;
  SceneManager::LoadScene("NoSuchTrack");
  SceneManager::LoadScene(99);
  auto op = SceneManager::LoadSceneAsync("NoSuchTrack");
  h.Frames(3);
  // A refused load reports failed and leaves isDone false, so code that waits on isDone alone
  // would keep waiting.
  EXPECT_TRUE(op->failed);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleTour");
  // One line from LoadScene and one from LoadSceneAsync.
  EXPECT_EQ(log.Count("NoSuchTrack"), 2);
  EXPECT_EQ(log.Count("build number 99"), 1);
}

struct BadFile {
  const char* json;
  const char* message;  // a fragment of the error line
  // -1 means the load itself must fail; 0 would mean a scene that loads with no roots.
  int objectsLeft;      // roots that still load
};

class BadSceneFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSceneFiles, NameTheFilePathAndExpectationAndLoadTheRest) {
  const BadFile& c = GetParam();
  EngineHarness h;
  LogCapture log;
  bool loaded = h.LoadSceneText(c.json, "Bad");
  if (c.objectsLeft < 0) {
    EXPECT_FALSE(loaded);
  } else {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<int>(SceneManager::GetActiveScene().roots().size()), c.objectsLeft);
  }
  // Level, file name and fragment must all match on the same line, so a message that leaves out
  // the file does not pass.
  bool found = false;
  for (auto& l : log.lines())
    found |= l.level == LogLevel::Error && l.msg.find("Bad.scene.json") != std::string::npos &&
             l.msg.find(c.message) != std::string::npos;
  EXPECT_TRUE(found) << "no error line with \"" << c.message << "\"";
  h.Frames(2);  // and the game goes on
}

// Paths count from 0. In the fourth row the second object has no name, so the message points at
// $.objects[1].name and only A is left, 1 root. A bad component, field or value does not cost A
// its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadFile{R"({"name": "Bad", "objects": [)", "not valid JSON", -1},
        BadFile{R"([1, 2])", "$: expected a scene object", -1},
        BadFile{R"({"name": "Bad"})", "$.objects: expected a list of objects", -1},
        BadFile{R"({"objects": [{"name": "A"}, {"tag": "x"}]})", "$.objects[1].name", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Warp"}]}]})",
                "$.objects[0].components[0].type: unknown component type \"Warp\"", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSise": 3}]}]})",
                "unknown field \"fontSise\" on Text", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
                "$.objects[0].components[0].fontSize: expected a whole number, got text \"big\"", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Text", "color": "#12"}]}]})",
                "expected a colour", 1},
        BadFile{R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
                "$.objects[0].transform.position: expected a list of 3 numbers, got a list of 2", 1},
        BadFile{R"({"objects": [{"name": "A", "layer": "Lava"}]})", "expected a layer name", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Canvas", "renderMode": "Sideways"}]}]})",
                "expected one of ScreenSpaceOverlay", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "Nope", "method": "X"}]}]}]})",
                "no object at \"Nope\"", 1},
        BadFile{R"({"objects": [{"name": "A", "components": [{"type": "Slider", "value": 1}]}], "x": 1})",
                "unknown field \"x\" on a scene", 1}));

// The dump is itself a loadable scene file. Comparing text also catches changes in order or number
// format.
TEST(SceneFiles, DumpLoadDumpIsIdentical) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene("SampleTour"));
  h.Frames(2);
  std::string first = DumpWorld(*h.engine).dump(2);
  std::string file = EngineHarness::MakeTempDir() + "/dump.scene.json";
  {
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(first.c_str(), f);
    // Closing flushes the buffered text, which must be on disk before the second engine reads the
    // file.
    std::fclose(f);
  }
  EngineHarness again;
  ASSERT_TRUE(again.engine->LoadFirstScene(file));
  EXPECT_EQ(DumpWorld(*again.engine).dump(2), first);
}
