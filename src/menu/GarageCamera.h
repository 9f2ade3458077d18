#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "menu/MenuManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// The garage's camera: frames the car on show by what it draws (its renderers' bounds, so a
// bigger car is seen from further off), from the angle and at the place on screen that the
// menu's panel leaves free, and moves there in a short eased glide whenever the panel or the
// car changes. It runs on the screen's real time, so a paused game still glides.
class GarageCamera : public gl::Component {
 public:
  // How one panel shows the car. yaw and pitch in degrees: where the camera stands round the
  // car (0 in front of the turntable, looking along +z; pitch looks down); fill: the share of
  // the screen's height (or width, when narrower) the car's bounding sphere spans; screenX and
  // screenY: where its centre sits, as a share of the screen from the middle (-0.5 the left or
  // bottom edge, 0.5 the right or top).
  struct View {
    MenuManager::State state = MenuManager::State::Main;
    float yaw = 0;
    float pitch = 12;
    float fill = 0.5f;
    float screenX = 0;
    float screenY = 0;

    void Reflect(gl::Reflector& r);
  };

  // The showroom's cars: the active child is the car on show.
  gl::Ref<gl::GameObject> cars;
  std::vector<View> views;
  float moveTime = 0.6f;  // seconds of the glide
  // Metres: a car smaller than this (the bike) is framed as if it were this big, so the
  // turntable under it does not fill the screen.
  float minRadius = 1.8f;
  // The room's inside, world metres: a view that would put the camera beyond it comes closer.
  // Equal corners leave the camera free.
  glm::vec3 roomMin{0}, roomMax{0};

  void LateUpdate() override;
  void Reflect(gl::Reflector& r) override;

  // The car on show's bounding sphere in world space, from its renderers; false without one.
  bool CarBounds(glm::vec3& centre, float& radius) const;
  // Where the camera stands and how it turns to frame a sphere in a view, for this screen.
  void Framing(const View& v, glm::vec3 centre, float radius, glm::vec3& position,
               glm::quat& rotation) const;

 private:
  const View* ViewFor(MenuManager::State s) const;
  // What the camera last framed: a change of either starts a glide. The car is only compared
  // with the one on show, never followed, so a car destroyed since is harmless.
  MenuManager::State shownState_ = MenuManager::State::Main;
  const gl::GameObject* shownCar_ = nullptr;
  bool placed_ = false;
  float glide_ = 1;  // 0 to 1 through the current glide
  glm::vec3 fromPosition_{0};
  glm::quat fromRotation_{1, 0, 0, 0};
};
