// The racing kit in a small race: the racer's laps, clocks, checkpoints and best laps, the
// standings, the HUD's controls and texts, the drift scorer and the on-screen controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/CarDrive.h"
#include "platform/racekit/DriftScorer.h"
#include "platform/racekit/MobileControls.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceAudio.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/StandingsBoard.h"
#include "support/RaceFlowScene.h"

using flowscene::Flow;

namespace {

// Holds the player's car on the path at a distance, as if it drove there.
struct Driver {
  explicit Driver(Flow& f) : f(f), path(*f.h.engine->FindObjectOfType<gl::PathCircuit>()) {}
  void At(float d) {
    f.playerBody()->SetKinematic(true);
    f.player()->transform().setPosition(path.PositionAt(d));
  }
  // Moves from `from` to `to` metres (backwards when to < from), `step` metres a frame.
  void Drive(float from, float to, float step = 4) {
    float dir = to > from ? 1.f : -1.f;
    for (float d = from; dir * (to - d) > 0; d += dir * step) {
      At(d);
      f.h.Frames(1);
    }
    At(to);
    f.h.Frames(1);
  }
  float len() { return path.totalLength(); }
  Flow& f;
  gl::PathCircuit& path;
};

int PrefsWrites(const std::string& key) {
  int n = 0;
  for (auto& e : gl::Transcript::Captured()) n += e["ev"] == "prefs" && e["key"] == key;
  return n;
}

}  // namespace

// Laps count on crossing the line forward after most of the lap; backing over the line and
// crossing it again gains nothing. Each lap end checks the track's best: a faster lap is a new
// best with its message, an equal one is not.
TEST(RacerStats, LapsAndBestLapKeys) {
  Flow f(gl::Json{{"totalLaps", 5}});
  f.Until(7.2);  // the start signal has been given
  ASSERT_TRUE(f.rm().raceStarted);
  Driver car(f);
  float L = car.len();
  gl::RacerStats& me = f.playerStats();
  car.Drive(0.85f * L, L + 5);  // over the line from the grid: lap one begins
  EXPECT_EQ(me.laps, 0);
  car.Drive(5, L + 5);
  EXPECT_EQ(me.laps, 1);
  EXPECT_EQ(gl::Prefs::GetString("BestTimeFlow"), f.rm().FormatTime(me.lastLapTime));
  EXPECT_FLOAT_EQ(gl::Prefs::GetFloat("BestTimeFloatFlow"), me.lastLapTime);
  // The message carries the lap's time, the same the track's best read-out now shows.
  EXPECT_EQ(f.Label("Canvas/Message"), "New best time! " + f.rm().FormatTime(me.lastLapTime));
  EXPECT_EQ(f.Label("Canvas/RacePanel/Best"), "Best " + f.rm().FormatTime(me.lastLapTime));

  // The same lap again, frame for frame: an equal time is not a new best.
  auto bestMessages = [&] {
    int n = 0;
    for (auto& [frame, text] : f.Texts("Canvas/Message")) n += text.rfind("New best time!", 0) == 0;
    return n;
  };
  float best = me.lastLapTime;
  car.Drive(5, L + 5);
  EXPECT_EQ(me.laps, 2);
  EXPECT_FLOAT_EQ(me.lastLapTime, best);
  EXPECT_EQ(PrefsWrites("BestTimeFloatFlow"), 1);
  EXPECT_EQ(bestMessages(), 1);

  // Back over the line and forward again: no lap.
  car.Drive(5, -20);
  car.Drive(-20, 5);
  EXPECT_EQ(me.laps, 2);

  // A faster lap is.
  car.Drive(5, L + 5, 8);
  EXPECT_EQ(me.laps, 3);
  EXPECT_LT(me.lastLapTime, best);
  EXPECT_EQ(PrefsWrites("BestTimeFloatFlow"), 2);
  EXPECT_FLOAT_EQ(me.bestLapTime, me.lastLapTime);
  // Shown for two seconds from the newest best, in white: the first message's end does not
  // cut it short.
  auto* message = f.h.engine->activeScene().FindByPath("Canvas/Message")->GetComponent<gl::Text>();
  EXPECT_EQ(message->color, gl::Color::White());
  f.Until(gl::Time::unscaledTimeAsDouble() + 1.9);
  EXPECT_EQ(message->text(), "New best time! " + f.rm().FormatTime(me.lastLapTime));
  f.Until(gl::Time::unscaledTimeAsDouble() + 0.2);
  EXPECT_EQ(message->text(), "");
}

// A stored best that is not a float is no best at all: the first lap replaces it.
TEST(RacerStats, ABestLapOfAnotherKindCountsAsNone) {
  Flow f(gl::Json{{"totalLaps", 5}});
  gl::Prefs::SetString("BestTimeFloatFlow", "fast");
  f.Until(7.2);
  Driver car(f);
  float L = car.len();
  car.Drive(0.85f * L, L + 5);
  car.Drive(5, L + 5);
  ASSERT_EQ(f.playerStats().laps, 1);
  EXPECT_EQ(gl::Prefs::ReadFloat("BestTimeFloatFlow"), f.playerStats().lastLapTime);
  EXPECT_EQ(f.Label("Canvas/Message"),
            "New best time! " + f.rm().FormatTime(f.playerStats().lastLapTime));
}

// The racer's clock by race type: up from the start; down from the initial checkpoint time,
// with each checkpoint adding its time once a lap; down from the drift time limit in a timed
// drift, which finishes the race when it runs out.
TEST(RacerStats, ClocksCheckpointsAndTheTimedDriftFinish) {
  auto collider = [](Flow& f, const std::string& name) -> gl::Collider& {
    return *f.h.engine->activeScene()
                .FindByPath("Checkpoints/" + name)
                ->GetComponent<gl::Collider>();
  };
  {
    Flow f;
    f.Until(9);  // two seconds after the start signal
    EXPECT_NEAR(f.playerStats().raceTimer, 2.0, 0.02);
  }
  {
    Flow f(gl::Json{{"_raceType", "Checkpoints"}, {"initialCheckpointTime", 5}});
    f.Until(8);
    gl::RacerStats& me = f.playerStats();
    EXPECT_NEAR(me.raceTimer, 4.0, 0.02);
    me.OnTriggerEnter(collider(f, "Checkpoint1"));
    me.OnTriggerEnter(collider(f, "Checkpoint1"));  // once a lap
    me.OnTriggerEnter(collider(f, "Trap1"));        // a speed trap adds nothing here
    EXPECT_NEAR(me.raceTimer, 11.0, 0.02);
    EXPECT_EQ(f.Label("Canvas/Message"), "+7 s");
    f.Until(20);
    EXPECT_EQ(me.raceTimer, 0.f);  // stops at zero; running out is a knockout, not a finish
    EXPECT_FALSE(me.finished);
    EXPECT_FALSE(f.rm().raceCompleted);
  }
  {
    Flow f(gl::Json{{"_raceType", "Drift"}, {"timeLimit", true}, {"driftTimeLimit", 3}});
    f.Until(9.9);
    EXPECT_EQ(f.rm().timerType, gl::TimerType::CountDown);
    EXPECT_FALSE(f.rm().raceCompleted);
    f.Until(10.1);
    EXPECT_TRUE(f.playerStats().finished);
    EXPECT_TRUE(f.rm().raceCompleted);
    EXPECT_EQ(f.Label("Canvas/Finished"), "RACE COMPLETED");
    EXPECT_EQ(f.playerStats().rank, 4);  // no medal without points
  }
}

// In a speed-trap race each trap adds the racer's speed once a lap.
TEST(RacerStats, SpeedTrapsTakeTheSpeed) {
  Flow f(gl::Json{{"_raceType", "SpeedTrap"}});
  f.Until(8);
  gl::RacerStats& me = f.playerStats();
  auto& trap =
      *f.h.engine->activeScene().FindByPath("Checkpoints/Trap1")->GetComponent<gl::Collider>();
  auto& checkpoint = *f.h.engine->activeScene()
                          .FindByPath("Checkpoints/Checkpoint1")
                          ->GetComponent<gl::Collider>();
  f.playerBody()->setVelocity({0, 0, 25});
  me.OnTriggerEnter(trap);
  me.OnTriggerEnter(trap);
  me.OnTriggerEnter(checkpoint);
  EXPECT_NEAR(me.speedTrapTotal, 90.f, 0.01f);
  EXPECT_EQ(f.Label("Canvas/Message"), "90 km/h");
}

// After the line a racer drives on under the computer, or has its input switched off.
TEST(RacerStats, FinishHandsTheCarToTheComputerOrStopsIt) {
  for (bool carryOn : {true, false}) {
    Flow f(gl::Json{{"continueAfterFinish", carryOn}});
    f.Until(8);
    auto* drive = f.player()->AddComponent<gl::CarDrive>();
    f.playerStats().FinishRace();
    f.playerStats().FinishRace();  // a second finish changes nothing
    auto* ai = f.player()->GetComponent<gl::AiDriver>();
    EXPECT_EQ(ai && ai->enabled(), carryOn);
    EXPECT_EQ(drive->inputEnabled(), carryOn);
    EXPECT_EQ(f.playerStats().finishOrder, 1);
    EXPECT_TRUE(f.rm().raceCompleted);
  }
}

// Best first, knocked-out racers left out: finishers in finishing order, then laps, then
// distance; drift and speed-trap races by their scores.
TEST(StandingsBoard, RanksByRaceType) {
  Flow f(gl::Json{{"showStartingGrid", true}});
  f.h.Frames(1);
  auto* board = f.h.engine->FindObjectOfType<gl::StandingsBoard>();
  gl::RacerStats& me = f.playerStats();
  gl::RacerStats* other = nullptr;
  for (auto* r : f.h.engine->FindObjectsOfType<gl::RacerStats>())
    if (r != &me) other = r;
  ASSERT_NE(other, nullptr);
  struct Racer {
    bool finished;
    int finishOrder, laps;
    float distance, points, speeds;
  };
  struct {
    gl::RaceType type;
    Racer me, other;
    bool meFirst;
  } cases[] = {
      {gl::RaceType::Circuit, {false, 0, 2, 10, 0, 0}, {false, 0, 1, 150, 0, 0}, true},
      {gl::RaceType::Circuit, {false, 0, 1, 10, 0, 0}, {false, 0, 1, 150, 0, 0}, false},
      {gl::RaceType::Circuit, {false, 0, 3, 10, 0, 0}, {true, 1, 2, 150, 0, 0}, false},
      {gl::RaceType::Circuit, {true, 2, 3, 10, 0, 0}, {true, 1, 3, 150, 0, 0}, false},
      {gl::RaceType::SpeedTrap, {false, 0, 1, 10, 0, 300}, {true, 1, 2, 150, 0, 200}, true},
      {gl::RaceType::Drift, {false, 0, 0, 10, 900, 0}, {false, 0, 1, 150, 800, 0}, true},
  };
  auto set = [](gl::RacerStats& s, const Racer& r) {
    s.finished = r.finished;
    s.finishOrder = r.finishOrder;
    s.laps = r.laps;
    s.distance = r.distance;
    s.driftPoints = r.points;
    s.speedTrapTotal = r.speeds;
  };
  for (auto& c : cases) {
    f.rm()._raceType = c.type;
    set(me, c.me);
    set(*other, c.other);
    auto order = board->Ranked();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0] == &me, c.meFirst) << static_cast<int>(c.type) << " " << c.me.laps;
  }
  other->knockedOut = true;
  board->RefreshRacerCount();
  EXPECT_EQ(board->racersRacing, 1);
  EXPECT_EQ(board->Ranked(), std::vector<gl::RacerStats*>{&me});

  // A drift finish is placed by the medal thresholds (10000, 5000, 1000 by default).
  f.rm()._raceType = gl::RaceType::Drift;
  for (auto [points, rank] :
       {std::pair{12000.f, 1}, {10000.f, 1}, {5000.f, 2}, {4999.f, 3}, {1000.f, 3}, {999.f, 4}}) {
    me.driftPoints = points;
    EXPECT_EQ(board->FinishingRank(me), rank) << points;
  }
  EXPECT_EQ(gl::StandingsBoard::MedalRank(5000), 2);
  EXPECT_EQ(gl::StandingsBoard::MedalRank(10), 4);
}

// The start control stores "AIiskinematic" and starts the countdown after the HUD's delay,
// once; the starting grid panel shows until then.
TEST(RaceHud, StartControlStartsTheCountdownOnce) {
  Flow f(gl::Json{{"showStartingGrid", true}}, gl::Json{{"startCountdownDelay", 0.5}});
  f.Until(1);
  auto* hud = f.h.engine->FindObjectOfType<gl::RaceHud>();
  EXPECT_TRUE(f.h.engine->activeScene().FindByPath("Canvas/Grid")->activeSelf());
  EXPECT_FALSE(gl::Prefs::HasKey("AIiskinematic"));
  hud->StartCountdown();
  hud->StartCountdown();
  EXPECT_EQ(gl::Prefs::GetInt("AIiskinematic"), 1);
  EXPECT_EQ(f.rm()._raceState, gl::RaceState::Racing);
  EXPECT_FALSE(f.h.engine->activeScene().FindByPath("Canvas/Grid")->activeSelf());
  f.Until(6);
  // Pressed at frame 60: the delay, then a second to "3".
  auto texts = f.Countdown();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0].second, "3");
  EXPECT_NEAR(texts[0].first, 150, 1);
  EXPECT_EQ(texts[3].second, "GO!");
  EXPECT_EQ(f.States(), std::vector<std::string>{"Racing"});
}

TEST(RaceHud, FailRewardBestAndFadeTexts) {
  Flow f(gl::Json{{"showStartingGrid", true}});
  f.h.Frames(1);
  auto* hud = f.h.engine->FindObjectOfType<gl::RaceHud>();
  EXPECT_EQ(f.Label("Canvas/RacePanel/Best"), "Best --:--:--");
  gl::Prefs::SetString("BestTimeFlow", "01:02:03");
  hud->RefreshBestTime();
  EXPECT_EQ(f.Label("Canvas/RacePanel/Best"), "Best 01:02:03");

  hud->ShowFailPanel("TIMED OUT", "You ran out of time.");
  EXPECT_TRUE(f.h.engine->activeScene().FindByPath("Canvas/KnockedOut")->activeSelf());
  EXPECT_EQ(f.Label("Canvas/KnockedOut/Title"), "TIMED OUT");
  EXPECT_EQ(f.Label("Canvas/KnockedOut/Reason"), "You ran out of time.");

  hud->ShowRewardCurrency(1500);
  hud->ShowRewardVehicle("Sprinter");
  hud->ShowRewardTrack("BonusTrack");
  EXPECT_EQ(f.Label("Canvas/Complete/Currency"), "You won : 1,500 Cr");
  EXPECT_EQ(f.Label("Canvas/Complete/Vehicle"), "You Unlocked : Sprinter");
  EXPECT_EQ(f.Label("Canvas/Complete/Track"), "You Unlocked : BonusTrack");
  for (auto [v, s] : {std::pair{0, "0"},
                      {999, "999"},
                      {1000, "1,000"},
                      {1234567, "1,234,567"},
                      {-25000, "-25,000"}})
    EXPECT_EQ(gl::RaceHud::FormatThousands(v), s);

  // The fade runs in real time, so also while paused, and takes the clear cover away.
  gl::Time::setTimeScale(0);
  hud->StartScreenFadeOut(2);
  auto* fade = f.h.engine->activeScene().FindByPath("Canvas/Fade");
  EXPECT_TRUE(fade->activeSelf());
  f.h.Frames(15);
  EXPECT_NEAR(fade->GetComponent<gl::Image>()->color.a, 0.5f, 0.02f);
  f.h.Frames(16);
  EXPECT_FALSE(fade->activeSelf());
  gl::Time::setTimeScale(1);
}

// A drifting car earns points by slip and speed; straightening up banks them, a crash in the
// middle of a slide loses the slide.
TEST(DriftScorer, ScoresBanksAndLosesOnACrash) {
  Flow f(gl::Json{{"_raceType", "Drift"}});
  f.Until(7.2);
  auto* scorer = f.player()->GetComponent<gl::DriftScorer>();
  ASSERT_NE(scorer, nullptr);
  gl::RacerStats& me = f.playerStats();
  glm::vec3 fwd = f.player()->transform().forward();
  glm::vec3 side = f.player()->transform().right();
  auto drive = [&](glm::vec3 v, int frames) {
    for (int i = 0; i < frames; ++i) {
      f.playerBody()->setVelocity(v);
      f.h.Frames(1);
    }
  };
  drive((fwd + side) * (15 / std::sqrt(2.f)), 60);  // 45 degrees at 15 m/s for a second
  EXPECT_TRUE(scorer->drifting());
  const float second = scorer->pointsPerSecond * 15 * 0.785f;  // points of a second's slide
  EXPECT_NEAR(scorer->currentPoints(), second, second * 0.05f);
  EXPECT_EQ(me.driftPoints, 0.f);
  drive(fwd * 15.f, 60);
  EXPECT_FALSE(scorer->drifting());
  float banked = me.driftPoints;
  EXPECT_NEAR(banked, second, second * 0.05f);
  drive((fwd + side) * (15 / std::sqrt(2.f)), 30);
  EXPECT_GT(scorer->currentPoints(), 10);
  drive(glm::vec3(0), 2);  // into a wall
  EXPECT_EQ(scorer->currentPoints(), 0.f);
  EXPECT_EQ(me.driftPoints, banked);
}

// The steering group by the stored "MobileControlType"; "Touch" is stored when nothing is.
TEST(MobileControls, GroupByStoredTypeAndWhatTouchesGive) {
  for (const char* stored : {"", "Tilt"}) {
    EngineHarness h;
    if (*stored) h.engine->prefs().SetString("MobileControlType", stored);
    auto group = [](const char* name, bool active) {
      return gl::Json{{"name", name}, {"active", active}};
    };
    gl::Json scene = {{"name", "Controls"},
                      {"objects",
                       {group("Touch", true),
                        group("Tilt", true),
                        {{"name", "Mobile"},
                         {"components",
                          {{{"type", "MobileControls"},
                            {"touchGroup", {{"ref", "Touch"}}},
                            {"tiltGroup", {{"ref", "Tilt"}}}}}}}}}};
    ASSERT_TRUE(h.LoadSceneText(scene.dump(), "Controls"));
    bool tilt = *stored != 0;
    EXPECT_EQ(h.engine->prefs().GetString("MobileControlType"), tilt ? "Tilt" : "Touch");
    EXPECT_EQ(h.engine->activeScene().FindByPath("Touch")->activeSelf(), !tilt);
    EXPECT_EQ(h.engine->activeScene().FindByPath("Tilt")->activeSelf(), tilt);
    auto* mc = h.engine->FindObjectOfType<gl::MobileControls>();
    h.engine->Frame(1.0 / 60, 1.0 / 60, [&] {
      gl::Touch steer{1, {50, 100}, {0, 0}, gl::TouchPhase::Stationary};
      gl::Touch gas{2, {1200, 100}, {0, 0}, gl::TouchPhase::Stationary};
      h.engine->input().SetTouches({steer, gas});
      h.engine->input().SetTilt({0.25f, -1, 0});
    });
    EXPECT_EQ(mc->throttle(), 1.f);
    EXPECT_FLOAT_EQ(mc->steer(), tilt ? 0.5f : -1.f);
  }
}

// On a desktop the pedals stay off the screen, and a click where they would be drives nothing,
// until a finger touches the screen; a touch screen shows them from the start.
TEST(MobileControls, PedalsShowOnlyOnATouchScreenOrOnceTouched) {
  for (bool touchScreen : {false, true}) {
    EngineHarness h({}, true);
    gl::Json scene = {
        {"name", "Controls"},
        {"objects",
         {{{"name", "Touch"}},
          {{"name", "Mobile"},
           {"components", {{{"type", "MobileControls"}, {"touchGroup", {{"ref", "Touch"}}}}}}}}}};
    h.engine->input().SetTouchScreen(touchScreen);
    ASSERT_TRUE(h.LoadSceneText(scene.dump(), "Controls"));
    auto* mc = h.engine->FindObjectOfType<gl::MobileControls>();
    gl::GameObject* group = h.engine->FindPath("Touch");
    auto press = [&](int finger) {
      h.engine->Frame(1.0 / 60, 1.0 / 60, [&] {
        h.engine->input().SetTouches(
            {gl::Touch{finger, {1200, 100}, {0, 0}, gl::TouchPhase::Began}});
      });
      return mc->throttle();
    };
    h.Frames(1);
    EXPECT_EQ(group->offScreen, !touchScreen);
    EXPECT_TRUE(group->activeSelf()) << "its active flag is left as the scene has it";
    EXPECT_EQ(press(0), touchScreen ? 1.f : 0.f) << "the mouse, as finger 0";
    EXPECT_EQ(press(1), 1.f) << "a finger";
    h.engine->input().SetTouches({});
    h.Frames(1);
    EXPECT_FALSE(group->offScreen) << "once touched they stay";
  }
}

// The player's engine note follows the car's speed, the skid its sideways slide, and both fall
// silent while time stands still.
TEST(RaceAudio, EngineNoteAndSkidFollowThePlayersCar) {
  EngineHarness h;
  gl::Json scene = {
      {"name", "Engine"},
      {"objects",
       {{{"name", "Car"},
         {"tag", "Player"},
         {"components", {{{"type", "Rigidbody"}, {"useGravity", false}}}}},
        {{"name", "RaceAudio"},
         {"components",
          {{{"type", "RaceAudio"},
            {"engineSource", {{"ref", "RaceAudio/Engine"}, {"component", "AudioSource"}}},
            {"skidSource", {{"ref", "RaceAudio/Skid"}, {"component", "AudioSource"}}},
            {"skidVolume", 0.6}}}},
         {"children",
          {{{"name", "Engine"},
            {"components", {{{"type", "AudioSource"}, {"loop", true}, {"volume", 0.4}}}}},
           {{"name", "Skid"},
            {"components", {{{"type", "AudioSource"}, {"loop", true}, {"volume", 0}}}}}}}}}}};
  ASSERT_TRUE(h.LoadSceneText(scene.dump(), "Engine"));
  h.Frames(1);
  auto* engine = h.engine->FindPath("RaceAudio/Engine")->GetComponent<gl::AudioSource>();
  EXPECT_FLOAT_EQ(engine->pitch, 0.8f);  // idle
  auto* car = h.engine->FindPath("Car")->GetComponent<gl::Rigidbody>();
  car->setVelocity({0, 0, 15});
  h.Frames(2);
  EXPECT_NEAR(engine->pitch, 1.5f, 0.02f);  // half the top speed, half way up
  car->setVelocity({0, 0, 80});
  h.Frames(2);
  EXPECT_FLOAT_EQ(engine->pitch, 2.2f);
  EXPECT_FLOAT_EQ(engine->volume, 0.4f);
  auto* skid = h.engine->FindPath("RaceAudio/Skid")->GetComponent<gl::AudioSource>();
  EXPECT_EQ(skid->volume, 0.f) << "straight ahead, however fast";
  car->setVelocity({4.5f, 0, 20});  // half way from a slip of 2 to 7 m/s
  h.Frames(2);
  EXPECT_NEAR(skid->volume, 0.3f, 0.02f);
  gl::Time::setTimeScale(0);
  h.Frames(1);
  EXPECT_EQ(engine->volume, 0.f);
  EXPECT_EQ(skid->volume, 0.f);
  gl::Time::setTimeScale(1);
  h.Frames(1);
  EXPECT_FLOAT_EQ(engine->volume, 0.4f);
}
