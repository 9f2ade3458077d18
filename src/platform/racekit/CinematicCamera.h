#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class PathCircuit;

// The replay's trackside view: the camera stands beside the path node nearest to its target,
// off to the side and up, and turns to follow the car as it passes, cutting to the next spot as
// the car moves on. Without a target it follows the car tagged "Player".
class CinematicCamera : public Component {
 public:
  Ref<GameObject> target;
  Ref<PathCircuit> path;    // empty: the scene's first PathCircuit
  float sideOffset = 14.f;  // world units beside the node, to the right of the path
  float height = 6.f;       // world units above the node
  float lookAtHeight = 1.f;
  // World units kept free of scenery round the camera: a car length, so no pillar, beam or
  // hillside fills the view.
  float clearance = 4.5f;
  float fieldOfView = 45.f;

  void OnEnable() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
  // Where the camera stands for a car heading for path node `node`.
  glm::vec3 SpotFor(int node) const;
  // Whether a camera at `spot` stands free: `clearance` from any solid scenery, open sky above.
  bool Roomy(const glm::vec3& spot) const;

 private:
  int spotNode_ = -1;
  glm::vec3 spot_{0};
};

}  // namespace gl
