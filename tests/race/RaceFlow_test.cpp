#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/ui/Text.h"
#include "race/RaceLevelLink.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"
#include "support/RaceFlowScene.h"

namespace {

using flowscene::Flow;
using Texts = std::vector<std::pair<int, std::string>>;

}  // namespace

TEST(RaceFlow, CountdownTextsFramesAndTheHeldCar) {
  Flow f;
  f.h.Frames(1);
  EXPECT_EQ(f.States(), std::vector<std::string>{"Racing"});
  EXPECT_TRUE(f.playerBody()->isKinematic);
  f.Until(6.9);
  EXPECT_TRUE(f.playerBody()->isKinematic);
  EXPECT_TRUE(f.rm().iskinematic_Check);
  EXPECT_FALSE(f.rm().timeLevelCheck);
  f.Until(9);
  // 3 one second after the 3 s delay, then a second apart; "GO!" the frame after the last tick.
  EXPECT_EQ(f.Countdown(), (Texts{{240, "3"}, {300, "2"}, {360, "1"}, {421, "GO!"}, {481, ""}}));
  EXPECT_FALSE(f.playerBody()->isKinematic);
  EXPECT_FALSE(f.rm().iskinematic_Check);
  EXPECT_TRUE(f.rm().timeLevelCheck);
  EXPECT_TRUE(f.rm().raceStarted);
}

TEST(RaceFlow, CountdownFromZeroShowsNoNumber) {
  Flow f(gl::Json{{"countdownFrom", 0}, {"countdownDelay", 1}});
  f.Until(4);
  EXPECT_EQ(f.Countdown(), (Texts{{121, "GO!"}, {181, ""}}));
}

// The car comes into play Racing (so the drive to the line can be paused), released, with the
// computer at the wheel; the timed run waits for the start line.
TEST(RaceFlow, TimeTrialHasNoCountdownAndStartsAtTheLine) {
  Flow f(gl::Json{{"_raceType", "TimeTrial"}});
  f.Until(9);
  EXPECT_TRUE(f.Countdown().empty());
  EXPECT_EQ(f.States(), std::vector<std::string>{"Racing"});
  EXPECT_FALSE(f.rm().raceStarted);
  EXPECT_EQ(f.rm().totalRacers, 1);
  gl::GameObject* car = gl::GameObject::FindWithTag("Player");
  EXPECT_FALSE(f.playerBody()->isKinematic);
  EXPECT_TRUE(car->GetComponent<gl::AiDriver>()->enabled());
  f.rm().PauseRace();
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Paused);
  f.rm().PauseRace();
  // Put over the line by hand: the car of the fixture has no engine.
  car->transform().setPosition({0, 0, 32});
  f.h.Frames(2);
  EXPECT_TRUE(f.rm().raceStarted);
  EXPECT_FALSE(f.rm().iskinematic_Check);
  EXPECT_FALSE(car->GetComponent<gl::AiDriver>()->enabled());  // the player takes over
}

TEST(RaceFlow, PauseFreezesTheCountdownAndResumesWhereItStopped) {
  Flow f;
  f.Until(4.5);  // "3" is showing
  f.rm().PauseRace();
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Paused);
  EXPECT_EQ(gl::Time::timeScale(), 0.f);
  f.Until(9.5);
  EXPECT_EQ(f.Countdown(), (Texts{{240, "3"}}));
  f.rm().PauseRace();
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Racing);
  EXPECT_EQ(gl::Time::timeScale(), 1.f);
  f.Until(10.5);
  ASSERT_EQ(f.Countdown().size(), 2u);
  EXPECT_EQ(f.Countdown()[1].second, "2");
  EXPECT_NEAR(f.Countdown()[1].first, 600, 1);  // half a second after the resume
  EXPECT_EQ(f.States(), (std::vector<std::string>{"Racing", "Paused", "Racing"}));
}

// Pausing mutes the game; resuming gives the sound back, also in a race scene without a
// RaceAudio to re-apply the stored volume.
TEST(RaceFlow, ResumingWithoutRaceAudioGivesTheSoundBack) {
  Flow f;
  gl::AudioListener::setVolume(0.7f);
  f.Until(8);
  f.rm().PauseRace();
  EXPECT_EQ(gl::AudioListener::volume(), 0.f);
  f.rm().PauseRace();
  EXPECT_FLOAT_EQ(gl::AudioListener::volume(), 0.7f);
  gl::AudioListener::setVolume(1);
}

TEST(RaceFlow, PauseIgnoredOnTheGridAndAfterTheFinish) {
  Flow grid(gl::Json{{"showStartingGrid", true}});
  grid.Until(1);
  grid.rm().PauseRace();
  EXPECT_EQ(grid.rm()._raceState, gl::RaceState::StartingGrid);
  EXPECT_TRUE(grid.States().empty());
  EXPECT_TRUE(grid.Countdown().empty());  // waits for the start control

  Flow done;
  done.Until(8);
  done.rm().PauseRace();
  done.rm().PauseRace();  // knocked out or paused, resuming returns to Racing
  EXPECT_EQ(done.rm()._raceState, gl::RaceState::Racing);
  done.rm().EndRace(1);
  done.rm().PauseRace();
  EXPECT_EQ(gl::Time::timeScale(), 1.f);
  EXPECT_NE(done.rm()._raceState, gl::RaceState::Paused);
}

TEST(RaceFlow, EndRaceShowsCompletedThenCompleteAfterThreeSeconds) {
  Flow f;
  f.Until(8);
  f.rm().EndRace(2);
  EXPECT_TRUE(f.rm().raceCompleted);
  auto* finished = gl::GameObject::Find("Canvas/Finished")->GetComponent<gl::Text>();
  EXPECT_EQ(finished->text(), "RACE COMPLETED");
  EXPECT_FALSE(gl::GameObject::Find("Canvas/RacePanel/Laps"));  // hidden
  f.Until(10.9);
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Racing);
  f.Until(11.1);
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Complete);
}

TEST(RaceFlow, LevelLinkGetsThePanelAtTheLastTickAndTheTimerASecondLater) {
  struct Level : RaceLevelLink {
    std::vector<std::pair<std::string, int>> calls;
    void ShowRacePanel() override {
      calls.push_back({"panel", static_cast<int>(gl::Time::frameCount())});
    }
    void ShowLevelTimer() override {
      calls.push_back({"timer", static_cast<int>(gl::Time::frameCount())});
    }
  } level;
  Flow f;
  RaceLevelLink::instance = &level;
  f.Until(9);
  ASSERT_EQ(level.calls.size(), 2u);
  EXPECT_EQ(level.calls[0], (std::pair<std::string, int>{"panel", 420}));
  EXPECT_NEAR(level.calls[1].second, 480, 1);
}

TEST(RaceFlow, FormatTime) {
  RaceManager rm;
  struct {
    float t;
    const char* want;
  } cases[] = {{0, "00:00:00"},
               {83.456f, "01:23:45"},
               {59.999f, "00:59:99"},
               {3600, "60:00:00"},
               {61.5f, "01:01:50"}};
  for (auto c : cases) EXPECT_EQ(rm.FormatTime(c.t), c.want) << c.t;
}
