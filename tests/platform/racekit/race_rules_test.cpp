// The race rules table: the game's seven types as rows, and a type the game does not have
// defined by nothing more than its row and the HUD's texts for it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RaceRules.h"
#include "platform/racekit/SpeedUnit.h"
#include "platform/racekit/StandingsBoard.h"
#include "support/RaceFlowScene.h"

using flowscene::Flow;
using Rules = gl::RaceRules;

// A stored race type picks its row by value, so the rows keep the stored names' order.
TEST(RaceRules, RowsFollowTheStoredTypeNames) {
  auto table = Rules::Table();
  ASSERT_EQ(static_cast<int>(table.size()), gl::EnumInfo<gl::RaceType>::count);
  for (int i = 0; i < gl::EnumInfo<gl::RaceType>::count; ++i) {
    EXPECT_EQ(table[static_cast<size_t>(i)].name, gl::EnumInfo<gl::RaceType>::names[i]);
    EXPECT_EQ(&Rules::Of(i), &table[static_cast<size_t>(i)]);
  }
  // A value from a newer or damaged store races as a circuit rather than reading past the end.
  EXPECT_EQ(Rules::Of(7).name, "Circuit");
  EXPECT_EQ(Rules::Of(-1).name, "Circuit");
}

namespace {
// Most distance in a fixed time: laps do not end it, the clock counts down from the race's
// time limit and ends every racer's race together, and the standings go by distance.
constexpr Rules kEndurance{.name = "Endurance",
                           .laps = Rules::Laps::Ignore,
                           .outOfTime = Rules::OutOfTime::Finished,
                           .clock = Rules::Clock::Down,
                           .clockFrom = Rules::ClockFrom::TimeLimit,
                           .score = Rules::Score::Distance,
                           .finishRank = Rules::FinishRank::ByScore,
                           .lapOfTotal = false};

class EnduranceRace : public RaceManager {
 public:
  const gl::RaceRules& raceRules() const override { return kEndurance; }
};
}  // namespace

TEST(RaceRules, AnEnduranceRaceIsARow) {
  gl::TypeRegistry::Register<EnduranceRace>("EnduranceRace");
  Flow f(gl::Json{{"type", "EnduranceRace"}, {"driftTimeLimit", 5}, {"totalLaps", 1}},
         gl::Json{{"lapFormat", "Lap {}"}});
  gl::PathCircuit& path = *f.h.engine->FindObjectOfType<gl::PathCircuit>();
  f.Until(7.1);  // the start signal
  ASSERT_TRUE(f.rm().raceStarted);
  EXPECT_EQ(f.rm().timerType, gl::TimerType::CountDown);
  gl::RacerStats& me = f.playerStats();
  EXPECT_NEAR(me.raceTimer, 5.0, 0.1);

  // Both drive on past the race's lap count, the opponent further than the player.
  auto racers = gl::RacerStats::FindAll();
  ASSERT_EQ(racers.size(), 2u);
  gl::RacerStats& other = *(racers[0] == &me ? racers[1] : racers[0]);
  // The opponent's car has no body; the player's is held so it goes only where it is put.
  f.playerBody()->SetKinematic(true);
  float len = path.totalLength();
  float mine = me.distance, theirs = other.distance;
  for (int frame = 0; frame < 80; ++frame) {
    mine += 3.5f;
    theirs += 4.5f;
    me.transform().setPosition(path.PositionAt(std::fmod(mine, len)));
    other.transform().setPosition(path.PositionAt(std::fmod(theirs, len)));
    f.h.Frames(1);
  }
  f.h.Frames(1);  // the HUD reads the lap a frame later
  ASSERT_GE(me.laps, 1);
  EXPECT_GT(other.totalDistance(), me.totalDistance());
  EXPECT_FALSE(me.finished) << "laps do not end an endurance race";
  EXPECT_EQ(f.Label("Canvas/RacePanel/Laps"), "Lap " + std::to_string(me.laps + 1));

  // The clock ends both races on one frame; places go by distance, not by who was told first.
  f.Until(12.3);
  for (gl::RacerStats* r : racers) EXPECT_TRUE(r->finished) << r->racerName;
  EXPECT_EQ(other.rank, 1);
  EXPECT_EQ(me.rank, 2);
  EXPECT_TRUE(f.rm().raceCompleted);
}

// Speeds show in the chosen unit: the HUD's km/h texts read "mph" and the numbers convert;
// km/h leaves both as they are.
TEST(SpeedUnit, TextsAndNumbersFollowTheChoice) {
  EXPECT_EQ(gl::InSpeedUnit("Speed {} km/h", gl::SpeedUnit::Mph), "Speed {} mph");
  EXPECT_EQ(gl::InSpeedUnit("{} km/h", gl::SpeedUnit::Kmh), "{} km/h");
  EXPECT_NEAR(gl::SpeedFromKmh(160.9344f, gl::SpeedUnit::Mph), 100, 1e-3);
  EXPECT_NEAR(gl::SpeedFromMetresPerSecond(10, gl::SpeedUnit::Kmh), 36, 1e-4);
  EXPECT_STREQ(gl::SpeedUnitLabel(gl::SpeedUnit::Mph), "mph");
}
