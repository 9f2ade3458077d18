/*
 * Rotates the reading by the screen angle and negates it: at 90 degrees, x 9.80665 becomes y -1.
 */
#include "platform/host/ScreenTilt.h"

#include <cmath>

namespace gl {

glm::vec3 ScreenTilt(glm::vec3 m, int screenAngle) {
  double a = glm::radians(double(screenAngle)), c = std::cos(a), s = std::sin(a);
  double x = m.x * c - m.y * s, y = m.x * s + m.y * c;
  constexpr float kGravity = 9.80665f;
  return -glm::vec3(float(x), float(y), m.z) / kGravity;
}

}  // namespace gl
