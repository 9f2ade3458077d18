#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A widget's rectangle inside its parent's: anchors and pivot in 0..1 of the parent,
// position and size in reference pixels. The window host lays out and hit-tests with it.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f, 100.f};

  void Reflect(Reflector& r) override {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
  }
};

}  // namespace gl
