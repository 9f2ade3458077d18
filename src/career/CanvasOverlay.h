#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

// Before a career screen hands over to the next scene, its "Canvas" is drawn over everything
// rather than by a camera, so the loading overlay stays on top while the old scene goes. A
// screen without such an object simply loads.
inline void SwitchCanvasToOverlay() {
  gl::GameObject* canvas = gl::GameObject::Find("Canvas");
  if (!canvas) return;
  if (auto* c = canvas->GetComponent<gl::Canvas>())
    c->renderMode = gl::Canvas::RenderMode::ScreenSpaceOverlay;
}
