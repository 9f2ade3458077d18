#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace gl {
namespace {
glm::ivec2 g_screen{1280, 720};
}

Camera* Camera::main() {
  for (Component* c : Engine::Current()->components())
    if (auto* cam = dynamic_cast<Camera*>(c))
      if (cam->isActiveAndEnabled() && cam->CompareTag("MainCamera")) return cam;
  return nullptr;
}

glm::ivec2 Camera::screenSize() { return g_screen; }
void Camera::setScreenSize(glm::ivec2 s) {
  if (s.x > 0 && s.y > 0) g_screen = s;
}

float Camera::aspect() const { return float(g_screen.x) / float(g_screen.y); }

// The world is left-handed (+X right, +Y up, +Z forward): the view looks down +Z.
glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
  glm::vec2 ndc = glm::vec2(p.x / g_screen.x, p.y / g_screen.y) * 2.f - 1.f;
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.f);
  const Transform& t = transform();
  Ray r;
  r.direction = glm::normalize(t.rotation() * local);
  r.origin = t.position() + t.rotation() * (local * nearClipPlane);
  return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
  glm::vec3 local = transform().InverseTransformDirection(w - transform().position());
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
  glm::vec2 ndc(local.x / (local.z * tanHalf * aspect()), local.y / (local.z * tanHalf));
  return {(ndc.x + 1) * 0.5f * g_screen.x, (ndc.y + 1) * 0.5f * g_screen.y, local.z};
}

void Camera::Reflect(Reflector& r) {
  r.Field("fieldOfView", fieldOfView);
  r.Field("nearClipPlane", nearClipPlane);
  r.Field("farClipPlane", farClipPlane);
  r.Field("clearFlags", clearFlags);
  r.Field("backgroundColor", backgroundColor);
  r.Field("depth", depth);
}

}  // namespace gl
