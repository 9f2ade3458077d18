#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ContentManifest.h"
#include "career/GameManager.h"
#include "career/Level_Complete_Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/PathCircuit.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// The first career level of the real level scene, driven with the keys as a player would:
// along the course, then at the finish arch on a line of its own. However the car comes
// under the arch, the finish completes the level, and no gate has to have been driven through.
namespace {
struct Approach {
  const char* what;
  float across = 0;         // m from the arch's centre line the car aims through it
  float lastSpeed = 40;     // m/s at most over the last 60 m before the arch
  bool respawn = false;     // put back on the path 30 m before the arch
  bool straightAt = false;  // straight from the start at the arch, past every gate
};

struct Outcome {
  bool passed = false, complete = false, failed = false;
  int passedBy = 0;
  float crossedAt = 1e9f;  // m across the arch from its centre where the car came through
};

Outcome Drive(const Approach& how) {
  gl::EngineOptions o;
  o.seed = 1;
  EngineHarness h(o, true);
  gl::LogCapture log;
  gl::Engine& e = *h.engine;
  save_data::instance().CurrentLevel = 0;
  Outcome out;
  if (!e.LoadFirstScene("GamePlay")) return out;
  float d = -1;
  bool clockOff = false, respawned = false;
  for (int f = 0; f < 60 * 60 && !out.complete && !out.failed; ++f) {
    e.Frame(1.0 / 60, 1.0 / 60, [&] {
      gl::InputState& in = e.input();
      for (const char* k : {"Up", "Down", "Left", "Right"}) in.SetKey(k, false);
      gl::GameObject* car = gl::GameObject::FindWithTag("Player");
      auto* path = e.FindObjectOfType<gl::PathCircuit>();
      auto* line = e.FindObjectOfType<Level_Complete_Collider>();
      if (!car || !path || !line) return;
      gl::Transform& tr = car->transform();
      gl::Transform& arch = *line->transform().parent();
      glm::vec3 at = arch.InverseTransformPoint(tr.position());
      d = d < 0 ? 0 : path->DistanceOf(tr.position(), d);
      if (at.z > -1 && at.z < 1 && out.crossedAt > 1e8f) out.crossedAt = at.x;
      if (how.respawn && !respawned && at.z > -30 && at.z < 0) {
        respawned = true;
        RaceManager::instance->RequestRespawn(car);
      }
      glm::vec3 aim = at.z > -100 || how.straightAt
                          ? arch.TransformPoint({how.across, 0, at.z + 25})
                          : path->PositionAt(d + 10);
      glm::vec3 local = tr.InverseTransformPoint(aim);
      float angle = glm::degrees(std::atan2(local.x, local.z));
      in.SetKey("Right", angle > 3);
      in.SetKey("Left", angle < -3);
      auto* body = car->GetComponent<gl::Rigidbody>();
      float v = body ? glm::dot(body->velocity(), tr.forward()) : 0;
      float most = at.z > -60 ? how.lastSpeed : 40;
      in.SetKey("Up", v < most);
      in.SetKey("Down", v > most + 2);
    });
    GameManager* gm = GameManager::instance;
    if (!gm || !RaceManager::instance) continue;
    // The clock is not what is tried here: a slow run still ends at the arch.
    if (!clockOff && RaceManager::instance->timeLevelCheck) {
      gm->currentLevel()->LevelTime = 1000;
      clockOff = true;
    }
    out.complete = gm->CompletePanel && gm->CompletePanel->activeSelf();
    out.failed = gm->FailPanel && gm->FailPanel->activeSelf();
  }
  out.passed = log.Count("CarPassed") == 1;
  out.passedBy = log.Count("passed by");
  return out;
}
}  // namespace

TEST(CareerFinish, TheArchCompletesTheLevelHoweverItIsReached) {
  const Approach approaches[] = {
      {"through the middle"},
      {"along the left post", -10.5f},
      {"along the right post", 10.5f},
      {"at walking pace", 0, 5},
      {"after a respawn", 0, 40, true},
      {"straight across the course, past the gates", 0, 40, false, true},
  };
  for (const Approach& a : approaches) {
    SCOPED_TRACE(a.what);
    Outcome r = Drive(a);
    EXPECT_TRUE(r.passed);
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(r.failed);
    if (a.straightAt) {
      EXPECT_GT(r.passedBy, 0);
    } else {
      EXPECT_NEAR(r.crossedAt, a.across, 1.5f);  // the car came through where it meant to
    }
  }
}

// A car put back on the path from the grid stays at the start of its course. The course's path
// closes behind the start; when it closed at the start itself, a car on the grid counted as at
// the end of the path, and a respawn there put it past the finish.
TEST(CareerFinish, ARespawnOnTheGridStaysAtTheStart) {
  for (int level = 0; level < content::LevelCount(); ++level) {
    SCOPED_TRACE(level);
    gl::EngineOptions o;
    o.seed = 1;
    EngineHarness h(o, true);
    save_data::instance().CurrentLevel = level;
    ASSERT_TRUE(h.engine->LoadFirstScene("GamePlay"));
    for (int f = 0; f < 60 * 10 && !(RaceManager::instance && RaceManager::instance->raceStarted);
         ++f)
      h.Frames(1);
    gl::GameObject* car = gl::GameObject::FindWithTag("Player");
    ASSERT_TRUE(car && RaceManager::instance && RaceManager::instance->raceStarted);
    glm::vec3 start = car->transform().position();
    RaceManager::instance->RequestRespawn(car);
    h.Frames(1);
    EXPECT_LT(glm::length(car->transform().position() - start), 15.f);
  }
}
