#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"

namespace gl {
namespace {
// The size of the surface the engine draws to, in pixels; the host sets it each frame.
struct ScreenState {
  glm::ivec2 size{1280, 720};
};
glm::ivec2 ScreenSize() {
  Engine* e = Engine::Current();
  return e ? e->State<ScreenState>().size : ScreenState{}.size;
}
}  // namespace

Camera* Camera::main() {
  for (Component* c : Engine::Current()->components())
    if (auto* cam = dynamic_cast<Camera*>(c))
      if (cam->isActiveAndEnabled() && cam->CompareTag("MainCamera")) return cam;
  return nullptr;
}

glm::ivec2 Camera::screenSize() { return ScreenSize(); }
void Camera::setScreenSize(glm::ivec2 s) {
  // Before an engine exists there is nothing to size; the host sets it again every frame.
  if (Engine* e = Engine::Current(); e && s.x > 0 && s.y > 0) e->State<ScreenState>().size = s;
}

float Camera::aspect() const {
  glm::ivec2 screen = ScreenSize();
  return float(screen.x) / float(screen.y);
}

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
  glm::vec2 screen(ScreenSize());
  glm::vec2 ndc = glm::vec2(p.x / screen.x, p.y / screen.y) * 2.f - 1.f;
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
  glm::vec2 screen(ScreenSize());
  return {(ndc.x + 1) * 0.5f * screen.x, (ndc.y + 1) * 0.5f * screen.y, local.z};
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
