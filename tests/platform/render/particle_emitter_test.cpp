#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"

using namespace gl;

namespace {
constexpr double kDt = 1.0 / 60.0;
void Frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame(kDt, kDt);
}
}  // namespace

// Gravity and drag move a particle as the equations say: a dropped one falls v = g t, a thrown
// one loses its speed at e^(-drag t); the emission rate gives off its particles a second, scaled
// by what drives it, and a particle fades in over its first share of life.
TEST(ParticleEmitter, RateGravityDragAndFadeIn) {
  Engine e;
  auto* fall = e.CreateGameObject("Fall")->AddComponent<ParticleEmitter>();
  fall->lifetime = 10;
  fall->gravity = 9.81f;
  fall->EmitAt({0, 50, 0}, {0, 0, 0}, 1);
  auto* slow = e.CreateGameObject("Slow")->AddComponent<ParticleEmitter>();
  slow->lifetime = 10;
  slow->drag = 2;
  slow->fadeIn = 0.2f;
  slow->EmitAt({0, 0, 0}, {10, 0, 0}, 1);
  auto* smoke = e.CreateGameObject("Smoke")->AddComponent<ParticleEmitter>();
  smoke->lifetime = 10;
  smoke->maxParticles = 1000;
  smoke->emissionRate = 30;
  Frames(e, 60);
  EXPECT_NEAR(fall->particles()[0].velocity.y, -9.81f, 0.05f);
  EXPECT_NEAR(fall->particles()[0].position.y, 50 - 0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(slow->particles()[0].velocity.x, 10 * std::exp(-2.f), 0.05f);
  EXPECT_NEAR(smoke->aliveCount(), 30, 1);
  smoke->rateScale = 0.5f;
  Frames(e, 60);
  EXPECT_NEAR(smoke->aliveCount(), 45, 1);

  std::vector<Billboard> b;
  auto* fresh = e.CreateGameObject("Fresh")->AddComponent<ParticleEmitter>();
  fresh->fadeIn = 0.5f;
  fresh->lifetime = 1;
  fresh->EmitAt({0, 0, 0}, {0, 0, 0}, 1);
  Frames(e, 15);  // a quarter of its life: half faded in, a quarter faded out
  fresh->CollectBillboards(b);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].color.a, fresh->color.a * 0.5f * 0.75f, 0.02f);
}

// However many emitters ask, the live particles of the scene never pass the level's budget:
// continuous effects stop at three quarters, bursts (the nitro flame) may use the rest. The
// particles scatter by the emitters' own generator, leaving the race's seeded one untouched; a
// hidden emitter gives its particles back.
TEST(ParticleEmitter, TheBudgetHoldsAndTheRaceRandomIsUntouched) {
  for (int level : {1, 3, 5}) {
    SCOPED_TRACE(level);
    Engine e;
    e.qualityLevel = level;
    int budget = EffectsProfileFor(level).particleBudget;
    Random::InitState(7);
    uint32_t expected = Random::NextU32();
    Random::InitState(7);
    std::vector<ParticleEmitter*> all;
    for (int i = 0; i < 40; ++i) {
      auto* p = e.CreateGameObject("E")->AddComponent<ParticleEmitter>();
      p->lifetime = 100;
      p->maxParticles = 500;
      p->spread = 45;
      p->emissionRate = 1000;
      all.push_back(p);
    }
    Frames(e, 10);
    EXPECT_EQ(ParticleEmitter::liveTotal(), budget * 3 / 4);
    for (auto* p : all) p->Emit(50);
    EXPECT_EQ(ParticleEmitter::liveTotal(), budget);
    EXPECT_EQ(Random::NextU32(), expected);
    int held = all[0]->aliveCount();
    ASSERT_GT(held, 0);
    all[0]->gameObject()->SetActive(false);
    EXPECT_EQ(ParticleEmitter::liveTotal(), budget - held) << "a hidden emitter holds none";
  }
  EXPECT_EQ(ParticleEmitter::liveTotal(), 0) << "destroyed emitters give their particles back";
}
