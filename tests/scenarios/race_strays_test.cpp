#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RacerStats.h"
#include "platform/serialize/TemplateInstance.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// A player's car that has left the track for good is put back on the path the way a respawn
// does: far off it for two seconds, under the ground at once, stuck against a tree with the
// throttle held for four seconds. A car parked on the road with no pedal held is left alone.
namespace {

struct Stray {
  const char* what;
  const char* says;  // the log line's reason; empty when no respawn is due
  float seconds;     // how long to run after the car is put there
};

class RaceStrays : public ::testing::TestWithParam<Stray> {};

TEST_P(RaceStrays, ThePlayerIsPutBackOnThePath) {
  const Stray& c = GetParam();
  EngineHarness h;
  gl::LogCapture log;
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  for (int i = 0; i < 900 && !RaceManager::instance->raceStarted; ++i) h.Frames(1);
  ASSERT_TRUE(RaceManager::instance->raceStarted);
  h.Frames(120);
  gl::GameObject* player = gl::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* stats = player->GetComponent<gl::RacerStats>();
  auto* body = player->GetComponent<gl::Rigidbody>();
  auto* path = gl::GameObject::Find("Path")->GetComponent<gl::PathCircuit>();
  auto* ground = gl::GameObject::Find("Terrain")->GetComponent<gl::TerrainCollider>();
  auto* look = gl::GameObject::Find("Scenery")->GetComponent<gl::TemplateInstance>()->instance();

  glm::vec3 onPath = path->PositionAt(stats->distance);
  glm::vec3 at = onPath;
  glm::quat facing = player->transform().rotation();
  std::string what = c.what;
  auto offPath = [&](glm::vec3 p) {
    glm::vec3 q = path->PositionAt(path->DistanceOf(p));
    return glm::length(glm::vec2(p.x - q.x, p.z - q.z));
  };
  if (what == "far") {
    // The open ground farthest from the track inside the walls.
    for (float x = -130; x <= 130; x += 10)
      for (float z = -130; z <= 130; z += 10)
        if (offPath({x, 0, z}) > offPath(at)) at = {x, 0, z};
    ASSERT_GT(offPath(at), 45.f);
    at.y = ground->SampleHeight(at) + 1.f;
  } else if (what == "below") {
    at.y = ground->SampleHeight(at) - 6.f;
  } else if (what == "stuck") {
    // Nose to the trunk of the tree nearest the road.
    glm::vec3 trunk(0.f);
    float nearest = 1e30f;
    for (auto& tree : look->transform().Find("Trees")->gameObject()->children())
      if (float off = offPath(tree->transform().position()); off < nearest) {
        nearest = off;
        trunk = tree->transform().position();
      }
    onPath = path->PositionAt(path->DistanceOf(trunk));
    glm::vec3 toward = glm::normalize(glm::vec3(trunk.x - onPath.x, 0, trunk.z - onPath.z));
    at = trunk - toward * 3.2f;
    at.y = ground->SampleHeight(at) + 0.8f;
    facing = glm::quatLookAtLH(toward, glm::vec3(0, 1, 0));
  }
  body->setVelocity(glm::vec3(0));
  body->setAngularVelocity(glm::vec3(0));
  player->transform().SetPositionAndRotation(at, facing);
  if (what == "stuck") h.engine->input().SetKey("Up", true);
  log.Clear();
  h.Frames(int(c.seconds * 60));
  h.engine->input().SetKey("Up", false);

  glm::vec3 now = player->transform().position();
  if (*c.says) {
    EXPECT_TRUE(log.Contains(std::string("is ") + c.says + "; back on the path")) << c.what;
    EXPECT_LT(offPath(now), 8.f) << c.what;
    EXPECT_GT(now.y, ground->SampleHeight(now) - 0.5f) << c.what;
  } else {
    EXPECT_FALSE(log.Contains("back on the path")) << c.what;
    EXPECT_LT(glm::length(now - at), 3.f) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceStrays,
                         ::testing::Values(Stray{"far", "far off the track", 3.f},
                                           Stray{"below", "below the ground", 0.5f},
                                           Stray{"stuck", "stuck", 5.5f}, Stray{"parked", "", 6.f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
