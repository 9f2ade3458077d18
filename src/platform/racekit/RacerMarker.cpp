/*
 * Keeps the marker straight above its racer, copying the racer's rotation on request; SetRacer
 * places it at once, and without a racer it stays where it is.
 */
#include "platform/racekit/RacerMarker.h"

#include "platform/core/GameObject.h"

namespace gl {

void RacerMarker::SetRacer(RacerStats* r) {
  racer = r;
  LateUpdate();
}

void RacerMarker::LateUpdate() {
  if (!racer) return;
  Transform& t = racer->transform();
  transform().setPosition(t.position() + glm::vec3(0, height, 0));
  if (followRotation) transform().setRotation(t.rotation());
}

void RacerMarker::Reflect(Reflector& r) {
  r.Field("racer", racer);
  r.Field("height", height);
  r.Field("followRotation", followRotation);
}

}  // namespace gl
