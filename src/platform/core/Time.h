#pragma once
#include <cstdint>

namespace gl {

// Frame time. Times accumulate in double precision so long sessions keep sub-microsecond
// resolution; the float accessors are what gameplay code reads.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeAsDouble();
  static int64_t frameCount();
  static float timeScale();
  // Any value >= 0; negatives are clamped to 0 with a warning.
  static void setTimeScale(float scale);
  static void setFixedDeltaTime(float dt);
};

struct TimeState {
  double delta = 0;
  double unscaledDelta = 0;
  double fixedDelta = 1.0 / 120.0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  int64_t frameCount = 0;
  float timeScale = 1;
};

}  // namespace gl
