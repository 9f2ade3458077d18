#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace gl {

// Marks a row that shows one value between a step-down and a step-up button (laps, opponents).
// For the keys and a pad the row is one control, as a slider is: left and right press `minus`
// and `plus`, Enter or A the step up, and up and down go on to the next row. A finger or the
// mouse still presses the two buttons themselves.
class CounterRow : public Component {
 public:
  Ref<Button> minus, plus;

  // Whether the row may hold the focus: either of its buttons can be pressed.
  bool Usable() const;
  // One step down (negative) or up; false when that button is missing or cannot be pressed.
  bool Step(int direction);
  void Reflect(Reflector& r) override {
    r.Field("minus", minus);
    r.Field("plus", plus);
  }
};

}  // namespace gl
