/*
 * Supplies race controllers' default of no prizes and withdraws a destroyed one from `instance`.
 */
#include "platform/racekit/RaceController.h"

namespace gl {

RaceController::~RaceController() { Unregister(); }

RacePrize RaceController::PrizeOf(const RacerStats&, int) const { return {}; }

void RaceController::Unregister() {
  if (instance == this) instance = nullptr;
}

}  // namespace gl
