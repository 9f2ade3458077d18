#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace gl {
namespace {

template <class T>
T* Live(const GameObject* o) {
  T* t = o->GetComponent<T>();
  return t && t->enabled() ? t : nullptr;
}

// The left edge gives minValue and the right edge maxValue: on a rect from x 100 to 300 with a
// range of 0 to 10, a pointer at 150 sets 2.5. Points outside clamp to the nearer end, and the
// minimum width of 1 avoids dividing by zero.
void SlideTo(Slider* s, const UiRect& r, glm::vec2 p) {
  float w = std::max(1.f, r.size().x);
  float t = std::clamp((p.x - r.min.x) / w, 0.f, 1.f);
  s->setValue(s->minValue + t * (s->maxValue - s->minValue));
}

// Reference pixels a press moves before it is a drag of a list rather than a tap.
constexpr float kDragStart = 12;

void PopLastCharacter(std::string& s) {
  if (s.empty()) return;
  // UTF-8 continuation bytes have the form 10xxxxxx, so step back to the lead byte and cut there;
  // a two-byte letter goes as a whole.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.resize(i);
}

// Screen pixels at the top held by a ScreenInset on the last layout: a banner shown this frame
// moves the canvases that keep clear of it from the next.
struct TopInset {
  float pixels = 0;
};

// With the origin at the bottom left, lowering max.y frees the top: an inset of 100 on a 1080 high
// screen leaves 0 to 980. The inset takes at most half the height.
UiRect RootRect(const Canvas& c, glm::vec2 screen) {
  float top = c.clearOfTopInset && Engine::Current()
                  ? std::clamp(Engine::Current()->State<TopInset>().pixels, 0.f, screen.y * 0.5f)
                  : 0.f;
  return UiRect{{0, 0}, {screen.x, screen.y - top}};
}

}  // namespace

// A reference of 800x600 on a 1600x600 screen gives sqrt(2 * 1), about 1.41. The reference is
// raised to at least 1 so a zero size cannot divide.
float CanvasScale(const Canvas& c, glm::ivec2 screen) {
  glm::vec2 ref = glm::max(c.referenceResolution, glm::vec2(1));
  glm::vec2 scr(screen);
  // Halfway (in log terms) between matching the width and matching the height.
  return std::sqrt((scr.x / ref.x) * (scr.y / ref.y));
}

std::optional<UiRect> ScreenRectOf(const GameObject* widget, glm::ivec2 screen) {
  if (!widget || !widget->activeInHierarchy()) return std::nullopt;
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  // The outermost canvas lays out the whole tree, as Layout does with canvases inside canvases.
  for (const GameObject* g = widget; g; g = g->parentObject()) {
    if (g->offScreen) return std::nullopt;
    chain.push_back(g);
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) canvas = c;
  }
  if (!canvas) return std::nullopt;
  while (chain.back() != canvas->gameObject()) chain.pop_back();
  float scale = CanvasScale(*canvas, screen);
  UiRect r = PlaceIn(chain.back(), RootRect(*canvas, glm::vec2(screen)), scale);
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const GameObject* parent = chain[i + 1];
    const auto& siblings = parent->children();
    size_t at = 0;
    while (siblings[at].get() != chain[i]) ++at;
    r = ChildRects(parent, r, scale)[at];
  }
  return r;
}

// A control with interactable off is still returned, so it keeps catching the pointer; callers ask
// Interactable before acting on it.
Component* SelectableOf(const GameObject* o) {
  if (auto* b = Live<Button>(o)) return b;
  if (auto* t = Live<Toggle>(o)) return t;
  if (auto* s = Live<Slider>(o)) return s;
  if (auto* d = Live<Dropdown>(o)) return d;
  if (auto* f = Live<InputField>(o)) return f;
  return nullptr;
}

bool Interactable(const Component* c) {
  if (!c || !c->isActiveAndEnabled()) return false;
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(c)) return t->interactable;
  if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(c)) return d->interactable;
  if (auto* f = dynamic_cast<const InputField*>(c)) return f->interactable;
  return false;
}

void UiSystem::Layout(Engine& engine, glm::ivec2 screen) {
  nodes_.clear();
  index_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::FindAll(engine))
    if (c->enabled()) canvases.push_back(c);
  // A canvas inside another canvas is laid out as part of its parent's tree.
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                [](Canvas* c) {
                                  GameObject* p = c->gameObject()->parentObject();
                                  return p && p->GetComponentInParent<Canvas>();
                                }),
                 canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  glm::vec2 scr(screen);
  for (Canvas* c : canvases) {
    float scale = CanvasScale(*c, screen);
    auto visit = [&](auto&& self, GameObject* o, const UiRect& r,
                     const std::optional<UiRect>& clip) -> void {
      if (!o->activeSelf() || o->offScreen) return;
      index_[o] = nodes_.size();
      nodes_.push_back({o, r, scale, clip});
      std::optional<UiRect> inner = clip;
      if (auto* s = Live<ScrollRect>(o)) {
        if (auto extent = ExtentOf(*s, r, scale)) s->SetExtent(extent->viewport, extent->content);
        inner = clip ? Intersect(*clip, r) : r;
      }
      std::vector<UiRect> placed = ChildRects(o, r, scale);
      for (size_t i = 0; i < placed.size(); ++i)
        self(self, o->children()[i].get(), placed[i], inner);
    };
    GameObject* root = c->gameObject();
    if (root->activeInHierarchy())
      visit(visit, root, PlaceIn(root, RootRect(*c, scr), scale), std::nullopt);
  }
  float top = 0;
  for (const Node& n : nodes_)
    if (auto* inset = n.object->GetComponent<ScreenInset>();
        inset && inset->enabled() && n.object->activeInHierarchy())
      top = std::max(top, scr.y - n.rect.min.y);
  engine.State<TopInset>().pixels = top;
  listTop_ = scr.y - std::clamp(top, 0.f, scr.y);
}

// The pointer goes into nodes_, so it must not be kept past the next Layout.
const UiSystem::Node* UiSystem::NodeOf(const GameObject* o) const {
  auto it = index_.find(o);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

const UiSystem::Node* UiSystem::TopmostAt(glm::vec2 p, bool viewports) const {
  for (size_t i = nodes_.size(); i-- > 0;) {
    const Node& n = nodes_[i];
    if (!n.Shows(p)) continue;
    if (SelectableOf(n.object) || Live<Image>(n.object) ||
        (viewports && Live<ScrollRect>(n.object)))
      return &n;
  }
  return nullptr;
}

// Climbs from the topmost node, so an image inside a button counts as the button. The climb ends
// at the nearest canvas object, after testing that object itself. A plain image sets blocked even
// though null is returned.
Component* UiSystem::HitTest(glm::vec2 p, bool* blocked) const {
  const Node* n = TopmostAt(p, false);
  if (blocked) *blocked = n != nullptr;
  if (!n) return nullptr;
  for (const GameObject* g = n->object; g; g = g->parentObject()) {
    if (Component* s = SelectableOf(g)) return s;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Viewports count as hits here, so the gaps between rows scroll too. One with vertical off is
// passed over for the next one outwards; scale is written only when a viewport is found.
ScrollRect* UiSystem::ScrollRectAt(glm::vec2 p, float* scale) const {
  const Node* n = TopmostAt(p, true);
  if (!n) return nullptr;
  for (const GameObject* g = n->object; g; g = g->parentObject()) {
    if (auto* s = Live<ScrollRect>(g); s && s->vertical) {
      const Node* at = NodeOf(g);
      if (scale) *scale = at ? at->scale : n->scale;
      return s;
    }
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiSystem::Wheel(glm::vec2 p, float notches) {
  if (open_) return false;
  ScrollRect* s = ScrollRectAt(p, nullptr);
  if (!s || notches == 0) return false;
  float was = s->scrollPosition;
  // A notch away from the player shows what lies above: the list moves down.
  s->ScrollTo(was - notches * s->scrollSensitivity);
  return s->scrollPosition != was;
}

std::vector<UiRect> UiSystem::DropdownItems() const {
  std::vector<UiRect> out;
  Dropdown* d = open_.get();
  const Node* n = d ? NodeOf(d->gameObject()) : nullptr;
  if (!n) return out;
  float h = n->rect.size().y;
  float total = h * d->options.size();
  // The list hangs below the control, or rises above it when only that fits. A banner's band
  // at the top is someone else's screen: a list that fits neither way is slid over its own
  // control, kept inside the screen and under the band.
  float bottom;
  if (n->rect.min.y - total >= 0)
    bottom = n->rect.min.y - total;
  else if (n->rect.max.y + total <= listTop_)
    bottom = n->rect.max.y;
  else
    bottom = std::max(0.f, listTop_ - total);
  // Options read top to bottom in their order, whichever way the list opens.
  for (size_t i = 0; i < d->options.size(); ++i) {
    UiRect r = n->rect;
    r.max.y = bottom + total - h * i;
    r.min.y = r.max.y - h;
    out.push_back(r);
  }
  return out;
}

// Disabled outranks pressed, and pressed outranks highlighted.
WidgetState UiSystem::StateOf(const Component* w) const {
  if (!Interactable(w)) return WidgetState::Disabled;
  for (auto& [id, p] : pressed_)
    if (p.get() == w) return WidgetState::Pressed;
  if (hovered_.get() == w) return WidgetState::Highlighted;
  return WidgetState::Normal;
}

void UiSystem::BeginEditing(InputField* f) {
  if (!f || !Interactable(f) || editing_.get() == f) return;
  if (editing_) EndEditing();
  editing_ = f;
  textBeforeEditing_ = f->text();
  if (textInputSwitch) textInputSwitch(true);
}

void UiSystem::EndEditing() {
  InputField* f = editing_.get();
  // Cleared before EndEdit, so its listeners already see that no field is being edited.
  editing_ = nullptr;
  if (textInputSwitch) textInputSwitch(false);
  if (f) f->EndEdit();
}

void UiSystem::CancelEditing() {
  InputField* f = editing_.get();
  editing_ = nullptr;
  if (textInputSwitch) textInputSwitch(false);
  // Nothing was entered, so nothing is handed on: the field just shows what it held.
  if (f) f->setText(textBeforeEditing_);
}

void UiSystem::Pointer(int id, glm::vec2 p, PointerPhase phase) {
  if (phase == PointerPhase::Began) {
    if (Dropdown* d = open_.get()) {
      // An open list takes the next press: an option picks it, anywhere else just closes.
      auto items = DropdownItems();
      open_ = nullptr;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Contains(p) && Interactable(d)) d->setValue(static_cast<int>(i));
      return;
    }
    Component* hit = HitTest(p);
    if (editing_ && hit != editing_.get()) EndEditing();
    drags_.erase(id);
    float scale = 1;
    // A slider takes its own drags sideways; anything else in a list may start a scroll.
    if (ScrollRect* s = dynamic_cast<Slider*>(hit) ? nullptr : ScrollRectAt(p, &scale))
      drags_[id] = Drag{s, p, s->scrollPosition, scale};
    if (!Interactable(hit)) return;
    pressed_[id] = hit;
    if (auto* s = dynamic_cast<Slider*>(hit))
      if (const Node* n = NodeOf(s->gameObject())) SlideTo(s, n->rect, p);
    return;
  }
  if (phase == PointerPhase::Moved) {
    if (id == 0) hovered_ = HitTest(p);
    if (auto d = drags_.find(id); d != drags_.end()) {
      Drag& drag = d->second;
      ScrollRect* s = drag.scroll.get();
      if (!s) {
        drags_.erase(d);
      } else {
        if (!drag.scrolling && glm::length(p - drag.start) > kDragStart * drag.scale) {
          // From here the press is a scroll: the row it began on is not clicked.
          drag.scrolling = true;
          pressed_.erase(id);
        }
        // The content follows the finger: moving up shows rows further down.
        if (drag.scrolling) s->ScrollTo(drag.startPosition + (p.y - drag.start.y) / drag.scale);
      }
    }
    auto it = pressed_.find(id);
    if (it != pressed_.end())
      if (auto* s = dynamic_cast<Slider*>(it->second.get()))
        if (Interactable(s))
          if (const Node* n = NodeOf(s->gameObject())) SlideTo(s, n->rect, p);
    return;
  }
  drags_.erase(id);
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  Component* was = it->second.get();
  pressed_.erase(it);
  if (phase == PointerPhase::Canceled || !was || HitTest(p) != was || !Interactable(was)) return;
  if (auto* b = dynamic_cast<Button*>(was)) {
    b->Press();
  } else if (auto* t = dynamic_cast<Toggle*>(was)) {
    t->setIsOn(!t->isOn());
  } else if (auto* d = dynamic_cast<Dropdown*>(was)) {
    if (!d->options.empty()) open_ = d;
  } else if (auto* f = dynamic_cast<InputField*>(was)) {
    BeginEditing(f);
  }
}

void UiSystem::TextInput(const std::string& utf8) {
  if (InputField* f = editing_.get()) {
    // A field disabled while being edited ends the edit and drops this text.
    if (!Interactable(f)) return EndEditing();
    f->setText(f->text() + utf8);
  }
}

bool UiSystem::Key(const std::string& key) {
  InputField* f = editing_.get();
  if (!f) return false;
  // Enter or a pad's A keeps what was typed; Escape or B leaves the field as it was, so a
  // player with only a pad, who cannot type, always has a way out.
  if (key == "Return" || key == "Keypad Enter" || key == pad::A) {
    EndEditing();
  } else if (key == "Escape" || key == pad::B || key == pad::Back) {
    CancelEditing();
  } else if (key == "Backspace") {
    std::string t = f->text();
    PopLastCharacter(t);
    f->setText(t);
  }
  return true;
}

}  // namespace gl
