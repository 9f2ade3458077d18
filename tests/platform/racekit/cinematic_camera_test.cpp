#include <gtest/gtest.h>

#include <string>

#include "ContentManifest.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/racekit/PathCircuit.h"
#include "support/EngineHarness.h"
#include "support/SceneryClearance.h"

using namespace gl;

namespace {
// The longest car's length: no trackside camera stands closer than that to scenery.
constexpr float kCarLength = 4.1f;

bool Clear(glm::vec3 from, glm::vec3 to) {
  RaycastHit hit;
  glm::vec3 d = to - from;
  // Cars (layer Racer) are not in the scene; anything else in the way blocks the view.
  return !Physics::Raycast(from, glm::normalize(d), &hit, glm::length(d));
}

// A square loop 50 m a side and the replay camera, with `before` and `after` it in the file.
std::string Loop(const std::string& before = "", const std::string& after = "") {
  return R"({"name": "T", "objects": [
    {"name": "Path", "components": [{"type": "PathCircuit"}], "children": [
      {"name": "N0", "transform": {"position": [0, 0, 0]}},
      {"name": "N1", "transform": {"position": [0, 0, 50]}},
      {"name": "N2", "transform": {"position": [50, 0, 50]}},
      {"name": "N3", "transform": {"position": [50, 0, 0]}}]}, )" +
         (before.empty() ? "" : before + ", ") +
         R"({"name": "Cam", "components": [{"type": "CinematicCamera", "sideOffset": 14, "height": 6}]})" +
         (after.empty() ? "" : ", " + after) + "]}";
}
}  // namespace

// A wall between the camera's usual spot and the track sends it to the other side of the road;
// with nothing in the way it keeps the usual spot.
TEST(CinematicCamera, StandsWhereItCanSeeTheTrack) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(Loop()));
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

// Scenery where the camera would stand: it moves to a spot a car length clear of it all, from
// where the track at the node is in sight. A pillar that holds the usual spot inside it hides
// nothing from a ray cast out of it, so it takes a check of the room round the camera.
struct Crowd {
  const char* what;
  // Where a block's offset counts from: the usual spot, its mirror image across the road, or
  // halfway from the usual spot to the road a car length past the node or three car lengths
  // before it.
  enum class From { Spot, Mirror, HalfwayPast, HalfwayFarBefore };
  struct Block {
    glm::vec3 offset, size;
    From from = From::Spot;
  };
  std::vector<Block> blocks;
};
void PrintTo(const Crowd& c, std::ostream* os) { *os << c.what; }
class CinematicCrowd : public ::testing::TestWithParam<Crowd> {};
TEST_P(CinematicCrowd, StandsClearOfScenery) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(Loop()));
  h.Frames(1);
  auto* cam = h.engine->FindPath("Cam")->GetComponent<CinematicCamera>();
  auto* path = h.engine->FindPath("Path")->GetComponent<PathCircuit>();
  glm::vec3 node1 = path->PositionAt(path->NodeDistance(1));
  glm::vec3 usual = cam->SpotFor(1);
  glm::vec3 mirror = 2.f * node1 - usual;
  mirror.y = usual.y;
  glm::vec3 dir = path->DirectionAt(path->NodeDistance(1));
  glm::vec3 lookAt = node1 + glm::vec3(0, cam->lookAtHeight, 0);
  auto anchor = [&](Crowd::From from) {
    switch (from) {
      case Crowd::From::Spot:
        return usual;
      case Crowd::From::Mirror:
        return mirror;
      case Crowd::From::HalfwayPast:
        return (usual + lookAt + dir * cam->clearance) * 0.5f;
      case Crowd::From::HalfwayFarBefore:
        return (usual + lookAt - dir * (3 * cam->clearance)) * 0.5f;
    }
    return usual;
  };
  for (const Crowd::Block& b : GetParam().blocks) {
    GameObject* g = h.engine->CreateGameObject("Block");
    g->transform().localPosition = anchor(b.from) + b.offset;
    g->AddComponent<BoxCollider>()->size = b.size;
  }
  h.Frames(1);
  glm::vec3 spot = cam->SpotFor(1);
  EXPECT_GE(clearance::FromScenery(spot), kCarLength) << spot.x << " " << spot.y << " " << spot.z;
  // The car is in sight along the stretch it is filmed on: up to three car lengths before the
  // node and one past it.
  for (float along : {-3.f, -1.f, 0.f, 1.f})
    EXPECT_TRUE(Clear(spot, lookAt + dir * (along * kCarLength))) << along;
}
const Crowd kCrowds[] = {
    {"a pillar holding the spot", {{{0, 0, 0}, {3, 20, 3}}}},
    {"a post 2 m beside it", {{{2.5f, 0, 0}, {1, 20, 1}}}},
    {"a beam 3 m over it", {{{0, 3.5f, 0}, {40, 1, 2}}}},
    {"blocks on both sides",
     {{{0, 0, 0}, {6, 40, 6}}, {{0, 0, 0}, {6, 40, 6}, Crowd::From::Mirror}}},
    {"a post just past the line to the node", {{{0, 0, 0}, {1, 40, 1}, Crowd::From::HalfwayPast}}},
    {"a post in the line to the road three car lengths before the node",
     {{{0, 0, 0}, {1, 40, 1}, Crowd::From::HalfwayFarBefore}}},
};
INSTANTIATE_TEST_SUITE_P(Scenery, CinematicCrowd, ::testing::ValuesIn(kCrowds));

// On every race track each replay spot stands a car length clear of the scenery, start gantry
// and hills included, and sees the track it films.
class ReplaySpots : public ::testing::TestWithParam<const char*> {};
TEST_P(ReplaySpots, StandClearAndSeeTheTrack) {
  EngineHarness h;
  ASSERT_TRUE(h.engine->LoadFirstScene(GetParam()));
  h.Frames(2);
  auto* cam = h.engine->FindObjectOfType<CinematicCamera>(true);
  ASSERT_NE(cam, nullptr);
  auto* path = h.engine->FindObjectOfType<PathCircuit>();
  cam->path = path;
  for (int n = 0; n < path->nodeCount(); ++n) {
    glm::vec3 node = path->PositionAt(path->NodeDistance(n)) + glm::vec3(0, cam->lookAtHeight, 0);
    glm::vec3 spot = cam->SpotFor(n);
    EXPECT_GE(clearance::FromScenery(spot), kCarLength) << "node " << n;
    EXPECT_TRUE(Clear(spot, node)) << "node " << n;
  }
}
INSTANTIATE_TEST_SUITE_P(Scenes, ReplaySpots, ::testing::ValuesIn(content::TrackSceneNames()));

// A camera switched on as its scene loads places itself before the scenery after it in the
// file has joined the physics world; by the first drawn frame it has chosen again, clear of
// the pillar that stands on its usual spot.
TEST(CinematicCamera, ChoosesItsSpotAgainOnceTheSceneHasLoaded) {
  const std::string car =
      R"({"name": "Car", "tag": "Player", "transform": {"position": [0, 0, 25]}})";
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(Loop(car)));
  h.Frames(1);
  glm::vec3 usual = h.engine->FindPath("Cam")->transform().position();
  // The same scene with a pillar on that spot, written after the camera.
  EngineHarness again;
  ASSERT_TRUE(again.LoadSceneText(
      Loop(car, R"({"name": "Pillar", "transform": {"position": [)" + std::to_string(usual.x) +
                    ", " + std::to_string(usual.y) + ", " + std::to_string(usual.z) + R"(]},
    "components": [{"type": "BoxCollider", "size": [3, 30, 3]}]})")));
  again.Frames(1);
  glm::vec3 spot = again.engine->FindPath("Cam")->transform().position();
  EXPECT_GE(clearance::FromScenery(spot), kCarLength) << spot.x << " " << spot.y << " " << spot.z;
}
