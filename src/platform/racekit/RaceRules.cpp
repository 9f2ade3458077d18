/*
 * Builds a constant table with one row of rules per race type, so that code can ask a row how to
 * behave instead of testing the type. A row names just the fields that differ from the defaults in
 * RaceRules, and a stored type value is the index of its row. RacerStats reads the row through the
 * race controller to decide laps, clocks and scoring.
 */
#include "platform/racekit/RaceRules.h"

#include <array>

namespace gl {
namespace {
using R = RaceRules;

constexpr R Circuit() { return R{.name = "Circuit"}; }

// The lap count follows the field: six racers give five laps, with one going out at each.
constexpr R LapKnockout() {
  return R{.name = "LapKnockout",
           .knockout = R::Knockout::LastAtLapEnd,
           .racers = R::Racers::AtLeastTwo,
           .lapsFromRacers = true};
}

// Laps are still timed, but RacerStats finishes nobody by lap count here.
constexpr R TimeTrial() {
  return R{.name = "TimeTrial",
           .laps = R::Laps::Ignore,
           .lapOfTotal = false,
           .showsPosition = false,
           .racers = R::Racers::One,
           .startingGrid = false,
           .replay = false,
           .selfStart = true,
           .startsAtTimeTrialPoint = true,
           .ghost = true,
           .timeTrialStarter = true};
}

// The scene picks the timer type, yet clockFrom stays Nothing, so the racers' clocks count up
// either way.
constexpr R SpeedTrap() {
  return R{.name = "SpeedTrap",
           .clock = R::Clock::AsSet,
           .speedTrapsScore = true,
           .score = R::Score::SpeedTrapTotal,
           .finishRank = R::FinishRank::ByScore,
           .showsScore = true};
}

// Laps keeps its default, so a racer finishes at the lap count unless its clock reaches zero
// first.
constexpr R Checkpoints() {
  return R{.name = "Checkpoints",
           .outOfTime = R::OutOfTime::KnockedOut,
           .clock = R::Clock::Down,
           .clockFrom = R::ClockFrom::CheckpointTime,
           .checkpointsAddTime = true};
}

// Its timer type counts down, yet each racer's own clock counts up: the elimination clock
// is the race's, not the racers'.
constexpr R Elimination() {
  return R{.name = "Elimination",
           .laps = R::Laps::Ignore,
           .knockout = R::Knockout::LastOnTimer,
           .clock = R::Clock::Down,
           .showsEliminationClock = true,
           .racers = R::Racers::AtLeastTwo};
}

// With a time limit the clock ends the run as a finish; without one the lap count does.
constexpr R Drift() {
  return R{.name = "Drift",
           .laps = R::Laps::CountUnlessTimed,
           .outOfTime = R::OutOfTime::Finished,
           .clock = R::Clock::DownWhenTimeLimited,
           .clockFrom = R::ClockFrom::TimeLimit,
           .score = R::Score::DriftPoints,
           .finishRank = R::FinishRank::Medal,
           .showsPosition = false,
           .showsScore = true,
           .racers = R::Racers::One,
           .startingGrid = false,
           .driftScorer = true,
           .aiDrifts = true};
}

// Position is the type value, so a row put in the middle would shift the meaning of values already
// stored.
constexpr std::array kTable = {Circuit(),     LapKnockout(), TimeTrial(), SpeedTrap(),
                               Checkpoints(), Elimination(), Drift()};
}  // namespace

std::span<const RaceRules> RaceRules::Table() { return kTable; }

// Values outside the table, such as -1 or 7, fall back to row 0.
const RaceRules& RaceRules::Of(int type) {
  if (type < 0 || type >= static_cast<int>(kTable.size())) return kTable[0];
  return kTable[static_cast<size_t>(type)];
}

}  // namespace gl
