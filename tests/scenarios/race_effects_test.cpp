#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"
#include "platform/vehicle/WheelEffects.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// A seeded six-car race on DirtCircuit: on the grid no car throws dust; once the pack is away it
// raises dust behind it, and at no frame do the live particles pass the level's budget.
TEST(RaceEffects, ThePackRaisesDustOnceItMovesAndTheBudgetHolds) {
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  EngineHarness h(o, true);
  h.engine->prefs().SetString("RaceType", "Circuit");
  h.engine->prefs().SetInt("Opponents", 5);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  h.Frames(2);
  auto cars = h.engine->FindObjectsOfType<gl::WheelEffects>();
  ASSERT_EQ(cars.size(), 6u);
  auto dust = [&] {
    int n = 0;
    for (auto* c : cars) n += c->dust->GetComponent<gl::ParticleEmitter>()->aliveCount();
    return n;
  };
  int budget = gl::EffectsProfileFor(h.engine->qualityLevel).particleBudget;
  int onGrid = 0;
  for (int i = 0; i < 60 * 10 && !RaceManager::instance->raceStarted; ++i) {
    h.Frames(1);
    onGrid = std::max(onGrid, dust());
  }
  ASSERT_TRUE(RaceManager::instance->raceStarted);
  EXPECT_EQ(onGrid, 0);
  int most = 0, peak = 0;
  for (int i = 0; i < 60 * 15; ++i) {
    h.Frames(1);
    most = std::max(most, dust());
    peak = std::max(peak, gl::ParticleEmitter::liveTotal());
  }
  EXPECT_GT(most, 60);
  EXPECT_LE(peak, budget);
}
