#include "platform/racekit/StandingsBoard.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/racekit/RaceController.h"

namespace gl {
namespace {
const RaceRules& CurrentRules() {
  return RaceController::instance ? RaceController::instance->raceRules() : RaceRules::Of(0);
}
float ScoreOf(RaceRules::Score score, const RacerStats& r) {
  switch (score) {
    case RaceRules::Score::DriftPoints:
      return r.driftPoints;
    case RaceRules::Score::SpeedTrapTotal:
      return r.speedTrapTotal;
    case RaceRules::Score::Distance:
      return r.totalDistance();
    case RaceRules::Score::None:
      break;
  }
  return 0;
}
}  // namespace

int StandingsBoard::MedalRank(float points) {
  RaceController* race = RaceController::instance;
  if (!race) return 4;
  for (int medal = 0; medal < 3; ++medal)
    if (points >= race->raceConfig().medalPoints[medal]) return medal + 1;
  return 4;
}

void StandingsBoard::RefreshRacerCount() {
  racers.clear();
  racersRacing = 0;
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>()) {
    racers.emplace_back(s);
    if (!s->knockedOut) ++racersRacing;
  }
}

std::vector<RacerStats*> StandingsBoard::Ranked() {
  std::vector<RacerStats*> out;
  for (auto& r : racers)
    if (r && !r->knockedOut) out.push_back(r.get());
  RaceRules::Score score = CurrentRules().score;
  // A race with a score is won on it, whoever crosses the line first.
  std::stable_sort(out.begin(), out.end(), [score](const RacerStats* a, const RacerStats* b) {
    if (score != RaceRules::Score::None) {
      float sa = ScoreOf(score, *a), sb = ScoreOf(score, *b);
      if (sa != sb) return sa > sb;
    }
    // Racers whose race was ended without crossing the line (their input switched off for a
    // replay) have no finishing order and keep their place by the race's measure.
    bool af = a->finished && a->finishOrder > 0, bf = b->finished && b->finishOrder > 0;
    if (af != bf) return af;
    if (af) return a->finishOrder < b->finishOrder;
    if (a->laps != b->laps) return a->laps > b->laps;
    return a->distance > b->distance;
  });
  // A finished racer keeps the position it was given at the line.
  for (size_t i = 0; i < out.size(); ++i)
    if (!out[i]->finished) out[i]->rank = static_cast<int>(i) + 1;
  return out;
}

int StandingsBoard::FinishingRank(RacerStats& racer) {
  const RaceRules& rules = CurrentRules();
  switch (rules.finishRank) {
    case RaceRules::FinishRank::Medal:
      return MedalRank(racer.driftPoints);
    case RaceRules::FinishRank::ByScore: {
      // Among everyone still in the race, by what each has scored so far.
      float mine = ScoreOf(rules.score, racer);
      int better = 0;
      for (auto& r : racers)
        if (r && r.get() != &racer && !r->knockedOut && ScoreOf(rules.score, *r) > mine) ++better;
      return better + 1;
    }
    case RaceRules::FinishRank::FinishOrder:
      break;
  }
  return racer.finishOrder;
}

void StandingsBoard::Reflect(Reflector& r) {
  r.Field("racers", racers);
  r.Field("racersRacing", racersRacing);
  r.Method("RefreshRacerCount", &StandingsBoard::RefreshRacerCount);
}

}  // namespace gl
