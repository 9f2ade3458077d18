#pragma once
#include "platform/core/Component.h"
#include "platform/ui/LayoutAlignment.h"

namespace gl {

// What a row and a column share: the active children with a RectTransform sit one after
// another inside the object's rect less the padding. A laid-out child's anchors and
// anchoredPosition are ignored; its sizeDelta is its preferred size. Lengths are reference
// pixels, like RectTransform's.
class LinearLayout : public Component {
 public:
  float spacing = 8;
  float padding = 0;
  // Along the main axis; Start is the left of a row and the top of a column.
  LayoutAlignment childAlignment = LayoutAlignment::Center;
  // Children fill the cross axis; otherwise they keep their own size along it, centred.
  bool expandCross = true;
  // Children share the main axis equally; otherwise each keeps its own size along it.
  bool expandMain = false;

  bool horizontal() const { return horizontal_; }
  void Reflect(Reflector& r) override {
    r.Field("spacing", spacing);
    r.Field("padding", padding);
    r.Field("childAlignment", childAlignment);
    r.Field("expandCross", expandCross);
    r.Field("expandMain", expandMain);
  }

 protected:
  explicit LinearLayout(bool horizontal) : horizontal_(horizontal) {}

 private:
  bool horizontal_;
};

}  // namespace gl
