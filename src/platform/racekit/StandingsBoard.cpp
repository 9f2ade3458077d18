#include "platform/racekit/StandingsBoard.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace gl {

void StandingsBoard::RefreshRacerCount() {
  racers.clear();
  racersRacing = 0;
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>()) {
    racers.emplace_back(s);
    if (s->racing()) ++racersRacing;
  }
}

std::vector<RacerStats*> StandingsBoard::Ranked() {
  std::vector<RacerStats*> out;
  for (auto& r : racers)
    if (r) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](const RacerStats* a, const RacerStats* b) {
    if (a->laps != b->laps) return a->laps > b->laps;
    return a->distance > b->distance;
  });
  for (size_t i = 0; i < out.size(); ++i) out[i]->rank = static_cast<int>(i) + 1;
  return out;
}

void StandingsBoard::Reflect(Reflector& r) {
  r.Field("racers", racers);
  r.Field("racersRacing", racersRacing);
  r.Method("RefreshRacerCount", &StandingsBoard::RefreshRacerCount);
}

}  // namespace gl
