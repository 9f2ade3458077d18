/*
 * Each late update sets the lens, then places the camera from the target's position and heading,
 * keeping no state between frames.
 */
#include "platform/racekit/ChaseCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace gl {

void ChaseCamera::LateUpdate() {
  if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = fieldOfView;
  if (!target) return;
  Transform& t = target->transform();
  glm::vec3 back = t.forward();
  back.y = 0;
  // With pitch dropped, slopes don't swing the camera up or down; a target pointing straight up
  // has no heading left, so +Z stands in.
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
  glm::vec3 pos = t.position() - back * distance + glm::vec3(0, height, 0);
  transform().setPosition(pos);
  transform().LookAt(t.position() + glm::vec3(0, lookAtHeight, 0));
}

void ChaseCamera::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("distance", distance);
  r.Field("height", height);
  r.Field("lookAtHeight", lookAtHeight);
  r.Field("fieldOfView", fieldOfView);
}

}  // namespace gl
