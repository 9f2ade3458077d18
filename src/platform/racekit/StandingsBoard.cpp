#include "platform/racekit/StandingsBoard.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/racekit/RaceController.h"

namespace gl {
namespace {
RaceType CurrentType() {
  return RaceController::instance ? RaceController::instance->raceType() : RaceType::Circuit;
}
}  // namespace

int StandingsBoard::MedalRank(float points) {
  RaceController* race = RaceController::instance;
  if (!race) return 4;
  for (int medal = 0; medal < 3; ++medal)
    if (points >= race->raceDriftThreshold(medal)) return medal + 1;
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
  RaceType type = CurrentType();
  // Drift and speed-trap races are won on score, whoever crosses the line first.
  std::stable_sort(out.begin(), out.end(), [type](const RacerStats* a, const RacerStats* b) {
    if (type == RaceType::Drift && a->driftPoints != b->driftPoints)
      return a->driftPoints > b->driftPoints;
    if (type == RaceType::SpeedTrap && a->speedTrapTotal != b->speedTrapTotal)
      return a->speedTrapTotal > b->speedTrapTotal;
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
  switch (CurrentType()) {
    case RaceType::Drift:
      return MedalRank(racer.driftPoints);
    case RaceType::SpeedTrap: {
      // Among everyone still in the race, by what each has taken at the traps so far.
      int better = 0;
      for (auto& r : racers)
        if (r && r.get() != &racer && !r->knockedOut && r->speedTrapTotal > racer.speedTrapTotal)
          ++better;
      return better + 1;
    }
    default:
      return racer.finishOrder;
  }
}

void StandingsBoard::Reflect(Reflector& r) {
  r.Field("racers", racers);
  r.Field("racersRacing", racersRacing);
  r.Method("RefreshRacerCount", &StandingsBoard::RefreshRacerCount);
}

}  // namespace gl
