#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// The race's three views; exactly one is active at a time once the race has set one.
class RaceCameraRig : public Component {
 public:
  Ref<GameObject> startingGridCamera;
  Ref<GameObject> playerCamera;
  Ref<GameObject> cinematicCamera;

  void ActivateStartingGridCamera();
  void ActivatePlayerCamera();
  void ActivateCinematicCamera();
  void Reflect(Reflector& r) override;

 private:
  void Show(GameObject* which);
};

}  // namespace gl
