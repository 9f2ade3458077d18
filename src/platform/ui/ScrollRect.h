#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// A viewport that shows a window onto a taller content child and scrolls it vertically. The
// content keeps its own width; its height is what its ColumnLayout needs for its active rows
// (else its own rect's height), and its top sits `scrollPosition` above the viewport's top.
// Everything under the viewport is drawn and hit-tested only inside the viewport's rect.
class ScrollRect : public Component {
 public:
  // The child holding the rows; it must be a direct child of this object.
  Ref<GameObject> content;
  // Reference pixels the content is moved up: 0 shows its top. Clamped to
  // 0..contentHeight-viewportHeight each time the UI is laid out.
  float scrollPosition = 0;
  // The player may drag and wheel the list; off, only scripts move it.
  bool vertical = true;
  // Reference pixels one mouse wheel notch moves the list.
  float scrollSensitivity = 60;

  // Clamped to the range of the last layout (only at 0 from below before the first one).
  void ScrollTo(float position);
  // Scrolls as little as brings a row (a descendant of the content) fully into view.
  void ScrollToChild(GameObject* row);
  // The largest scroll position at the last layout, reference pixels; negative before one.
  float maxScroll() const { return maxScroll_; }
  // Called by the layout with the viewport's and the content's heights in reference pixels.
  void SetExtent(float viewportHeight, float contentHeight);

  void Start() override;
  void Reflect(Reflector& r) override {
    r.Field("content", content);
    r.Field("scrollPosition", scrollPosition);
    r.Field("vertical", vertical);
    r.Field("scrollSensitivity", scrollSensitivity);
    r.Method("ScrollTo", &ScrollRect::ScrollTo);
    r.Method("ScrollToChild", &ScrollRect::ScrollToChild);
  }

 private:
  float viewportHeight_ = -1;
  float maxScroll_ = -1;
};

}  // namespace gl
