#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/ReplayRecorder.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

namespace {
float AngleDeg(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2 * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

struct Pose {
  float t;
  glm::vec3 p;
  glm::quat q;
};
}  // namespace

// Three cars on DirtCircuit under the autopilot for 20 s of racing: played back at any moment
// of the recording, each car stands where it stood in the live race within 2 cm and 1 degree.
// Opening the replay takes the race to Replay with the inputs off; leaving it returns to
// Complete with every car back where the race left it.
TEST(Replay, PlaybackMatchesTheLiveRaceAndLeavesTheCarsWhereTheyWere) {
  gl::EngineOptions o;
  o.seed = 4;
  o.autopilot = true;
  EngineHarness h(o);
  h.engine->prefs().SetString("RaceType", "Circuit");
  h.engine->prefs().SetInt("Opponents", 2);
  h.engine->prefs().SetInt("Laps", 3);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  auto* replay = RaceManager::instance->gameObject()->GetComponent<gl::ReplayRecorder>();
  ASSERT_NE(replay, nullptr);
  for (int i = 0; i < 900 && !RaceManager::instance->raceStarted; ++i) h.Frames(1);
  ASSERT_TRUE(RaceManager::instance->raceStarted);
  std::vector<gl::GameObject*> cars = replay->RecordedRacers();
  ASSERT_EQ(cars.size(), 3u);

  std::vector<std::vector<Pose>> live(cars.size());
  for (int f = 0; f < 20 * 60; ++f) {
    h.Frames(1);
    for (size_t i = 0; i < cars.size(); ++i)
      live[i].push_back({replay->recordedTime(), cars[i]->transform().position(),
                         cars[i]->transform().rotation()});
  }
  replay->StopRecording();
  EXPECT_NEAR(replay->duration(), 20, 0.1f);
  EXPECT_EQ(replay->TotalFrames(), 20 * 120);  // every physics step
  float worstCm = 0, worstDeg = 0, travelled = 0;
  for (size_t i = 0; i < cars.size(); ++i)
    for (const Pose& s : live[i]) {
      if (s.t > replay->duration()) continue;
      glm::vec3 p;
      glm::quat q;
      ASSERT_TRUE(replay->PoseAt(int(i), s.t, p, q));
      worstCm = std::max(worstCm, glm::distance(p, s.p) * 100);
      worstDeg = std::max(worstDeg, AngleDeg(q, s.q));
      travelled = std::max(travelled, glm::distance(s.p, live[i].front().p));
    }
  EXPECT_GT(travelled, 100.f);  // the cars really raced
  EXPECT_LE(worstCm, 2.f);
  EXPECT_LE(worstDeg, 1.f);

  // Opening and leaving the replay.
  RaceManager::instance->EndRace(1);
  std::vector<glm::vec3> before;
  std::vector<int> laps;
  for (auto* c : cars) {
    before.push_back(c->transform().position());
    laps.push_back(c->GetComponent<gl::RacerStats>()->laps);
  }
  replay->OpenReplay();
  EXPECT_EQ(RaceManager::instance->_raceState, gl::RaceState::Replay);
  EXPECT_TRUE(h.engine->FindPath("Cameras/CinematicCamera")->activeSelf());
  for (auto* c : cars) {
    EXPECT_TRUE(c->GetComponent<gl::RacerStats>()->finished);
    EXPECT_FALSE(c->GetComponent<gl::VehicleController>()->canControl);
    auto* ai = c->GetComponent<gl::AiDriver>();
    EXPECT_TRUE(!ai || !ai->enabled());
  }
  // The speed control says the speed playing now.
  auto* speed = h.engine->FindPath("Canvas/ReplayPanel/Speed/Label")->GetComponent<gl::Text>();
  EXPECT_EQ(speed->text(), "SPEED 1\u00d7");
  replay->SetSpeed(2);
  EXPECT_EQ(speed->text(), "SPEED 2\u00d7");
  h.Frames(60);
  EXPECT_NEAR(replay->replayTime, 2.0f, 0.05f);
  replay->Seek(12.5f);
  h.Frames(1);
  glm::vec3 p;
  glm::quat q;
  replay->PoseAt(0, replay->replayTime, p, q);
  EXPECT_LT(glm::distance(cars[0]->transform().position(), p), 0.01f);
  replay->CycleSpeed();
  EXPECT_EQ(speed->text(), "SPEED \u00bd\u00d7");
  replay->SeekNormalized(1);
  h.Frames(1);
  EXPECT_EQ(replay->replayState, gl::ReplayRecorder::ReplayState::Paused);  // held at the end
  replay->ExitReplay();
  EXPECT_EQ(RaceManager::instance->_raceState, gl::RaceState::Complete);
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_LT(glm::distance(cars[i]->transform().position(), before[i]), 0.01f);
    EXPECT_EQ(cars[i]->GetComponent<gl::RacerStats>()->laps, laps[i]);
  }
}
