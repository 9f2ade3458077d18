/*
 * Holds a list of options and the index of the chosen one, with an event for changes.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace gl {

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Out-of-range values clamp to the options; raises onValueChanged on change.
  void setValue(int v);
  // Stores v as given, without clamping or raising the event, so the caller must pass a valid
  // index.
  void SetValueWithoutNotify(int v) { value_ = v; }
  void Reflect(Reflector& r) override {
    r.Field("options", options);
    r.Field("value", value_);
    r.Field("interactable", interactable);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetValue", &Dropdown::setValue);
  }

 private:
  int value_ = 0;
};

}  // namespace gl
