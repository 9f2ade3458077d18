/*
 * Gives the UI widgets their behaviour. The setters that notify return early when nothing would
 * change, and otherwise store the new value before invoking the change event, so a listener that
 * reads the widget sees the new value and one that sets the same value again does not loop. Text
 * reports its changes to the transcript instead, and only while it belongs to an object.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transcript.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gl {

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  if (gameObject()) Transcript::Emit("text", {{"path", gameObject()->path()}, {"value", t}});
}

void Text::Reflect(Reflector& r) {
  if (r.mode() == Reflector::Mode::Read) {
    r.Field("text", text_);
  } else {
    r.Field("text", text_);
  }
  r.Field("color", color);
  r.Field("fontSize", fontSize);
  r.Field("font", font);
  r.Field("alignment", alignment);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("backingColor", backingColor);
  r.Field("backingPadding", backingPadding);
  r.Method("SetText", &Text::setText);
}

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

// Puts the two ends in order first, since std::clamp is undefined when the low bound exceeds the
// high one; a slider from 10 to 0 accepts 0..10.
float Slider::Fit(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}
void Slider::setValue(float v) {
  v = Fit(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}
void Slider::SetValueWithoutNotify(float v) { value_ = Fit(v); }

void Dropdown::setValue(int v) {
  // With no options the last index would be -1, so it is held at 0; with three options, a value of
  // 7 becomes 2.
  int last = std::max(0, static_cast<int>(options.size()) - 1);
  v = std::clamp(v, 0, last);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void InputField::setText(const std::string& t) {
  // The limit counts characters, so a cut never leaves half of one behind.
  std::string clipped = characterLimit > 0 ? Utf8Prefix(t, static_cast<size_t>(characterLimit)) : t;
  if (clipped == text_) return;
  text_ = clipped;
  onValueChanged.Invoke(text_);
}
void InputField::EndEdit() { onEndEdit.Invoke(text_); }

}  // namespace gl
