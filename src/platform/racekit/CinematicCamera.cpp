#include "platform/racekit/CinematicCamera.h"

#include <algorithm>
#include <optional>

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

bool CinematicCamera::Roomy(const glm::vec3& spot) const {
  const int mask = SightBlockers();
  // A camera under a beam, a roof or a hillside sees the underside of it; a ray up finds that
  // where the sphere, inside a hill, would touch nothing.
  RaycastHit hit;
  return !Physics::CheckSphere(spot, clearance, mask) &&
         !Physics::Raycast(spot, glm::vec3(0, 1, 0), &hit, 200.f, mask);
}

glm::vec3 CinematicCamera::SpotFor(int node) const {
  float nodeAt = path->NodeDistance(node);
  glm::vec3 base = path->PositionAt(nodeAt);
  glm::vec3 dir = path->DirectionAt(nodeAt);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), dir);
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
  glm::vec3 lookAt = base + glm::vec3(0, lookAtHeight, 0);
  // The first spot with room round it and a clear line of sight to the track at the node:
  // beside it on the right, then on the left, then the same higher up. A camera inside a
  // gantry's pillar fills the screen with grey, and a post or a hill in between hides the cars.
  const int mask = SightBlockers();
  std::optional<glm::vec3> roomy;
  for (float lift : {1.f, 2.f, 3.f})
    for (float side : {1.f, -1.f}) {
      glm::vec3 spot = base + right * (side * sideOffset) + glm::vec3(0, height * lift, 0);
      if (!Roomy(spot)) continue;
      // The car is filmed on its way to the node and just past it, so the view must be clear
      // to points a car length past it and one and three car lengths before it too: a beam
      // just off the line to the node would cut across the picture.
      bool clear = true;
      for (float along : {0.f, -1.f, 1.f, -3.f})
        clear = clear && ClearView(spot, lookAt + dir * (along * clearance), mask);
      if (clear) return spot;
      if (!roomy) roomy = spot;
    }
  if (roomy) return *roomy;
  // Crowded on both sides: above the node, as high as it takes to stand free.
  float step = std::max(height, 1.f);
  for (float up = step; up <= 20 * step; up += step)
    if (glm::vec3 spot = base + glm::vec3(0, up, 0); Roomy(spot)) return spot;
  return base + right * sideOffset + glm::vec3(0, height, 0);
}

void CinematicCamera::OnEnable() {
  // A fresh spot for where the car is now, placed before the first frame this view draws:
  // the spot left over from an earlier replay belongs to another stretch of the track. It is
  // chosen again at the next LateUpdate, as a camera switched on while its scene loads sees
  // the scenery only in part.
  spotNode_ = -1;
  LateUpdate();
  spotNode_ = -1;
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
  r.Field("clearance", clearance);
  r.Field("fieldOfView", fieldOfView);
}

}  // namespace gl
