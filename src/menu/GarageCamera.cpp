/*
 * Places the garage camera once a frame, after the ordinary updates. LateUpdate picks the view for
 * the menu's state, CarBounds measures the active car as a sphere, and Framing turns both into a
 * target position and rotation. The first placement jumps straight there; later changes of view or
 * car blend from the pose the camera had at that moment. The target is worked out anew each frame,
 * so the camera also follows changes in the screen's shape.
 */
#include "menu/GarageCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
gl::GameObject* ShownCar(const gl::Ref<gl::GameObject>& cars) {
  if (!cars) return nullptr;
  for (const auto& child : cars->children())
    if (child->activeSelf()) return child.get();
  return nullptr;
}
// Smoothstep: the speed is zero at both ends, so the glide starts and stops softly. For example,
// 0.25 gives about 0.16 and 0.5 gives 0.5.
float Ease(float t) { return t * t * (3 - 2 * t); }
}  // namespace

void GarageCamera::View::Reflect(gl::Reflector& r) {
  r.Field("state", state);
  r.Field("yaw", yaw);
  r.Field("pitch", pitch, gl::Limits<float>{-89, 89});
  r.Field("fill", fill, gl::Limits<float>{0.05f, 1});
  r.Field("screenX", screenX, gl::Limits<float>{-0.5f, 0.5f});
  r.Field("screenY", screenY, gl::Limits<float>{-0.5f, 0.5f});
}

void GarageCamera::Reflect(gl::Reflector& r) {
  r.Field("cars", cars);
  r.Field("views", views);
  r.Field("moveTime", moveTime, gl::Limits<float>{0, 10});
  r.Field("minRadius", minRadius, gl::Limits<float>{0, 100});
  r.Field("roomMin", roomMin);
  r.Field("roomMax", roomMax);
}

// A state without a view of its own falls back to the first one, and null means there are no views
// at all. The pointer refers into the vector, so it must not be kept across a change to views.
const GarageCamera::View* GarageCamera::ViewFor(MenuManager::State s) const {
  for (const View& v : views)
    if (v.state == s) return &v;
  return views.empty() ? nullptr : &views.front();
}

bool GarageCamera::CarBounds(glm::vec3& centre, float& radius) const {
  gl::GameObject* car = ShownCar(cars);
  if (!car) return false;
  // In the car's own axes, so the sphere stays the same as the turntable turns it.
  glm::mat4 toCar = car->transform().worldToLocalMatrix();
  // Starts inside out, so the first corner sets both ends. If no mesh is measured, lo stays above
  // hi, which the check after the loop reports as no bounds.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (gl::MeshRenderer* r : car->GetComponentsInChildren<gl::MeshRenderer>()) {
    auto* filter = r->gameObject()->GetComponent<gl::MeshFilter>();
    auto mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || r->shadowsOnly) continue;
    glm::mat4 m = toCar * r->gameObject()->transform().localToWorldMatrix();
    // The three bits of k choose max or min per axis, so 5 is max x, min y, max z. All eight
    // corners are needed because a part may be rotated relative to the car.
    for (int k = 0; k < 8; ++k) {
      glm::vec3 c((k & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                  (k & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                  (k & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
      glm::vec3 p = glm::vec3(m * glm::vec4(c, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  if (lo.x > hi.x) return false;
  centre = car->transform().TransformPoint((lo + hi) * 0.5f);
  radius = std::max(glm::length(hi - lo) * 0.5f, 0.1f);
  return true;
}

void GarageCamera::Framing(const View& v, glm::vec3 centre, float radius, glm::vec3& position,
                           glm::quat& rotation) const {
  auto* cam = gameObject()->GetComponent<gl::Camera>();
  float fov = glm::radians(cam ? cam->fieldOfView : 50.f);
  float aspect = cam ? cam->aspect() : 16.f / 9.f;
  float halfV = fov / 2, halfH = std::atan(std::tan(halfV) * aspect);
  // The sphere spans `fill` of the narrower side of the screen.
  float half = std::min(halfV, halfH) * v.fill;
  // A sphere touches the edge of a cone of half angle a at distance r / sin(a). With a 50 degree
  // field of view on a 16:9 screen and fill 0.5, half is 12.5 degrees, so a radius of 1.8 gives
  // about 8.3.
  float distance = std::max(radius, minRadius) / std::sin(half);
  float yaw = glm::radians(v.yaw), pitch = glm::radians(v.pitch);
  glm::vec3 forward(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                    std::cos(yaw) * std::cos(pitch));
  rotation = gl::LookRotation(forward);
  // Moving the camera sideways and up within its own plane puts the car where the view asks
  // without turning it, so the room behind does not swing from panel to panel.
  glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0);
  // The screen's full width and height at the car's distance. A screenX of 0.25 shifts the camera
  // left by a quarter of that width, so the car appears a quarter of the screen right of the
  // middle.
  float across = 2 * distance * std::tan(halfH), down = 2 * distance * std::tan(halfV);
  position = centre - forward * distance - right * (v.screenX * across) - up * (v.screenY * down);
  // The corners are sorted per axis, so they may be given in either order. Only the position is
  // limited; the rotation stays as computed.
  if (roomMin != roomMax)
    position = glm::clamp(position, glm::min(roomMin, roomMax), glm::max(roomMin, roomMax));
}

void GarageCamera::LateUpdate() {
  MenuManager* menu = MenuManager::instance;
  const View* view = ViewFor(menu ? menu->state : MenuManager::State::Main);
  glm::vec3 centre;
  float radius;
  if (!view || !CarBounds(centre, radius)) return;
  glm::vec3 position;
  glm::quat rotation;
  Framing(*view, centre, radius, position, rotation);
  gl::Transform& t = transform();
  gl::GameObject* car = ShownCar(cars);
  if (!placed_) {
    t.SetPositionAndRotation(position, rotation);
    placed_ = true;
    shownState_ = view->state;
    shownCar_ = car;
    return;
  }
  // The loading panels keep the last view: the glide would only be cut off by the scene load.
  bool loading = menu && (menu->state == MenuManager::State::Loading ||
                          menu->state == MenuManager::State::loadingRightSide);
  // Compares the chosen view's state, not the menu's, so two panels that share the fallback view
  // don't start a glide between them. A change in mid-glide starts again from the current pose,
  // without a jump.
  if (!loading && (view->state != shownState_ || car != shownCar_)) {
    fromPosition_ = t.position();
    fromRotation_ = t.rotation();
    glide_ = 0;
    shownState_ = view->state;
    shownCar_ = car;
  }
  if (loading) return;
  // Once this reaches 1 the camera sits exactly on the target. A moveTime of 0 skips the division
  // and moves at once.
  glide_ = moveTime > 0 ? std::min(1.f, glide_ + gl::Time::unscaledDeltaTime() / moveTime) : 1.f;
  float e = Ease(glide_);
  t.SetPositionAndRotation(glm::mix(fromPosition_, position, e),
                           glm::slerp(fromRotation_, rotation, e));
}
