#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/racekit/RacerStats.h"
#include "platform/serialize/Reflect.h"

namespace gl {

// Ranks the racers of the scene and counts those still in the race.
class StandingsBoard : public Component {
 public:
  std::vector<Ref<RacerStats>> racers;
  // Racers neither finished nor knocked out, as of the last refresh.
  int racersRacing = 0;

  // Collects every racer in the scene, in hierarchy order, and recounts those still racing.
  void RefreshRacerCount();
  // Best first: more laps, then farther along the path. Equal racers keep their grid order.
  // Also writes each racer's rank.
  std::vector<RacerStats*> Ranked();

  void Reflect(Reflector& r) override;
};

}  // namespace gl
