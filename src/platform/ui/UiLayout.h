#pragma once
#include <vector>

#include "platform/ui/UiSystem.h"

namespace gl {

// The object's rectangle inside its parent's by its own RectTransform; an object without one
// fills the parent's.
UiRect PlaceIn(const GameObject* o, const UiRect& parent, float scale);

// The rectangle of every child of `parent` (in child order) when the parent lies at `rect`:
// placed by the parent's row, column or grid layout when it has one enabled, else by each
// child's own RectTransform. Both the window's layout and ScreenRectOf go through here, so what
// is drawn is what is hit-tested. `scale` turns reference pixels into screen pixels.
std::vector<UiRect> ChildRects(const GameObject* parent, const UiRect& rect, float scale);

}  // namespace gl
