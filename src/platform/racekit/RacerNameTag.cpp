/*
 * Shows a racer's name on a label and keeps the tag above that racer. The racer has to be set
 * before Initialise, because the name is copied to the label there and not in LateUpdate.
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
  glm::vec3 over = racer->transform().position() + glm::vec3(0, height, 0);
  transform().setPosition(over);
  // Also finds a label added after Initialise, though its text is not set here.
  if (!label) label = gameObject()->GetComponentInChildren<Text>(true);
  if (label) opacity_ = overhead_.Place(label->gameObject(), over, screenLift, {fadeNear, fadeFar});
}

void RacerNameTag::Reflect(Reflector& r) {
  r.Field("racer", racer);
  r.Field("label", label);
  r.Field("height", height);
  r.Field("screenLift", screenLift);
  r.Field("fadeNear", fadeNear);
  r.Field("fadeFar", fadeFar);
  r.Method("Initialise", &RacerNameTag::Initialise);
}

}  // namespace gl
