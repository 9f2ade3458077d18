/*
 * Runs the game's own test track through the engine in fixed steps of 1/60 s, so simulated time is
 * counted in frames (60 to the second) whatever the machine's speed. The computer driver and
 * player input tests start from StartCircuit, which hands back an engine with the grid already
 * spawned, and then find their racers in the scene. Where requests matter, a CountingRace made
 * after the engine collects the pauses and respawns asked for, and goes away before the engine
 * does. The arcade drive test makes its own engine for each vehicle and feeds the drive inputs
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/BikeDrive.h"
#include "platform/racekit/CarDrive.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/racekit/RacerStats.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/serialize/SceneIO.h"
#include "support/CountingRace.h"

using namespace gl;

namespace {

// The load is checked with EXPECT because ASSERT returns nothing and cannot be used in a function
// with a result. A failed load is therefore reported, but the caller still gets an engine.
std::unique_ptr<Engine> StartCircuit(uint64_t seed, bool autopilot = true) {
  RegisterAllTypes();
  EngineOptions o;
  o.seed = seed;
  o.autopilot = autopilot;
  auto e = std::make_unique<Engine>(o);
  EXPECT_TRUE(e->LoadFirstScene("DirtTestTrack"));
  e->Frame(1.0 / 60, 1.0 / 60);  // the grid spawns at scene start
  return e;
}

// Folds the raw bytes of each racer's position and rotation into one number, in the order the
// scene search returns them. The comparison is exact: a difference in a float's last bit, or the
// same racers in another order, changes the input to the hash.
uint64_t StateHash(Engine& e) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (RacerStats* r : e.FindObjectsOfType<RacerStats>()) {
    glm::vec3 p = r->transform().position();
    glm::quat q = r->transform().rotation();
    mix(&p, sizeof p);
    mix(&q, sizeof q);
  }
  return h;
}

}  // namespace

// Six computer drivers, two of each level, three laps of the test track: nobody needs a
// respawn and the hard drivers lap faster.
TEST(AiDriver, EveryDifficultyLapsTheTrackAndHardBeatsEasy) {
  auto e = StartCircuit(3);
  CountingRace race;
  auto racers = e->FindObjectsOfType<RacerStats>();
  ASSERT_EQ(racers.size(), 6u);
  const AiDriver::AiDifficulty levels[] = {
      AiDriver::AiDifficulty::Hard, AiDriver::AiDifficulty::Meduim, AiDriver::AiDifficulty::Easy};
  for (size_t i = 0; i < racers.size(); ++i) {
    auto* ai = racers[i]->gameObject()->GetComponent<AiDriver>();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->enabled());  // the player's too, on autopilot
    // With six racers, indices 0 and 3 are hard, 1 and 4 medium, 2 and 5 easy; the lap times below
    // are grouped by the same remainder.
    ai->difficulty = levels[i % 3];
  }
  std::vector<std::vector<double>> crossings(racers.size());
  std::vector<int> lastLaps(racers.size());
  // Laps are compared with their value at the start, so only changes made during the run count as
  // crossings.
  for (size_t i = 0; i < racers.size(); ++i) lastLaps[i] = racers[i]->laps;
  // At most 12000 frames, 200 simulated seconds; the loop ends early once every racer has three
  // laps.
  for (int f = 0; f < 60 * 200; ++f) {
    e->Frame(1.0 / 60, 1.0 / 60);
    bool done = true;
    for (size_t i = 0; i < racers.size(); ++i) {
      if (racers[i]->laps != lastLaps[i]) {
        EXPECT_EQ(racers[i]->laps, lastLaps[i] + 1) << "racer " << i << " went backwards";
        crossings[i].push_back(e->time().time);
        lastLaps[i] = racers[i]->laps;
      }
      done = done && racers[i]->laps >= 3;
      EXPECT_FALSE(racers[i]->transform().up().y < 0.3f) << "racer " << i << " overturned";
    }
    if (done) break;
  }
  EXPECT_TRUE(race.respawnsAsked.empty());
  std::vector<double> laps[3];
  for (size_t i = 0; i < racers.size(); ++i) {
    ASSERT_GE(racers[i]->laps, 3) << "racer " << i;
    // Starts at 1 because a lap time needs two crossings: the run from the grid to the first one
    // is not a full lap. Crossings at 20, 60 and 99 s give laps of 40 and 39 s.
    for (size_t k = 1; k < crossings[i].size(); ++k)
      laps[i % 3].push_back(crossings[i][k] - crossings[i][k - 1]);
  }
  // Takes a copy, since sorting would reorder the caller's list. The list must not be empty; of
  // four times it picks the third smallest.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // Hard must be more than a tenth quicker than easy: against an easy median of 50 s it has to be
  // under 45 s.
  EXPECT_LT(median(laps[0]), median(laps[2]) * 0.9);
  EXPECT_LT(median(laps[0]), median(laps[1]));
}

TEST(AiDriver, SameSeedGivesTheSameRace) {
  uint64_t hashes[2];
  for (int run = 0; run < 2; ++run) {
    // The engine lives only for this pass of the loop, so the second run starts from a fresh one
    // with the same seed.
    auto e = StartCircuit(11);
    for (int f = 0; f < 60 * 60; ++f) e->Frame(1.0 / 60, 1.0 / 60);
    hashes[run] = StateHash(*e);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(AiDriver, AsksForARespawnWhenStuck) {
  auto e = StartCircuit(5);
  CountingRace race;
  const std::vector<std::string>& asked = race.respawnsAsked;
  auto racers = e->FindObjectsOfType<RacerStats>();
  // Pinned in place: it tries and tries, backs out, and after 3 s asks.
  auto* rb = racers[0]->gameObject()->GetComponent<Rigidbody>();
  // Four simulated seconds, one more than the driver's wait. The hold is applied again before
  // every frame so that nothing in the previous one can set the car free.
  for (int f = 0; f < 60 * 4; ++f) {
    rb->setVelocity({0, 0, 0});
    racers[0]->transform().setPosition(racers[0]->transform().position());
    rb->isKinematic = true;
    e->Frame(1.0 / 60, 1.0 / 60);
  }
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0], racers[0]->gameObject()->name);
}

TEST(PlayerInput, KeysDriveTheCarAndRequestsGoToTheRace) {
  auto e = StartCircuit(1, false);
  CountingRace race;
  GameObject* player = GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->GetComponent<PlayerInput>()->enabled());
  EXPECT_FALSE(player->GetComponent<AiDriver>()->enabled());
  auto* drive = player->GetComponent<DriveControl>();
  // Runs one frame with just the given keys down. Keys are released first, so a key used in a
  // later call must also be in the release list or it stays down.
  auto frame = [&](std::vector<std::string> keys) {
    e->Frame(1.0 / 60, 1.0 / 60, [&] {
      for (const char* k : {"Up", "W", "Left", "P", "Escape", "R", "N"})
        e->input().SetKey(k, false);
      for (auto& k : keys) e->input().SetKey(k, true);
    });
  };
  for (int f = 0; f < 120; ++f) frame({});
  EXPECT_LT(std::abs(drive->speed()), 0.5f);  // the player's car waits for its driver
  for (int f = 0; f < 180; ++f) frame({"W"});
  EXPECT_GT(drive->speed(), 8.f);
  for (const char* k : {"P", "Escape", "R"}) {
    frame({k});
    // The empty frame lets the key go, so each request comes from one separate press. P and Escape
    // both ask for a pause, which makes two, and R asks for one respawn.
    frame({});
  }
  EXPECT_EQ(race.pausesAsked, 2);
  EXPECT_EQ(race.respawnsAsked, std::vector<std::string>{player->name});
}

TEST(ArcadeDrive, CarAndBikeDriveAndFireTheirNitroEmitters) {
  for (const char* name : {"Buggy", "Trailbike"}) {
    RegisterAllTypes();
    Engine e;
    ASSERT_TRUE(e.LoadFirstScene("DirtTestTrack"));
    auto tmpl = TemplateRef{std::string("resources/vehicles/") + name}.Load();
    ASSERT_TRUE(tmpl);
    GameObject* car = e.InstantiateTemplate(*tmpl, name, {100, 1.2f, -40}, glm::quat(1, 0, 0, 0));
    car->GetComponent<PlayerInput>()->setEnabled(false);
    auto* drive = car->GetComponent<ArcadeDrive>();
    ASSERT_NE(drive, nullptr);
    if (std::strcmp(name, "Buggy") == 0) {
      EXPECT_EQ(CarDrive::instance, drive);
    }
    for (int f = 0; f < 60 * 3; ++f) {
      drive->SetInputs(0, 1, 0, false);
      e.Frame(1.0 / 60, 1.0 / 60);
    }
    EXPECT_TRUE(drive->grounded()) << name;
    EXPECT_GT(drive->speed(), 10.f) << name;
    EXPECT_GT(car->transform().up().y, 0.9f) << name;
    // The nitro group's flames; the car's dust and exhaust are other emitters.
    ASSERT_TRUE(drive->nitroGroup);
    auto emitters = drive->nitroGroup->GetComponentsInChildren<ParticleEmitter>();
    ASSERT_FALSE(emitters.empty());
    drive->FireNitro();
    // No frame runs between firing and this check, so the particle has to be emitted within the
    // call itself.
    for (auto* em : emitters) EXPECT_EQ(em->aliveCount(), 1) << name;
    float before = drive->speed();
    for (int f = 0; f < 30; ++f) {
      drive->SetInputs(0, 1, 0, false);
      e.Frame(1.0 / 60, 1.0 / 60);
    }
    EXPECT_GT(drive->speed(), before) << name;
    // With the 30 frames above, this gives the flames 1.5 s to die out.
    for (int f = 0; f < 60; ++f) e.Frame(1.0 / 60, 1.0 / 60);
    for (auto* em : emitters) EXPECT_EQ(em->aliveCount(), 0) << name;  // burnt out
    // Input switch off: the keys no longer count.
    drive->canControl = false;
    float v = drive->speed();
    for (int f = 0; f < 60; ++f) {
      drive->SetInputs(1, 1, 0, false);
      e.Frame(1.0 / 60, 1.0 / 60);
    }
    EXPECT_LT(drive->speed(), v) << name;
  }
  // Each engine is destroyed at the end of its pass, and the buggy's drive must have cleared the
  // shared pointer by then rather than leave it dangling.
  EXPECT_EQ(CarDrive::instance, nullptr);
}
