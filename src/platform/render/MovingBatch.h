#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A model of many parts that move together (a car's body, cabin, lights and wheels), drawn as
// one mesh per material: at Start the mesh renderers under this object are merged, in this
// object's space, into a mesh for each of their materials, plus one mesh that only casts the
// shadow of every part. The merged meshes hold the parts' shared materials themselves, so a
// change to one (a new finish on the body) shows at once. A part that moves on its own, or
// that has several or see-through materials, keeps its own draw.
class MovingBatch : public Component {
 public:
  void Start() override;
  void Reflect(Reflector&) override {}
  // Renderers merged and meshes made (the shadow's included) by the last Start.
  int merged() const { return merged_; }
  int batches() const { return batches_; }

 private:
  int merged_ = 0, batches_ = 0;
};

}  // namespace gl
