/*
 * Turns UI objects into screen rectangles. ChildRects first places each child by its own
 * RectTransform, then lets an enabled ScrollRect move its content, and last lets an enabled linear
 * or grid layout overwrite the rectangles of the active children it places. Screen y grows upward,
 * so columns and grids count down from max.y. ExtentOf and RowSpan measure a column in reference
 * pixels through the same RowLengths, so the scroll range and the row positions match.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ScrollRect.h"

namespace gl {
namespace {

UiRect Inset(const UiRect& r, float by) {
  UiRect in{r.min + by, r.max - by};
  // Padding larger than the rect leaves an empty rect at its centre rather than an inverted one.
  in.min = glm::min(in.min, r.centre());
  // A rect from 0 to 10 inset by 8 becomes 8 to 2, then 5 to 5.
  in.max = glm::max(in.max, in.min);
  return in;
}

// Offset of the first item from the start edge. The room is negative when the items overflow, and
// then Center and End let them stick out before that edge.
float Lead(LayoutAlignment a, float room) {
  switch (a) {
    case LayoutAlignment::Start:
      return 0;
    case LayoutAlignment::Center:
      return room * 0.5f;
    case LayoutAlignment::End:
      return room;
  }
  return 0;
}

// Indices of the children a layout places: the active ones with a RectTransform.
std::vector<size_t> LaidOut(const GameObject* parent) {
  std::vector<size_t> out;
  const auto& ch = parent->children();
  for (size_t i = 0; i < ch.size(); ++i)
    if (ch[i]->activeSelf() && ch[i]->GetComponent<RectTransform>()) out.push_back(i);
  return out;
}

// Works out the lengths along the main axis first, since the alignment needs their total, then
// places each child after the last. Children it skips keep the rectangle ChildRects gave them.
void Linear(const LinearLayout& l, const GameObject* parent, const UiRect& rect, float scale,
            std::vector<UiRect>& out) {
  std::vector<size_t> placed = LaidOut(parent);
  if (placed.empty()) return;
  // Axis 0 is x; a column runs along y, top down, so its main-axis positions are flipped.
  const int main = l.horizontal() ? 0 : 1, cross = 1 - main;
  UiRect in = Inset(rect, std::max(0.f, l.padding) * scale);
  const float gap = std::max(0.f, l.spacing) * scale;
  const float room = in.size()[main];
  const float gaps = gap * float(placed.size() - 1);
  std::vector<float> lengths;
  for (size_t i : placed) {
    float own = parent->children()[i]->GetComponent<RectTransform>()->sizeDelta[main] * scale;
    // With expandMain the children share what the gaps leave: a room of 320 with three children
    // and gaps of 10 gives each 100.
    lengths.push_back(l.expandMain ? std::max(0.f, (room - gaps) / float(placed.size()))
                                   : std::max(0.f, own));
  }
  float total = gaps;
  for (float len : lengths) total += len;
  float at = Lead(l.childAlignment, room - total);
  for (size_t k = 0; k < placed.size(); ++k) {
    const auto* rt = parent->children()[placed[k]]->GetComponent<RectTransform>();
    float crossLen = l.expandCross ? in.size()[cross] : std::max(0.f, rt->sizeDelta[cross] * scale);
    UiRect r;
    // In a column the low edge lies below the top by the distance covered plus the length: top
    // 500, at 40 and length 60 give 400 to 460.
    float lo = main == 0 ? in.min.x + at : in.max.y - at - lengths[k];
    r.min[main] = lo;
    r.max[main] = lo + lengths[k];
    r.min[cross] = in.centre()[cross] - crossLen * 0.5f;
    r.max[cross] = r.min[cross] + crossLen;
    out[placed[k]] = r;
    at += lengths[k] + gap;
  }
}

void Grid(const GridLayout& g, const GameObject* parent, const UiRect& rect, float scale,
          std::vector<UiRect>& out) {
  std::vector<size_t> placed = LaidOut(parent);
  if (placed.empty()) return;
  UiRect in = Inset(rect, std::max(0.f, g.padding) * scale);
  glm::vec2 cell = glm::max(g.cellSize, glm::vec2(0)) * scale;
  glm::vec2 gap = glm::max(g.spacing, glm::vec2(0)) * scale;
  int columns = g.columns;
  if (columns <= 0) {
    float pitch = cell.x + gap.x;
    // The extra gap makes up for the last column, which has none after it: width 320, cells of 100
    // and gaps of 10 give 330 / 110 = 3. The small addend keeps rounding error from losing a
    // column that just fits.
    columns = pitch > 0 ? static_cast<int>(std::floor((in.size().x + gap.x) / pitch + 1e-4f)) : 1;
  }
  // Limiting the columns to the children makes a single short row align by its real width; placed
  // is not empty here, so the limits are in order.
  columns = std::clamp(columns, 1, static_cast<int>(placed.size()));
  float blockWidth = columns * cell.x + (columns - 1) * gap.x;
  float left = in.min.x + Lead(g.childAlignment, in.size().x - blockWidth);
  for (size_t k = 0; k < placed.size(); ++k) {
    // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, all counted from 0.
    int col = static_cast<int>(k) % columns, row = static_cast<int>(k) / columns;
    UiRect r;
    r.min.x = left + col * (cell.x + gap.x);
    r.max.y = in.max.y - row * (cell.y + gap.y);
    r.max.x = r.min.x + cell.x;
    r.min.y = r.max.y - cell.y;
    out[placed[k]] = r;
  }
}

const ColumnLayout* ColumnOf(const GameObject* o) {
  auto* c = o->GetComponent<ColumnLayout>();
  return c && c->enabled() ? c : nullptr;
}

// The rows' lengths down a column, reference pixels, as Linear lays them out when the column is
// exactly as tall as they need.
std::vector<float> RowLengths(const ColumnLayout& l, const GameObject* parent,
                              const std::vector<size_t>& placed) {
  std::vector<float> lengths;
  float sum = 0;
  for (size_t i : placed) {
    float own = parent->children()[i]->GetComponent<RectTransform>()->sizeDelta.y;
    lengths.push_back(std::max(0.f, own));
    sum += lengths.back();
  }
  // Equal shares of a column just as tall as its rows need are their average: 40 and 80 become 60
  // and 60.
  if (l.expandMain)
    for (float& len : lengths) len = sum / float(lengths.size());
  return lengths;
}

// The object the scroll viewport moves: its content, when that is one of its children.
const GameObject* ContentOf(const ScrollRect& s) {
  const GameObject* c = s.content.get();
  return c && c->parentObject() == s.gameObject() ? c : nullptr;
}

float ContentHeight(const GameObject* content, float own) {
  const ColumnLayout* l = ColumnOf(content);
  if (!l) return own;
  std::vector<size_t> placed = LaidOut(content);
  float h = 2 * std::max(0.f, l->padding);
  if (placed.empty()) return h;
  for (float len : RowLengths(*l, content, placed)) h += len;
  return h + std::max(0.f, l->spacing) * float(placed.size() - 1);
}

}  // namespace

std::optional<ScrollExtent> ExtentOf(const ScrollRect& s, const UiRect& rect, float scale) {
  const GameObject* c = ContentOf(s);
  if (!c || scale <= 0) return std::nullopt;
  // PlaceIn works in screen pixels, so the division brings the height back to reference pixels;
  // the check above keeps the scale from being 0.
  float own = PlaceIn(c, rect, scale).size().y / scale;
  return ScrollExtent{rect.size().y / scale, ContentHeight(c, own)};
}

std::optional<glm::vec2> RowSpan(const GameObject* column, const GameObject* row) {
  const ColumnLayout* l = column ? ColumnOf(column) : nullptr;
  if (!l) return std::nullopt;
  std::vector<size_t> placed = LaidOut(column);
  std::vector<float> lengths = RowLengths(*l, column, placed);
  float at = std::max(0.f, l->padding);
  for (size_t k = 0; k < placed.size(); ++k) {
    // With padding 10, spacing 5 and rows of 40 and 60, the second row spans 55 to 115.
    if (column->children()[placed[k]].get() == row) return glm::vec2(at, at + lengths[k]);
    at += lengths[k] + std::max(0.f, l->spacing);
  }
  return std::nullopt;
}

// The anchors pick a box inside the parent, sizeDelta adds to its size, and anchoredPosition
// shifts the pivot point. In a parent 800 wide at scale 1, both anchors and the pivot at 0.5, a
// sizeDelta of 100 and a position of 20 give 370 to 470.
UiRect PlaceIn(const GameObject* o, const UiRect& parent, float scale) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) return parent;
  glm::vec2 amin = parent.min + parent.size() * rt->anchorMin;
  glm::vec2 amax = parent.min + parent.size() * rt->anchorMax;
  glm::vec2 size = (amax - amin) + rt->sizeDelta * scale;
  glm::vec2 pivotAt = glm::mix(amin, amax, rt->pivot) + rt->anchoredPosition * scale;
  UiRect r;
  r.min = pivotAt - size * rt->pivot;
  r.max = r.min + size;
  return r;
}

std::vector<UiRect> ChildRects(const GameObject* parent, const UiRect& rect, float scale) {
  std::vector<UiRect> out;
  out.reserve(parent->children().size());
  // One entry for each child, inactive ones too, because the steps below write to out by child
  // index.
  for (auto& ch : parent->children()) out.push_back(PlaceIn(ch.get(), rect, scale));
  if (auto* s = parent->GetComponent<ScrollRect>(); s && s->enabled())
    if (auto extent = ExtentOf(*s, rect, scale)) {
      // The content hangs from the viewport's top, moved up by the (clamped) scroll position.
      const GameObject* c = ContentOf(*s);
      // The search needs no end check: an extent exists only when ContentOf found the content
      // among the children.
      size_t at = 0;
      while (parent->children()[at].get() != c) ++at;
      float offset = std::clamp(s->scrollPosition, 0.f, extent->maxScroll());
      out[at].max.y = rect.max.y + offset * scale;
      out[at].min.y = out[at].max.y - extent->content * scale;
    }
  if (auto* l = parent->GetComponent<LinearLayout>(); l && l->enabled())
    Linear(*l, parent, rect, scale, out);
  else if (auto* g = parent->GetComponent<GridLayout>(); g && g->enabled())
    Grid(*g, parent, rect, scale, out);
  return out;
}

}  // namespace gl
