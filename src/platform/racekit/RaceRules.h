#pragma once
#include <span>
#include <string_view>

namespace gl {

// How one type of race is run, judged and shown. The kit's racers, standings and HUD, and the
// race controller's set-up, read the row of the race being run and never its type, so a new
// type of race is a new row.
struct RaceRules {
  // The race type's name, as scene files and the preference store spell it.
  std::string_view name;

  // What ends a racer's race. A racer whose clock runs out is either knocked out or finished;
  // a race that counts laps also ends at the race's lap count.
  enum class Laps { Count, CountUnlessTimed, Ignore };
  enum class Knockout { None, LastAtLapEnd, LastOnTimer };
  enum class OutOfTime { KnockedOut, Finished };
  Laps laps = Laps::Count;
  Knockout knockout = Knockout::None;
  OutOfTime outOfTime = OutOfTime::KnockedOut;

  // The race's timer type, and what a racer's clock counts down from while it counts down: the
  // checkpoint race's starting time or the race's time limit (the drift time limit). A racer
  // whose row names no starting time keeps counting up whatever the timer type.
  // AsSet leaves the timer type the scene gave.
  enum class Clock { AsSet, Up, Down, DownWhenTimeLimited };
  enum class ClockFrom { Nothing, CheckpointTime, TimeLimit };
  Clock clock = Clock::Up;
  ClockFrom clockFrom = ClockFrom::Nothing;
  bool checkpointsAddTime = false;
  bool speedTrapsScore = false;

  // The standings: racers with a score rank by it before anything else, and a racer's
  // finishing position is its finishing order, its drift medal, or its place by the score.
  enum class Score { None, DriftPoints, SpeedTrapTotal, Distance };
  enum class FinishRank { FinishOrder, Medal, ByScore };
  Score score = Score::None;
  FinishRank finishRank = FinishRank::FinishOrder;

  // The HUD: which read-outs the race panel shows. The results table shows the score when the
  // score is shown, else each racer's best lap; a medal race lists medals rather than places.
  bool lapOfTotal = true;
  bool showsPosition = true;
  bool showsScore = false;
  bool showsEliminationClock = false;

  // The racer count, and what the race's set-up forces.
  enum class Racers { AsSet, AtLeastTwo, One };
  Racers racers = Racers::AsSet;
  bool lapsFromRacers = false;  // one lap fewer than racers: one racer goes out each lap
  bool startingGrid = true;     // false: never a starting grid
  bool replay = true;           // false: never records a replay
  // The run starts itself (TimeTrialStarter): no countdown, and music waiting for the
  // countdown starts with the run instead.
  bool selfStart = false;
  bool startsAtTimeTrialPoint = false;

  // What the player's car carries.
  bool ghost = false;
  bool driftScorer = false;
  bool timeTrialStarter = false;
  // The opponents drive for slides rather than lines.
  bool aiDrifts = false;

  // The game's seven types, in the order of their stored values.
  static std::span<const RaceRules> Table();
  // The row of a stored type value; an unknown value gets the circuit's row.
  static const RaceRules& Of(int type);
};

}  // namespace gl
