#pragma once
#include "platform/racekit/ArcadeDrive.h"

namespace gl {

// The kit's arcade motorbike: narrower, quicker to turn, leaning into corners.
class BikeDrive : public ArcadeDrive {
 public:
  BikeDrive();
  float maxLean = 25.f;  // degrees at full lock and speed
  void Reflect(Reflector& r) override;

 protected:
  float LeanAngle() const override;
  int Wheels() const override { return 1; }
};

}  // namespace gl
