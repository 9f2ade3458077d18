#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// The dark strokes a car's tyres leave where they slide, fading away over fadeTime. A capped
// ring of flat quads on the ground: once full, a new quad takes the place of the oldest, so a
// long race costs no more than a short one. Points are in world space; the renderer draws
// every TyreMarks of the scene in one call.
class TyreMarks : public Component {
 public:
  int maxQuads = 256;
  float width = 0.28f;    // metres across a stroke
  float fadeTime = 10.f;  // seconds of game time from laid to gone
  float minStep = 0.35f;  // metres a wheel moves before its stroke grows a quad
  Color color{0.09f, 0.08f, 0.07f, 0.55f};

  static constexpr int kWheels = 4;

  struct Quad {
    std::array<glm::vec3, 4> corners;  // start left, start right, end right, end left
    float strength;                    // 0..1 of color's alpha when fresh
    float born;                        // game time
  };

  // The wheel touches the ground at point with the surface's normal, marking at strength
  // (0..1); the first call of a stroke only sets where it starts.
  void Mark(int wheel, glm::vec3 point, glm::vec3 normal, float strength);
  // The wheel stops marking: its next Mark starts a new stroke.
  void Lift(int wheel);
  void Clear();

  // Quads laid and not yet faded away, and their count.
  int liveQuads() const;
  const std::vector<Quad>& quads() const { return ring_; }
  // How much of color's alpha a quad has left now: 0 once faded.
  float Opacity(const Quad& q) const;

  void Reflect(Reflector& r) override;

 private:
  struct Stroke {
    bool down = false;
    bool joined = false;  // has laid a quad, so the next one continues from it
    glm::vec3 point{0}, left{0}, right{0};
  };
  std::array<Stroke, kWheels> strokes_{};
  std::vector<Quad> ring_;
  size_t head_ = 0;  // where the next quad goes once the ring is full
};

}  // namespace gl
