#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transcript.h"
#include "platform/render/Camera.h"
#include "platform/ui/BackKeyControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/CounterRow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace gl {
namespace {

bool AnyPressed(const InputState& in, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (in.GetKeyDown(k)) return true;
  return false;
}

glm::vec2 Direction(const InputState& in) {
  if (AnyPressed(in, {"Up", pad::Up, pad::StickUp})) return {0, 1};
  if (AnyPressed(in, {"Down", pad::Down, pad::StickDown})) return {0, -1};
  if (AnyPressed(in, {"Left", pad::Left, pad::StickLeft})) return {-1, 0};
  if (AnyPressed(in, {"Right", pad::Right, pad::StickRight})) return {1, 0};
  return {0, 0};
}

ScrollRect* ScrollOf(const GameObject* o) {
  for (const GameObject* g = o->parentObject(); g; g = g->parentObject())
    if (auto* s = g->GetComponent<ScrollRect>(); s && s->enabled()) return s;
  return nullptr;
}

bool Within(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parentObject())
    if (o == root) return true;
  return false;
}

CounterRow* LiveCounterRow(const GameObject* o) {
  auto* r = o->GetComponent<CounterRow>();
  return r && r->Usable() ? r : nullptr;
}

// A counter row's own step buttons are not focused one by one: the row stands for both.
bool StepOfCounterRow(const Component* c) {
  for (const GameObject* g = c->gameObject()->parentObject(); g; g = g->parentObject())
    if (CounterRow* r = LiveCounterRow(g); r && (r->minus.get() == c || r->plus.get() == c))
      return true;
  return false;
}

// How far off the line of travel a control lies: 0 when the two overlap across it.
float Across(const UiRect& from, const UiRect& to, glm::vec2 dir) {
  int axis = dir.x != 0 ? 1 : 0;
  float gap = std::max(to.min[axis] - from.max[axis], from.min[axis] - to.max[axis]);
  return std::max(0.f, gap);
}

// Where the focus starts on a screen: the first control of the part of the screen that holds
// the most of them (the open panel, the dialog on top; a later one where two hold as many), so
// a lone button at the side (the garage's settings switch, the browsing arrows) does not.
// The parts are the objects just under each root. A screen's way back (a BackKeyControl's
// control) is the back key's already, so the focus starts on the next control where there is one.
Component* FirstOfScreen(Engine& engine, const std::vector<FocusNavigator::Candidate>& all) {
  if (all.empty()) return nullptr;
  auto partOf = [](const GameObject* o) {
    while (o->parentObject() && o->parentObject()->parentObject()) o = o->parentObject();
    return o;
  };
  std::vector<std::pair<const GameObject*, int>> parts;
  for (const auto& c : all) {
    const GameObject* p = partOf(c.control->gameObject());
    auto it = std::find_if(parts.begin(), parts.end(), [&](auto& e) { return e.first == p; });
    if (it == parts.end())
      parts.push_back({p, 1});
    else
      ++it->second;
  }
  const GameObject* best = nullptr;
  int most = 0;
  for (auto& [p, n] : parts)
    if (n >= most) best = p, most = n;
  std::vector<const Component*> backs;
  for (BackKeyControl* b : engine.FindObjectsOfType<BackKeyControl>())
    for (const Ref<Button>& c : b->controls) backs.push_back(c.get());
  Component* first = nullptr;
  for (const auto& c : all) {
    if (!Within(c.control->gameObject(), best)) continue;
    if (std::find(backs.begin(), backs.end(), c.control) == backs.end()) return c.control;
    if (!first) first = c.control;
  }
  return first ? first : all.front().control;
}

}  // namespace

FocusNavigator& FocusNavigatorOf(Engine& engine) {
  struct Holder {
    std::unique_ptr<FocusNavigator> navigator;
  };
  Holder& h = engine.State<Holder>();
  if (!h.navigator) {
    h.navigator = std::make_unique<FocusNavigator>(engine);
    engine.AddSubsystem(h.navigator.get());
  }
  return *h.navigator;
}

void FocusNavigator::SceneActivated() {
  focused_ = nullptr;
  lastRect_.reset();
}

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates(glm::ivec2 screen) {
  layout_.Layout(engine_, screen);
  std::vector<Candidate> out;
  for (const UiSystem::Node& n : layout_.nodes()) {
    if (n.rect.empty() || !n.object->activeInHierarchy()) continue;
    Component* c = SelectableOf(n.object);
    CounterRow* row = c ? nullptr : LiveCounterRow(n.object);
    if (row) c = row;
    if (!c || (!row && (!Interactable(c) || StepOfCounterRow(c)))) continue;
    UiRect seen = n.clip ? Intersect(n.rect, *n.clip) : n.rect;
    if (!seen.empty()) {
      // Under another screen (a prompt, a shade) a control is out of reach, as for a finger.
      // A row's middle is its own backing or label, never one of its buttons.
      const UiSystem::Node* top = row ? layout_.TopmostNodeAt(seen.centre()) : nullptr;
      if (row ? top && Within(top->object, n.object) : layout_.HitTest(seen.centre()) == c)
        out.push_back({c, n.rect});
      continue;
    }
    // Scrolled out of its list: reachable while the list itself is, and scrolled to on focus.
    if (ScrollRect* s = ScrollOf(n.object))
      if (const UiSystem::Node* list = layout_.NodeOf(s->gameObject()))
        if (const UiSystem::Node* top = layout_.TopmostNodeAt(list->rect.centre());
            top && Within(top->object, s->gameObject()))
          out.push_back({c, n.rect});
  }
  return out;
}

std::vector<Component*> FocusNavigator::Focusable(glm::ivec2 screen) {
  std::vector<Component*> out;
  for (const Candidate& c : Candidates(screen)) out.push_back(c.control);
  return out;
}

std::optional<UiRect> FocusNavigator::FrameRect(glm::ivec2 screen) const {
  if (!shown()) return std::nullopt;
  return ScreenRectOf(focused_->gameObject(), screen);
}

void FocusNavigator::Focus(Component* c) {
  if (focused_.get() == c) return;
  focused_ = c;
  if (!c) return;
  if (ScrollRect* s = ScrollOf(c->gameObject())) s->ScrollToChild(c->gameObject());
  Transcript::Emit("ui_focus", {{"path", c->gameObject()->path()}});
}

bool FocusNavigator::Adjust(Component* c, int step) {
  if (auto* s = dynamic_cast<Slider*>(c)) {
    float range = std::fabs(s->maxValue - s->minValue);
    float by = s->wholeNumbers ? 1.f : range / 10.f;
    s->setValue(s->value() + (s->maxValue >= s->minValue ? by : -by) * step);
    return true;
  }
  if (auto* d = dynamic_cast<Dropdown*>(c)) {
    d->setValue(d->value() + step);
    return true;
  }
  if (auto* row = dynamic_cast<CounterRow*>(c)) {
    // At its limit (a step button that cannot be pressed) the row keeps the focus all the same,
    // as a slider at its end does.
    row->Step(step);
    return true;
  }
  return false;
}

void FocusNavigator::Confirm(Component* c) {
  if (auto* b = dynamic_cast<Button*>(c)) {
    b->Press();
  } else if (auto* t = dynamic_cast<Toggle*>(c)) {
    t->setIsOn(!t->isOn());
  } else if (auto* d = dynamic_cast<Dropdown*>(c)) {
    // Steps through the options, round to the first after the last.
    if (!d->options.empty())
      d->setValue(d->value() + 1 < static_cast<int>(d->options.size()) ? d->value() + 1 : 0);
  } else if (auto* f = dynamic_cast<InputField*>(c)) {
    if (beginEditing) beginEditing(f);
  } else if (auto* row = dynamic_cast<CounterRow*>(c)) {
    row->Step(1);
  }
}

void FocusNavigator::BeforeUpdate() {
  InputState& in = engine_.input();
  bool pointed = in.pointerPressed();
  for (const Touch& t : in.touches()) pointed = pointed || t.phase == TouchPhase::Began;
  if (pointed) shown_ = false, pointerUsed_ = true;
  if (in.keyCapture()) return;
  if (in.drivingClaimed()) {
    shown_ = false;
    driving_ = true;
    return;
  }
  // A pause or a race's end taken with the keys or a pad shows its focus at once.
  if (std::exchange(driving_, false) && !pointerUsed_) shown_ = true;
  glm::vec2 dir = Direction(in);
  bool confirm = AnyPressed(in, {"Return", "Keypad Enter", pad::A});
  if (dir == glm::vec2(0) && !confirm && !shown_) return;
  if (dir != glm::vec2(0) || confirm) pointerUsed_ = false;

  glm::ivec2 screen = Camera::screenSize();
  std::vector<Candidate> all = Candidates(screen);
  auto at = std::find_if(all.begin(), all.end(),
                         [&](const Candidate& c) { return c.control == focused_.get(); });
  if (at != all.end()) lastRect_ = at->rect;
  if (at == all.end()) {
    if (focused_ && !focused_->gameObject()->activeInHierarchy()) focused_ = nullptr;
    // The focused control went away (its panel closed, the scene changed): a control shown in
    // its place takes the focus (a page's "next" button after another's), else the screen's
    // first; the key that showed it does nothing more.
    Component* same = nullptr;
    if (focused_ == nullptr && lastRect_)
      for (const Candidate& c : all)
        if (!same && lastRect_->Contains(c.rect.centre())) same = c.control;
    Focus(same ? same : FirstOfScreen(engine_, all));
    if (dir != glm::vec2(0) || confirm) shown_ = focused_ != nullptr;
    return;
  }
  if (!shown_ && (dir != glm::vec2(0) || confirm)) {
    // The first key after the mouse or a finger only shows where the focus is.
    shown_ = true;
    return;
  }
  if (confirm) {
    Confirm(at->control);
    return;
  }
  if (dir == glm::vec2(0)) return;
  if (dir.y == 0 && Adjust(at->control, dir.x > 0 ? 1 : -1)) return;
  // Counter rows side by side in a grid are walked in reading order by up and down, since left
  // and right set their values: every row is reached, and past the first or the last the focus
  // leaves the group as anywhere else.
  if (dir.y != 0 && dynamic_cast<CounterRow*>(at->control)) {
    const GameObject* group = at->control->gameObject()->parentObject();
    std::vector<Component*> rows;
    for (const Candidate& c : all)
      if (dynamic_cast<CounterRow*>(c.control) && c.control->gameObject()->parentObject() == group)
        rows.push_back(c.control);
    auto i = std::find(rows.begin(), rows.end(), at->control) - rows.begin();
    auto next = dir.y < 0 ? i + 1 : i - 1;
    if (next >= 0 && next < static_cast<long>(rows.size())) {
      Focus(rows[next]);
      return;
    }
  }
  const UiRect from = at->rect;
  // Within a quarter turn either side of the way pressed, nearest first and straight ahead
  // before off to the side; only when nothing lies there, anything further that way, so no
  // control is ever out of reach.
  Component* best = nullptr;
  bool bestInCone = false;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    if (c.control == at->control) continue;
    float along = glm::dot(c.rect.centre() - from.centre(), dir);
    if (along <= 1) continue;
    float across = Across(from, c.rect, dir);
    bool inCone = across <= along;
    // Measured between the facing edges, so the next control in a row beats a smaller one
    // nearer by its centre but off the row; the centres only break ties.
    int axis = dir.x != 0 ? 0 : 1;
    float gap = std::max(
        0.f, dir[axis] > 0 ? c.rect.min[axis] - from.max[axis] : from.min[axis] - c.rect.max[axis]);
    float score = gap + 3 * across + 0.01f * along;
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = c.control;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  if (best) Focus(best);
}

}  // namespace gl
