#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"

namespace gl {

class Engine;
class GameObject;
class Component;
class Canvas;
class ScrollRect;

// Screen pixels, origin at the bottom left.
struct UiRect {
  glm::vec2 min{0}, max{0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
};
// The part both share; empty (max at min) when they do not meet.
inline UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

enum class PointerPhase { Began, Moved, Ended, Canceled };
enum class WidgetState { Normal, Highlighted, Pressed, Disabled };

// Lays the widget trees out on the screen and routes pointer, touch and key input to them.
// Knows nothing of GL, so tests drive it with injected events.
class UiSystem {
 public:
  struct Node {
    GameObject* object;
    UiRect rect;
    float scale;  // reference pixels to screen pixels
    // Under a scroll viewport, the part of the screen it may show in: it is drawn and takes the
    // pointer only there. None when nothing clips it.
    std::optional<UiRect> clip;
    bool Shows(glm::vec2 p) const { return rect.Contains(p) && (!clip || clip->Contains(p)); }
  };

  // Recomputes every rectangle for the screen size (canvases by sorting order, each tree in
  // hierarchy order: the drawing order).
  void Layout(Engine& engine, glm::ivec2 screen);
  const std::vector<Node>& nodes() const { return nodes_; }
  const Node* NodeOf(const GameObject* o) const;

  // One pointer (the mouse is id 0, touches their finger id + 1). A press inside a scroll
  // viewport that moves more than a few pixels scrolls it and clicks nothing.
  void Pointer(int id, glm::vec2 pos, PointerPhase phase);
  // Mouse wheel notches at a point, positive away from the player (up the list); true when a
  // scroll viewport there moved.
  bool Wheel(glm::vec2 pos, float notches);
  // Text typed while an input field is being edited.
  void TextInput(const std::string& utf8);
  // Key presses by SDL name, and a pad's buttons by theirs; true when the UI used the key (an
  // input field being edited takes them all).
  bool Key(const std::string& key);

  // The topmost widget under a point that takes pointer input (the drawing order reversed),
  // and whether anything drawn there blocks the pointer from what lies beneath.
  Component* HitTest(glm::vec2 pos, bool* blocked = nullptr) const;
  // The topmost node drawn at a point that takes the pointer or scrolls, or null.
  const Node* TopmostNodeAt(glm::vec2 pos) const { return TopmostAt(pos, true); }
  WidgetState StateOf(const Component* widget) const;
  // Starts editing a field as a tap on it would (a key's confirm on a focused field).
  void BeginEditing(InputField* field);
  InputField* editing() const { return editing_.get(); }
  Dropdown* openDropdown() const { return open_.get(); }
  // Screen rectangles of the open dropdown's options, in option order.
  std::vector<UiRect> DropdownItems() const;
  // Called when editing starts or stops, so the host can switch the system's text input.
  void (*textInputSwitch)(bool on) = nullptr;

 private:
  // A press that may become a drag of a scroll viewport.
  struct Drag {
    Ref<ScrollRect> scroll;
    glm::vec2 start;
    float startPosition;  // the viewport's scrollPosition at the press
    float scale;
    bool scrolling = false;
  };
  void EndEditing();
  // Leaves the field with the text it had when editing began.
  void CancelEditing();
  // The topmost node that takes the pointer at p: a control or an image, and with
  // `viewports` a scroll viewport too.
  const Node* TopmostAt(glm::vec2 p, bool viewports) const;
  // The innermost scroll viewport the player may move at p, and its scale.
  ScrollRect* ScrollRectAt(glm::vec2 p, float* scale) const;
  std::vector<Node> nodes_;
  std::map<const GameObject*, size_t> index_;
  std::map<int, Ref<Component>> pressed_;
  std::map<int, Drag> drags_;
  Ref<Component> hovered_;
  Ref<InputField> editing_;
  std::string textBeforeEditing_;
  Ref<Dropdown> open_;
  // The top of the screen an open list may use: below the band a ScreenInset holds.
  float listTop_ = 0;
};

// Reference pixels to screen pixels for a canvas on this screen.
float CanvasScale(const Canvas& canvas, glm::ivec2 screen);
// Where a widget lies on the screen, laid out as the window host lays out its canvas; none
// when the widget is hidden or outside a canvas. For components that read touches themselves.
// Under a scroll viewport this is where the widget lies, seen or not.
std::optional<UiRect> ScreenRectOf(const GameObject* widget, glm::ivec2 screen);

// The component on an object that takes pointer input, or null.
Component* SelectableOf(const GameObject* o);
bool Interactable(const Component* selectable);

}  // namespace gl
