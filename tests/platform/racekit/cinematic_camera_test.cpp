#include <gtest/gtest.h>

#include "ContentManifest.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/racekit/PathCircuit.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {
bool Clear(glm::vec3 from, glm::vec3 to) {
  RaycastHit hit;
  glm::vec3 d = to - from;
  // Cars (layer Racer) are not in the scene; anything else in the way blocks the view.
  return !Physics::Raycast(from, glm::normalize(d), &hit, glm::length(d));
}
}  // namespace

// A wall between the camera's usual spot and the track sends it to the other side of the road;
// with nothing in the way it keeps the usual spot.
TEST(CinematicCamera, StandsWhereItCanSeeTheTrack) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Path", "components": [{"type": "PathCircuit"}], "children": [
      {"name": "N0", "transform": {"position": [0, 0, 0]}},
      {"name": "N1", "transform": {"position": [0, 0, 50]}},
      {"name": "N2", "transform": {"position": [50, 0, 50]}},
      {"name": "N3", "transform": {"position": [50, 0, 0]}}]},
    {"name": "Cam", "components": [{"type": "CinematicCamera", "sideOffset": 14, "height": 6}]}]})"));
  h.Frames(1);
  auto* cam = h.engine->FindPath("Cam")->GetComponent<CinematicCamera>();
  auto* path = h.engine->FindPath("Path")->GetComponent<PathCircuit>();
  glm::vec3 node1 = path->PositionAt(path->NodeDistance(1));
  glm::vec3 open = cam->SpotFor(1);

  GameObject* wall = h.engine->CreateGameObject("Wall");
  wall->transform().localPosition = (open + node1) * 0.5f;
  wall->AddComponent<BoxCollider>()->size = glm::vec3(4, 30, 4);
  h.Frames(1);
  glm::vec3 moved = cam->SpotFor(1);
  EXPECT_GT(glm::distance(open, moved), 10.f);
  EXPECT_TRUE(Clear(moved, node1 + glm::vec3(0, cam->lookAtHeight, 0)));
  EXPECT_FALSE(Clear(open, node1 + glm::vec3(0, cam->lookAtHeight, 0)));
}

// On every race track each replay spot sees the track it films, start arch and hills included.
class ReplaySpots : public ::testing::TestWithParam<const char*> {};
TEST_P(ReplaySpots, SeeTheTrack) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  auto* cam = h.engine->FindObjectOfType<CinematicCamera>(true);
  ASSERT_NE(cam, nullptr);
  auto* path = h.engine->FindObjectOfType<PathCircuit>();
  cam->path = path;
  for (int n = 0; n < path->nodeCount(); ++n) {
    glm::vec3 node = path->PositionAt(path->NodeDistance(n)) + glm::vec3(0, cam->lookAtHeight, 0);
    EXPECT_TRUE(Clear(cam->SpotFor(n), node)) << "node " << n;
  }
}
INSTANTIATE_TEST_SUITE_P(Scenes, ReplaySpots, ::testing::ValuesIn(content::TrackSceneNames()));
