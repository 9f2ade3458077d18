/*
 * Reads and adjusts the clock held by the current engine. The double accessors and frameCount
 * return 0 when no engine is current, which lets Transcript::Emit stamp events outside an engine's
 * life; the float accessors and the setters need one.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"

namespace gl {
namespace {
TimeState& T() { return Engine::Current()->time(); }
}  // namespace

float Time::deltaTime() { return static_cast<float>(T().delta); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDelta); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDelta); }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
double Time::timeAsDouble() { return Engine::Current() ? T().time : 0.0; }
double Time::unscaledTimeAsDouble() { return Engine::Current() ? T().unscaledTime : 0.0; }
double Time::realtimeAsDouble() { return Engine::Current() ? T().realtime : 0.0; }
int64_t Time::frameCount() { return Engine::Current() ? T().frameCount : 0; }
float Time::timeScale() { return T().timeScale; }

void Time::setTimeScale(float scale) {
  // Written as a negated test so that NaN, which fails every comparison, is also replaced by 0.
  if (!(scale >= 0)) {
    Log::Warning("Time scale " + std::to_string(scale) + " is below 0; using 0");
    scale = 0;
  }
  // Setting the same scale again adds no transcript event.
  if (T().timeScale == scale) return;
  T().timeScale = scale;
  Transcript::Emit("timescale", {{"value", scale}});
}

void Time::setFixedDeltaTime(float dt) {
  // Zero, negative and NaN steps are ignored and the previous step stays.
  if (dt > 0) T().fixedDelta = dt;
}

}  // namespace gl
