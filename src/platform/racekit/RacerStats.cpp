#include "platform/racekit/RacerStats.h"

#include "platform/core/Engine.h"
#include "platform/racekit/PathCircuit.h"

namespace gl {

PathCircuit* RacerStats::path() {
  if (!path_) path_ = Engine::Current()->FindObjectOfType<PathCircuit>();
  return path_.get();
}

float RacerStats::totalDistance() const {
  float len = path_ ? path_->totalLength() : 0.f;
  return float(laps) * len + distance;
}

void RacerStats::Start() {
  PathCircuit* p = path();
  if (!p || p->totalLength() <= 0) return;
  distance = p->DistanceOf(transform().position());
  // A grid behind the start line: crossing it first starts lap one rather than ending it.
  if (distance > p->totalLength() * 0.5f) laps = -1;
}

void RacerStats::Update() {
  PathCircuit* p = path();
  if (!p) return;
  float len = p->totalLength();
  if (len <= 0) return;
  float before = distance;
  distance = p->DistanceOf(transform().position(), distance);
  if (before > len * 0.75f && distance < len * 0.25f) ++laps;
  if (before < len * 0.25f && distance > len * 0.75f) --laps;
}

void RacerStats::Reflect(Reflector& r) {
  r.Field("racerName", racerName);
  r.Field("finished", finished);
  r.Field("knockedOut", knockedOut);
  r.Field("distance", distance);
  r.Field("laps", laps);
}

}  // namespace gl
