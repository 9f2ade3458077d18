#include "platform/host/ScreenTilt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What a phone's sensor reads (its push against gravity, m/s^2, in its portrait axes) when it
// is held upright with its screen turned by `angle` and then rolled to the right by `roll`
// degrees, as the player sees it.
glm::vec3 Reading(int angle, float roll) {
  float r = glm::radians(roll), a = glm::radians(float(angle));
  // Up in the screen's axes, then into the device's: the screen is the device turned by angle.
  glm::vec2 up(-std::sin(r), std::cos(r));
  glm::vec2 device(up.x * std::cos(a) + up.y * std::sin(a),
                   -up.x * std::sin(a) + up.y * std::cos(a));
  return glm::vec3(device, 0) * 9.80665f;
}

TEST(ScreenTilt, RollingRightReadsPositiveXOnEveryScreenTurn) {
  struct Case {
    int angle;
    float roll;
  };
  for (Case c : {Case{0, 0}, Case{0, 20}, Case{90, 20}, Case{90, -35}, Case{180, 15}, Case{270, 20},
                 Case{270, -10}, Case{90, 90}}) {
    SCOPED_TRACE("screen turned " + std::to_string(c.angle) + ", rolled " + std::to_string(c.roll));
    glm::vec3 t = gl::ScreenTilt(Reading(c.angle, c.roll), c.angle);
    EXPECT_NEAR(t.x, std::sin(glm::radians(c.roll)), 1e-4);
    EXPECT_NEAR(t.y, -std::cos(glm::radians(c.roll)), 1e-4);
  }
}

TEST(ScreenTilt, AFlatPhoneFeelsGravityIntoItsScreen) {
  // Face up on a table the sensor reads +9.8 out of the screen; the pull is into it.
  glm::vec3 t = gl::ScreenTilt(glm::vec3(0, 0, 9.80665f), 90);
  EXPECT_NEAR(t.x, 0, 1e-6);
  EXPECT_NEAR(t.y, 0, 1e-6);
  EXPECT_NEAR(t.z, -1, 1e-6);
}

}  // namespace
