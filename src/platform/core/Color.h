/*
 * A plain RGBA colour, opaque white unless set, that converts to a glm vector in the same channel
 * order.
 */
#pragma once
#include <glm/glm.hpp>

namespace gl {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Red() { return {1, 0, 0, 1}; }
  static Color Green() { return {0, 1, 0, 1}; }
  static Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  glm::vec4 vec() const { return {r, g, b, a}; }
  // Compares the floats exactly, with no tolerance.
  bool operator==(const Color&) const = default;
};

}  // namespace gl
