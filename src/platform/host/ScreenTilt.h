#pragma once
#include <glm/glm.hpp>

namespace gl {

// A phone's tilt in the axes of its screen as it is held (x right, y up), as the pull of
// gravity in g, from the motion sensor's reading: the device's push against gravity in m/s^2,
// in the device's upright (portrait) axes, as a browser reports it, and the screen's rotation
// from upright in degrees counter-clockwise (0, 90, 180, 270). A phone rolled to the right
// reads a positive x, which the tilt steering turns into a right turn.
glm::vec3 ScreenTilt(glm::vec3 deviceReading, int screenAngle);

}  // namespace gl
