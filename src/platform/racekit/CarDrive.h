#pragma once
#include "platform/core/Instance.h"
#include "platform/racekit/ArcadeDrive.h"

namespace gl {

// The kit's arcade car.
class CarDrive : public ArcadeDrive {
 public:
  // The car controller most recently switched on; null when none is live.
  static inline const Instance<CarDrive> instance;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace gl
