#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace gl {

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;

  // A player's press: fires only on an active, interactable button. Returns whether it fired.
  bool Press();
  void Reflect(Reflector& r) override {
    r.Field("interactable", interactable);
    r.Field("onClick", onClick);
    r.Method("Press", &Button::PressOp);
  }

 private:
  void PressOp() { Press(); }
};

}  // namespace gl
