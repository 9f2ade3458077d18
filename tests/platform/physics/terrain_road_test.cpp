#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "support/EngineHarness.h"

using namespace gl;

// A road laid on a terrain: a ray hit reports the road's surface within half a road width of its
// centre line (here an L of bare waypoints, joined straight and left open) and the ground's
// surface everywhere else; other colliders report their own surface.
TEST(TerrainRoad, HitsReportTheRoadOnlyWithinItsWidth) {
  EngineHarness h;
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Terrain", "transform": {"position": [-50, 0, -50]}, "components": [
      {"type": "TerrainCollider", "resolution": 2, "size": [100, 1, 100], "heights": [0, 0, 0, 0],
       "surface": "Snow", "roadSource": {"ref": "Road"}, "roadWidth": 10, "roadSurface": "SnowRoad",
       "roadClosed": false}]},
    {"name": "Road", "children": [
      {"name": "A", "transform": {"position": [-40, 0, 0]}},
      {"name": "B", "transform": {"position": [20, 0, 0]}},
      {"name": "C", "transform": {"position": [20, 0, 40]}}]},
    {"name": "Crate", "transform": {"position": [-30, 0, -30]}, "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "surface": "Gravel"}]}]})"));
  h.Frames(1);
  struct Case {
    float x, z;
    SurfaceType want;
  } cases[] = {
      {0, 0, SurfaceType::SnowRoad},       // on the centre line
      {0, 4.9f, SurfaceType::SnowRoad},    // just inside the edge
      {0, 5.1f, SurfaceType::Snow},        // just outside it
      {-44.9f, 0, SurfaceType::SnowRoad},  // round the open end, within half a width
      {-45.5f, 0, SurfaceType::Snow},     {24, 24, SurfaceType::SnowRoad},  // on the second leg
      {24, 46, SurfaceType::Snow},      // past its end, beyond half a width
      {-20, -20, SurfaceType::Snow},    // open ground
      {-30, -30, SurfaceType::Gravel},  // the crate on it
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(c.x, 10, c.z), glm::vec3(0, -1, 0), &hit))
        << c.x << "," << c.z;
    EXPECT_EQ(hit.surface, c.want) << c.x << "," << c.z;
  }
  EXPECT_FALSE(log.Contains("TerrainCollider"));
}

// A road source with too little to draw a road on leaves the whole ground one surface, said once.
TEST(TerrainRoad, AShortRoadSourceIsNamed) {
  EngineHarness h;
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Terrain", "transform": {"position": [-50, 0, -50]}, "components": [
      {"type": "TerrainCollider", "resolution": 2, "size": [100, 1, 100], "heights": [0, 0, 0, 0],
       "surface": "Dirt", "roadSource": {"ref": "Road"}, "roadWidth": 10, "roadSurface": "DirtRoad"}]},
    {"name": "Road", "children": [{"name": "A"}]}]})"));
  h.Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), &hit));
  EXPECT_EQ(hit.surface, SurfaceType::Dirt);
  EXPECT_TRUE(log.Contains("roadSource Road gives fewer than two points"));
}
