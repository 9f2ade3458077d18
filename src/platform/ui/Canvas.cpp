#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace gl {
namespace {
// Every canvas that has woken and not yet been destroyed, whether shown or not.
struct LiveCanvases {
  std::vector<Component*> canvases;
};
}  // namespace

void Canvas::Awake() {
  if (Engine* e = Engine::Current()) e->State<LiveCanvases>().canvases.push_back(this);
}

void Canvas::OnDestroy() {
  if (Engine* e = Engine::Current()) std::erase(e->State<LiveCanvases>().canvases, this);
}

std::vector<Canvas*> Canvas::FindAll(Engine& e) {
  std::vector<Canvas*> out;
  for (Component* c : e.InHierarchyOrder(e.State<LiveCanvases>().canvases))
    out.push_back(static_cast<Canvas*>(c));
  return out;
}

}  // namespace gl
