#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RacerStats.h"

namespace gl {

// Ranks the racers of the scene and counts those still in the race.
class StandingsBoard : public Component {
 public:
  std::vector<Ref<RacerStats>> racers;
  // Racers not knocked out (finished ones included), as of the last refresh: entry
  // racersRacing - 1 of the ranking is the last racer still in the race.
  int racersRacing = 0;

  // Collects every racer in the scene, in hierarchy order, and recounts those still in the race.
  void RefreshRacerCount();
  // Best first, knocked-out racers left out: in a drift race by drift points, in a speed-trap
  // race by the speed-trap total; otherwise (and on equal scores) finished racers first in
  // finishing order, then laps, then distance along the path. Equal racers keep their grid
  // order. Writes the rank of every racer still racing; a finished one keeps its finishing rank.
  std::vector<RacerStats*> Ranked();
  // The position a finishing racer is given: in a drift race its medal (1 gold, 2 silver,
  // 3 bronze, 4 none) by the race's thresholds, in a speed-trap race its place by speed-trap
  // total, otherwise the order it crossed the line.
  int FinishingRank(RacerStats& racer);
  // The medal of a drift score by the race's thresholds: 1 gold, 2 silver, 3 bronze, 4 none
  // (and 4 with no race).
  static int MedalRank(float points);

  void Reflect(Reflector& r) override;
};

}  // namespace gl
