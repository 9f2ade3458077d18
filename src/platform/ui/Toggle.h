/*
 * Holds an on/off value with two setters, one that raises onValueChanged on a change and one that
 * does not.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace gl {

class Toggle : public Component {
 public:
  bool interactable = true;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void setIsOn(bool on);
  // Writes the field directly, so listeners hear nothing even when the value changes.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void Reflect(Reflector& r) override {
    r.Field("isOn", isOn_);
    r.Field("interactable", interactable);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetIsOn", &Toggle::setIsOn);
  }

 private:
  bool isOn_ = false;
};

}  // namespace gl
