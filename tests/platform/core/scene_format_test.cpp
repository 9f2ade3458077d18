#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"
#include "support/EngineHarness.h"

// The object world builds from data only through the registered scene format. Without one,
// every way in (a scene, a copy, a template) says why on one log line and leaves the world as
// it was, and the engine runs on.
TEST(SceneFormat, WithoutOneEveryBuildLogsAndTheEngineRunsOn) {
  EngineHarness h;
  gl::Engine& e = *h.engine;
  gl::LogCapture log;
  const gl::SceneFormat* registered = gl::SceneFormat::Current();
  ASSERT_NE(registered, nullptr);
  gl::SceneFormat::Use(nullptr);

  EXPECT_TRUE(h.LoadSceneText(R"({"name": "Test", "objects": [{"name": "A"}]})"));
  EXPECT_EQ(e.FindPath("A"), nullptr);
  EXPECT_EQ(e.Instantiate(e.CreateGameObject("Original")), nullptr);
  EXPECT_EQ(e.InstantiateTemplate(gl::Json{{"name", "T"}}, "templates/T", {}, {}), nullptr);
  h.Frames(2);
  gl::SceneFormat::Use(registered);

  EXPECT_TRUE(log.Contains("no scene format is registered; the scene is empty"));
  EXPECT_TRUE(log.Contains("Instantiate: no scene format is registered to copy"));
  EXPECT_TRUE(log.Contains("templates/T: no scene format is registered to build it"));

  // With the format back, the same scene builds.
  EXPECT_TRUE(h.LoadSceneText(R"({"name": "Test", "objects": [{"name": "A"}]})"));
  EXPECT_NE(e.FindPath("A"), nullptr);
}
