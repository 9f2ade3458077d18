/*
 * Writes the racer's name to the label once, in Initialise, then follows the racer from
 * LateUpdate; a racer or name changed later needs Initialise again to show.
 */
#include "platform/racekit/RacerNameTag.h"

#include "platform/core/GameObject.h"

namespace gl {

void RacerNameTag::Initialise() {
  if (!label) label = gameObject()->GetComponentInChildren<Text>(true);
  if (label && racer) label->setText(racer->racerName);
  LateUpdate();
}

void RacerNameTag::LateUpdate() {
  if (!racer) return;
  transform().setPosition(racer->transform().position() + glm::vec3(0, height, 0));
}

void RacerNameTag::Reflect(Reflector& r) {
  r.Field("racer", racer);
  r.Field("label", label);
  r.Field("height", height);
  r.Method("Initialise", &RacerNameTag::Initialise);
}

}  // namespace gl
