#pragma once
#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

// Scenery that never moves, drawn as a few big meshes: at Start every mesh renderer under
// this object is merged with the others of its material (and shadow casting) that lie in the
// same square of `cellSize` metres, and the originals stop drawing. The squares keep the
// camera's culling worth something; objects and colliders stay as they were, the colliders
// marked fixed in place (the physics world stops checking whether they moved).
class StaticBatch : public Component {
 public:
  float cellSize = 80;

  void Start() override;
  void Reflect(Reflector& r) override;
  // Renderers merged and meshes made by the last Start.
  int merged() const { return merged_; }
  int batches() const { return batches_; }

 private:
  int merged_ = 0, batches_ = 0;
};

}  // namespace gl
