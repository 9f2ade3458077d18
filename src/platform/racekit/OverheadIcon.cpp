#include "platform/racekit/OverheadIcon.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gl {

namespace {
// What a graphic must show at least to count as drawn: a shade at a few percent still reads.
constexpr float kVisibleAlpha = 0.02f;
// Frames a footprint of the HUD is used for.
constexpr int64_t kRefreshFrames = 6;

const Canvas* CanvasOf(const GameObject* o) {
  const Canvas* found = nullptr;
  for (const GameObject* g = o; g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}
}  // namespace

HudFootprint& HudFootprint::Get() { return Engine::Current()->Service<HudFootprint>(); }

const std::vector<HudFootprint::Drawn>& HudFootprint::drawn() {
  glm::ivec2 screen = Camera::screenSize();
  // Laying the whole screen out means finding every canvas among hundreds of scenery objects,
  // which would cost more than the race's own logic if done each frame. The HUD moves seldom,
  // and the icons draw beneath it, so a footprint a few frames old only lets an icon show
  // through a panel's shade for a moment.
  if (frame_ >= 0 && Time::frameCount() - frame_ < kRefreshFrames && Time::frameCount() >= frame_ &&
      screen_ == screen)
    return drawn_;
  frame_ = Time::frameCount();
  screen_ = screen;
  drawn_.clear();
  UiSystem ui;
  ui.Layout(*Engine::Current(), screen);
  for (const UiSystem::Node& n : ui.nodes()) {
    bool shows = false;
    if (auto* img = n.object->GetComponent<Image>(); img && img->enabled())
      shows = img->color.a > kVisibleAlpha;
    if (auto* txt = n.object->GetComponent<Text>(); txt && txt->enabled())
      shows = shows || (!txt->text().empty() && txt->color.a > kVisibleAlpha);
    if (!shows || n.rect.empty()) continue;
    const Canvas* canvas = CanvasOf(n.object);
    UiRect r = n.clip ? Intersect(n.rect, *n.clip) : n.rect;
    if (canvas && !r.empty()) drawn_.push_back({canvas->sortingOrder, r});
  }
  return drawn_;
}

Camera* HudFootprint::camera() {
  if (cameraFrame_ != Time::frameCount() || !camera_ || !camera_->isActiveAndEnabled()) {
    camera_ = Camera::main();
    cameraFrame_ = Time::frameCount();
  }
  return camera_.get();
}

bool HudFootprint::Covers(const UiRect& rect, int sortingOrder) {
  for (const Drawn& d : drawn())
    if (d.sortingOrder > sortingOrder && !Intersect(d.rect, rect).empty()) return true;
  return false;
}

void OverheadIcon::Gather(GameObject* icon) {
  graphics_.clear();
  gathered_ = icon;
  for (Image* img : icon->GetComponentsInChildren<Image>(true))
    graphics_.push_back({Ref<Component>(img), img->color});
  for (Text* txt : icon->GetComponentsInChildren<Text>(true))
    graphics_.push_back({Ref<Component>(txt), txt->color});
}

void OverheadIcon::SetOpacity(float alpha) {
  for (auto& [graphic, colour] : graphics_) {
    Color c = colour;
    c.a *= alpha;
    if (auto* img = dynamic_cast<Image*>(graphic.get())) img->color = c;
    if (auto* txt = dynamic_cast<Text*>(graphic.get())) txt->color = c;
  }
}

float OverheadIcon::Place(GameObject* icon, const glm::vec3& world, float lift, const Fade& fade) {
  const Canvas* canvas = icon ? CanvasOf(icon) : nullptr;
  auto* rt = icon ? icon->GetComponent<RectTransform>() : nullptr;
  if (!canvas || !rt || canvas->renderMode == Canvas::RenderMode::WorldSpace) return 1.f;
  if (gathered_.get() != icon) Gather(icon);
  Camera* cam = HudFootprint::Get().camera();
  glm::ivec2 screen = Camera::screenSize();
  float alpha = 0;
  if (cam) {
    glm::vec3 s = cam->WorldToScreenPoint(world);
    float distance = glm::distance(cam->transform().position(), world);
    float span = std::max(fade.fadeFar - fade.fadeNear, 1e-3f);
    alpha = std::clamp((distance - fade.fadeNear) / span, 0.f, 1.f);
    if (s.z <= cam->nearClipPlane) alpha = 0;
    // The canvas lays the icon out in reference pixels from the bottom-left corner.
    float scale = CanvasScale(*canvas, screen);
    rt->anchorMin = rt->anchorMax = glm::vec2(0);
    rt->anchoredPosition = glm::vec2(s.x, s.y) / scale + glm::vec2(0, lift);
    if (alpha > 0) {
      glm::vec2 at = glm::vec2(s.x, s.y) + glm::vec2(0, lift * scale);
      glm::vec2 size = rt->sizeDelta * scale;
      UiRect r{at - size * rt->pivot, at + size * (glm::vec2(1) - rt->pivot)};
      bool onScreen = r.max.x > 0 && r.max.y > 0 && r.min.x < screen.x && r.min.y < screen.y;
      if (!onScreen || HudFootprint::Get().Covers(r, canvas->sortingOrder)) alpha = 0;
    }
  }
  SetOpacity(alpha);
  return alpha;
}

}  // namespace gl
