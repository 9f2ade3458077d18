#include "platform/racekit/CinematicCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/render/Camera.h"

namespace gl {

void CinematicCamera::LateUpdate() {
  if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = fieldOfView;
  GameObject* car = target ? target.get() : GameObject::FindWithTag("Player");
  if (!path) path = Engine::Current()->FindObjectOfType<PathCircuit>();
  if (!car || !path || path->nodeCount() == 0) return;
  glm::vec3 at = car->transform().position();
  // The spot is the node the car is heading for, so the car drives toward the camera.
  float d = path->DistanceOf(at);
  int node = (path->NodeIndexBefore(d) + 1) % path->nodeCount();
  float nodeAt = path->NodeDistance(node);
  glm::vec3 base = path->PositionAt(nodeAt);
  glm::vec3 dir = path->DirectionAt(nodeAt);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), dir);
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
  transform().setPosition(base + right * sideOffset + glm::vec3(0, height, 0));
  transform().LookAt(at + glm::vec3(0, lookAtHeight, 0));
}

void CinematicCamera::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("path", path);
  r.Field("sideOffset", sideOffset);
  r.Field("height", height);
  r.Field("lookAtHeight", lookAtHeight);
  r.Field("fieldOfView", fieldOfView);
}

}  // namespace gl
