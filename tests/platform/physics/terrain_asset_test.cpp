#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "support/EngineHarness.h"

using namespace gl;
namespace fs = std::filesystem;

// A scene's height field may live in its own file; the collider reads it as it wakes, and a
// missing or bad file is a named error line that leaves the inline heights in charge.
TEST(TerrainAsset, HeightsComeFromTheFileAndBadFilesAreNamed) {
  std::string dir = EngineHarness::MakeTempDir();
  fs::copy_file(std::string(GRITLINE_TEST_FIXTURES) + "/race_assets/layers.json",
                dir + "/layers.json");
  fs::create_directories(dir + "/terrain");
  std::ofstream(dir + "/build.json") << R"({"scenes": []})";
  std::ofstream(dir + "/terrain/Bump.json") << R"({"heights": [0, 0, 0, 0, 0.5, 0, 0, 0, 0]})";
  std::ofstream(dir + "/terrain/Words.json") << R"({"heights": [0, "high", 0]})";
  std::ofstream(dir + "/terrain/List.json") << R"([0, 0, 0])";
  EngineOptions o;
  o.assetDir = dir;
  EngineHarness h(o);
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Terrain", "transform": {"position": [-50, 0, -50]}, "components": [
      {"type": "TerrainCollider", "resolution": 3, "size": [100, 10, 100],
       "heightsAsset": {"asset": "terrain/Bump"}}]}]})"));
  h.Frames(1);
  auto* terrain = h.engine->FindPath("Terrain")->GetComponent<TerrainCollider>();
  ASSERT_EQ(terrain->heights.size(), 9u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_NEAR(hit.point.y, 5.f, 1e-3f);

  struct Case {
    const char* asset;
    const char* says;
  } cases[] = {{"terrain/Missing", "terrain/Missing.json is missing"},
               {"terrain/Words", "heights[1] is"},
               {"terrain/List", "not an object with a \"heights\" list"}};
  for (const Case& c : cases) {
    log.Clear();
    terrain->heights = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    terrain->heightsAsset.path = c.asset;
    EXPECT_FALSE(terrain->LoadHeightsAsset()) << c.asset;
    EXPECT_TRUE(log.Contains(c.says)) << c.asset;
    EXPECT_TRUE(log.Contains("TerrainCollider on Terrain")) << c.asset;
    EXPECT_EQ(terrain->heights.back(), 1.f) << c.asset;
  }
}

// Points and sizes that make the sample fraction NaN or infinite read the terrain's base height
// instead of an index far outside the samples.
TEST(TerrainAsset, SamplingFarOrNaNPointsReadsTheBase) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Terrain", "transform": {"position": [0, 2, 0]}, "components": [
      {"type": "TerrainCollider", "resolution": 2, "size": [10, 1, 10], "heights": [1, 1, 1, 1]}]}]})"));
  h.Frames(1);
  auto* terrain = h.engine->FindPath("Terrain")->GetComponent<TerrainCollider>();
  EXPECT_FLOAT_EQ(terrain->SampleHeight({5, 0, 5}), 3.f);
  for (glm::vec3 p :
       {glm::vec3(NAN, 0, 5), glm::vec3(5, 0, INFINITY), glm::vec3(-INFINITY, 0, NAN)})
    EXPECT_FLOAT_EQ(terrain->SampleHeight(p), 2.f);
  terrain->size = {0, 1, 0};
  EXPECT_FLOAT_EQ(terrain->SampleHeight({0, 0, 0}), 2.f);
}
