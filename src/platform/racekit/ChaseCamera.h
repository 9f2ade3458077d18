#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// Follows the player's car from behind and above. It moves in the late update, after the
// cars have moved, so the view never lags a frame behind its target.
class ChaseCamera : public Component {
 public:
  Ref<GameObject> target;
  // World units behind the target.
  float distance = 6.f;
  // World units above the target's origin.
  float height = 2.5f;
  // The camera looks at this height above the target's origin.
  float lookAtHeight = 1.f;
  // Vertical, degrees; applied to the Camera on the same object.
  float fieldOfView = 60.f;

  void LateUpdate() override;
  void Reflect(Reflector& r) override;
};

}  // namespace gl
