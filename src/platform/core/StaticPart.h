#pragma once

namespace gl {

// A component that can be told its object never moves for the rest of the scene. What merges
// scenery into batches (StaticBatch) tells every part under it; each part decides what that
// means for it (a collider under a moving body still moves with that body), so the batcher
// needs to know nothing of what the parts are.
class StaticPart {
 public:
  virtual ~StaticPart() = default;
  virtual void MarkFixedInPlace() = 0;
};

}  // namespace gl
