#pragma once
#include <optional>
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

class ScrollRect;

// A scroll viewport's height and its content's, reference pixels, when the viewport lies at
// `rect`; none when the viewport has no content child to scroll.
struct ScrollExtent {
  float viewport = 0, content = 0;
  float maxScroll() const { return content > viewport ? content - viewport : 0.f; }
};
std::optional<ScrollExtent> ExtentOf(const ScrollRect& scroll, const UiRect& rect, float scale);

// Where a row of a column lies, reference pixels down from its parent's top (x is the row's
// top, y its bottom); none when the parent's enabled ColumnLayout does not place the row.
std::optional<glm::vec2> RowSpan(const GameObject* column, const GameObject* row);

}  // namespace gl
