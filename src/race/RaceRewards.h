#pragma once
#include <string>

#include "platform/core/Reflect.h"

// The reward for one finishing position. The race pays it; the garage's track panel shows it
// before the race, so both read the same records from the track's content.
struct RaceRewards {
  int currency = 0;
  std::string vehicleUnlock;
  std::string trackUnlock;

  void Reflect(gl::Reflector& r) {
    r.Field("currency", currency);
    r.Field("vehicleUnlock", vehicleUnlock);
    r.Field("trackUnlock", trackUnlock);
  }
};
