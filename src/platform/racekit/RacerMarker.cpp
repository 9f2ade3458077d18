/*
 * Keeps a marker above its racer by copying the racer's position each late update, then has
 * OverheadIcon place the icon for that point and return its opacity. Without a racer nothing
 * moves.
 */
#include "platform/racekit/RacerMarker.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gl {

void RacerMarker::SetRacer(RacerStats* r) {
  racer = r;
  // Places the marker at once rather than at the next late update.
  LateUpdate();
}

void RacerMarker::LateUpdate() {
  if (!racer) return;
  Transform& t = racer->transform();
  glm::vec3 over = t.position() + glm::vec3(0, height, 0);
  transform().setPosition(over);
  if (followRotation) transform().setRotation(t.rotation());
  // Searched again each frame until one is found.
  if (!icon) icon = gameObject()->GetComponentInChildren<RectTransform>(true);
  if (icon) opacity_ = overhead_.Place(icon->gameObject(), over, screenLift, {fadeNear, fadeFar});
}

void RacerMarker::Reflect(Reflector& r) {
  r.Field("racer", racer);
  r.Field("height", height);
  r.Field("followRotation", followRotation);
  r.Field("icon", icon);
  r.Field("screenLift", screenLift);
  r.Field("fadeNear", fadeNear);
  r.Field("fadeFar", fadeFar);
}

}  // namespace gl
