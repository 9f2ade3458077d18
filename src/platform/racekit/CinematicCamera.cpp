#include "platform/racekit/CinematicCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/render/Camera.h"

namespace gl {

namespace {
// Cars and trigger volumes never block the view; the ground, walls and scenery do.
int SightBlockers() {
  int mask = Physics::kDefaultRaycastLayers;
  for (const char* layer : {"Racer", "Ghost", "IgnoreCollision"}) {
    int l = LayerMask::NameToLayer(layer);
    if (l >= 0) mask &= ~(1 << l);
  }
  return mask;
}

bool ClearView(const glm::vec3& from, const glm::vec3& to, int mask) {
  glm::vec3 d = to - from;
  float len = glm::length(d);
  if (len < 1e-3f) return true;
  RaycastHit hit;
  return !Physics::Raycast(from, d / len, &hit, len, mask);
}
}  // namespace

glm::vec3 CinematicCamera::SpotFor(int node) const {
  float nodeAt = path->NodeDistance(node);
  glm::vec3 base = path->PositionAt(nodeAt);
  glm::vec3 dir = path->DirectionAt(nodeAt);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), dir);
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
  glm::vec3 lookAt = base + glm::vec3(0, lookAtHeight, 0);
  // The first spot with a clear line of sight to the track at the node: beside it on the right,
  // then on the left, then the same higher up; a post or a hill in between would hide the cars.
  const int mask = SightBlockers();
  glm::vec3 first = base + right * sideOffset + glm::vec3(0, height, 0);
  for (float lift : {1.f, 2.f})
    for (float side : {1.f, -1.f}) {
      glm::vec3 spot = base + right * (side * sideOffset) + glm::vec3(0, height * lift, 0);
      if (ClearView(spot, lookAt, mask)) return spot;
    }
  return first;
}

void CinematicCamera::LateUpdate() {
  if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = fieldOfView;
  GameObject* car = target ? target.get() : GameObject::FindWithTag("Player");
  if (!path) path = Engine::Current()->FindObjectOfType<PathCircuit>();
  if (!car || !path || path->nodeCount() == 0) return;
  glm::vec3 at = car->transform().position();
  // The spot is the node the car is heading for, so the car drives toward the camera; it is
  // chosen once per node, as the car reaches the stretch before it.
  float d = path->DistanceOf(at);
  int node = (path->NodeIndexBefore(d) + 1) % path->nodeCount();
  if (node != spotNode_) {
    spot_ = SpotFor(node);
    spotNode_ = node;
  }
  transform().setPosition(spot_);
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
