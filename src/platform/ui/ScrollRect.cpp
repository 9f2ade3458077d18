/*
 * Keeps a scroll position within the range the layout last reported and moves it just far enough
 * to show a row. SetExtent supplies the viewport height and the range that ScrollTo and
 * ScrollToChild work with; both stay at -1 until it first runs.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiLayout.h"

namespace gl {

void ScrollRect::Start() {
  GameObject* c = content.get();
  if (!c)
    Log::Warning("ScrollRect on " + gameObject()->path() + ": no content, so nothing scrolls");
  else if (c->parentObject() != gameObject())
    Log::Warning("ScrollRect on " + gameObject()->path() + ": content " + c->path() +
                 " is not its child, so nothing scrolls");
}

void ScrollRect::ScrollTo(float position) {
  // A negative maxScroll_ means no layout yet, so the upper limit waits for SetExtent, which
  // clamps again.
  scrollPosition = std::max(0.f, maxScroll_ >= 0 ? std::min(position, maxScroll_) : position);
}

void ScrollRect::ScrollToChild(GameObject* row) {
  GameObject* c = content.get();
  // A widget inside a row brings its whole row into view.
  while (row && row->parentObject() != c) row = row->parentObject();
  std::optional<glm::vec2> span = row ? RowSpan(c, row) : std::nullopt;
  if (!span) {
    Log::Warning("ScrollRect on " + gameObject()->path() +
                 ": ScrollToChild takes an active row of the content's column");
    return;
  }
  float view = std::max(0.f, viewportHeight_);
  // In a view of 200 scrolled to 0, a row at 300 to 360 scrolls to 160; a row taller than the view
  // stops at its own top.
  if (span->x < scrollPosition || viewportHeight_ < 0)
    ScrollTo(span->x);
  else if (span->y > scrollPosition + view)
    ScrollTo(std::min(span->x, span->y - view));
}

void ScrollRect::SetExtent(float viewportHeight, float contentHeight) {
  viewportHeight_ = viewportHeight;
  maxScroll_ = std::max(0.f, contentHeight - viewportHeight);
  ScrollTo(scrollPosition);
}

}  // namespace gl
