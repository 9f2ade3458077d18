#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/UiSystem.h"

namespace gl {

class Camera;
class Canvas;
class Component;
class GameObject;

// Where the screen's widgets draw, laid out once a frame for every racer's marker and tag: an
// icon over a racer keeps off every graphic a canvas above its own draws (the HUD's boxes, the
// standings, the minimap, the pedals, the panels).
class HudFootprint : public Subsystem {
 public:
  struct Drawn {
    int sortingOrder;
    UiRect rect;
  };
  // The engine's own, made on first use.
  static HudFootprint& Get();
  // Every visible image and non-empty label, laid out on this frame's screen.
  const std::vector<Drawn>& drawn();
  // Whether a rectangle on the screen meets a graphic of a canvas sorted above `sortingOrder`.
  bool Covers(const UiRect& rect, int sortingOrder);
  // The main camera, looked up once a frame for all the icons rather than once an icon: the
  // look-up walks every component of the scene.
  Camera* camera();

 private:
  int64_t frame_ = -1, cameraFrame_ = -1;
  glm::ivec2 screen_{0};
  std::vector<Drawn> drawn_;
  Ref<Camera> camera_;
};

// A racer's marker or name tag as the player sees it: a widget of a screen canvas that stands
// over a world point at a fixed size on the screen, fades out as the point comes near the
// camera and is hidden behind the camera or over the HUD. Hiding is by transparency, so the
// widget's object stays active and a race's transcript is not filled with the toggling.
class OverheadIcon {
 public:
  // World units from the camera: fully faded in at fadeFar and beyond, gone at fadeNear.
  struct Fade {
    float fadeNear = 6.f;
    float fadeFar = 12.f;
  };
  // Places `icon` (a widget under a screen canvas) with its pivot `lift` reference pixels above
  // where `world` shows on the screen; returns the opacity it was given (0: hidden). An icon
  // outside a canvas is left alone and reads as fully shown.
  float Place(GameObject* icon, const glm::vec3& world, float lift, const Fade& fade);

 private:
  // The icon's graphics with their authored colours, which the opacity scales.
  std::vector<std::pair<Ref<Component>, Color>> graphics_;
  Ref<GameObject> gathered_;
  void Gather(GameObject* icon);
  void SetOpacity(float alpha);
};

}  // namespace gl
