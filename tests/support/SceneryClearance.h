#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/TerrainCollider.h"

// How far a point stands from the scene's solid static scenery (boxes, capsules and the ground
// of terrains), worked out from the colliders' own shapes rather than through the physics
// world; negative inside one. Trigger volumes and anything that moves with a body are left out.
namespace clearance {

inline bool Scenery(const gl::Collider* c) {
  return c->enabled() && c->gameObject()->activeInHierarchy() && !c->isTrigger &&
         !c->attachedRigidbody();
}

inline float FromBox(const gl::BoxCollider& b, const glm::vec3& p) {
  const gl::Transform& t = b.transform();
  glm::vec3 local = glm::inverse(t.rotation()) * (p - t.TransformPoint(b.center));
  glm::vec3 half = glm::abs(b.size * t.lossyScale()) * 0.5f;
  glm::vec3 out = glm::max(glm::abs(local) - half, glm::vec3(0));
  if (out == glm::vec3(0)) {
    glm::vec3 in = half - glm::abs(local);
    return -std::min({in.x, in.y, in.z});
  }
  return glm::length(out);
}

inline float FromCapsule(const gl::CapsuleCollider& c, const glm::vec3& p) {
  const gl::Transform& t = c.transform();
  glm::vec3 s = glm::abs(t.lossyScale());
  int axis = std::clamp(c.direction, 0, 2);
  float rad = std::abs(c.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float half = std::max(0.f, std::abs(c.height) * s[axis] * 0.5f - rad);
  glm::vec3 dir(0);
  dir[axis] = 1;
  dir = t.rotation() * dir;
  glm::vec3 mid = t.TransformPoint(c.center);
  float along = std::clamp(glm::dot(p - mid, dir), -half, half);
  return glm::distance(p, mid + dir * along) - rad;
}

inline float FromScenery(const glm::vec3& p) {
  gl::Engine& e = *gl::Engine::Current();
  float best = std::numeric_limits<float>::max();
  for (auto* b : e.FindObjectsOfType<gl::BoxCollider>())
    if (Scenery(b)) best = std::min(best, FromBox(*b, p));
  for (auto* c : e.FindObjectsOfType<gl::CapsuleCollider>())
    if (Scenery(c)) best = std::min(best, FromCapsule(*c, p));
  for (auto* g : e.FindObjectsOfType<gl::TerrainCollider>())
    if (Scenery(g)) best = std::min(best, p.y - g->SampleHeight(p));
  return best;
}

}  // namespace clearance
