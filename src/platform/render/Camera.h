#pragma once
#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/Reflect.h"

namespace gl {

// A view into the world. The enabled camera tagged "MainCamera" is the main one; the window
// host draws through it, and without a window the screen is 1280x720.
class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  float depth = 0;  // higher draws later

  // The first enabled, active camera tagged "MainCamera"; null when there is none.
  static Camera* main();
  // The screen the host presents (pixels); 1280x720 headless. Each engine starts at 1280x720.
  static glm::ivec2 screenSize();
  static void setScreenSize(glm::ivec2 size);

  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  // Screen pixels, origin at the bottom left.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // World to screen pixels (z = distance along the view); z < 0 is behind the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  void Reflect(Reflector& r) override;
};

}  // namespace gl

GL_ENUM_NAMES(gl::Camera::ClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
