#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace gl {

class InputField : public Component {
 public:
  int characterLimit = 0;   // 0: no limit
  std::string placeholder;  // shown dimmed while the text is empty and not being edited
  bool interactable = true;
  Event<std::string> onEndEdit;
  Event<std::string> onValueChanged;

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  // The player finished editing (Enter or focus lost): raises onEndEdit with the text.
  void EndEdit();
  void Reflect(Reflector& r) override {
    r.Field("text", text_);
    r.Field("characterLimit", characterLimit);
    r.Field("placeholder", placeholder);
    r.Field("interactable", interactable);
    r.Field("onEndEdit", onEndEdit);
    r.Field("onValueChanged", onValueChanged);
    r.Method("SetText", &InputField::setText);
    r.Method("EndEdit", &InputField::EndEdit);
  }

 private:
  std::string text_;
};

}  // namespace gl
