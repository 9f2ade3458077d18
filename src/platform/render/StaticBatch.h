#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Scenery that never moves, drawn as a few big meshes: at Start every mesh renderer under
// this object is merged with the others of its material that lie in the same square of
// `cellSize` metres, and the originals stop drawing. A shape wider than a square (the ground,
// the road) is cut into pieces along a coarser grid, so the camera's culling leaves out what it
// cannot see; each square's shadow casters are one mesh, cast by one of its batches. Objects and
// colliders stay as they were, the colliders marked fixed in place (the physics world stops
// checking whether they moved).
class StaticBatch : public Component {
 public:
  float cellSize = 120;

  void Start() override;
  void Reflect(Reflector& r) override;
  // Renderers merged and meshes made by the last Start.
  int merged() const { return merged_; }
  int batches() const { return batches_; }

 private:
  int merged_ = 0, batches_ = 0;
};

}  // namespace gl
