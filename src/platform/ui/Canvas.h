#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

class Engine;

// The root of a widget tree. Its widgets scale from the reference resolution to the screen.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{1280.f, 720.f};
  int sortingOrder = 0;
  // Lays out below any band a ScreenInset holds at the top of the screen (the ad banner).
  bool clearOfTopInset = false;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  // What FindObjectsOfType<Canvas>() finds, in its order, without walking the scene: the UI is
  // laid out every frame, and a race scene holds thousands of objects with no canvas.
  static std::vector<Canvas*> FindAll(Engine& engine);
};

}  // namespace gl

GL_ENUM_NAMES(gl::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")

namespace gl {
inline void Canvas::Reflect(Reflector& r) {
  r.Field("renderMode", renderMode);
  r.Field("referenceResolution", referenceResolution);
  r.Field("sortingOrder", sortingOrder);
  r.Field("clearOfTopInset", clearOfTopInset);
}
}  // namespace gl
