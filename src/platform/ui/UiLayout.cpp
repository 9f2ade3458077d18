#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"

namespace gl {
namespace {

UiRect Inset(const UiRect& r, float by) {
  UiRect in{r.min + by, r.max - by};
  // Padding larger than the rect leaves an empty rect at its centre rather than an inverted one.
  in.min = glm::min(in.min, r.centre());
  in.max = glm::max(in.max, in.min);
  return in;
}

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
    columns = pitch > 0 ? static_cast<int>(std::floor((in.size().x + gap.x) / pitch + 1e-4f)) : 1;
  }
  columns = std::clamp(columns, 1, static_cast<int>(placed.size()));
  float blockWidth = columns * cell.x + (columns - 1) * gap.x;
  float left = in.min.x + Lead(g.childAlignment, in.size().x - blockWidth);
  for (size_t k = 0; k < placed.size(); ++k) {
    int col = static_cast<int>(k) % columns, row = static_cast<int>(k) / columns;
    UiRect r;
    r.min.x = left + col * (cell.x + gap.x);
    r.max.y = in.max.y - row * (cell.y + gap.y);
    r.max.x = r.min.x + cell.x;
    r.min.y = r.max.y - cell.y;
    out[placed[k]] = r;
  }
}

}  // namespace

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
  for (auto& ch : parent->children()) out.push_back(PlaceIn(ch.get(), rect, scale));
  if (auto* l = parent->GetComponent<LinearLayout>(); l && l->enabled())
    Linear(*l, parent, rect, scale, out);
  else if (auto* g = parent->GetComponent<GridLayout>(); g && g->enabled())
    Grid(*g, parent, rect, scale, out);
  return out;
}

}  // namespace gl
