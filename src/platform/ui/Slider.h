/*
 * Holds a number meant to lie between two limits, together with the event that reports its
 * changes; value_ is private, so code reads it through value() and changes it through the two
 * setters.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace gl {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded when wholeNumbers); raises onValueChanged on change.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  void Reflect(Reflector& r) override {
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    // Binds the stored number itself, so a write through this field does not pass through
    // setValue.
    r.Field("value", value_);
    r.Field("interactable", interactable);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetValue", &Slider::setValue);
  }

 private:
  float Fit(float v) const;
  float value_ = 0;
};

}  // namespace gl
