#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class LineDrawing;
class RacerStats;

// A map of the track seen from above in the widget's rect: the road's centre line and a dot per
// racer still in the race, the player's own bigger and in its own colour. Draws through the
// LineDrawing on its object (added when missing). The track is fitted into the rect less the
// margin with its proportions kept, and is read once, when the path first has a line.
class Minimap : public Component {
 public:
  // The object whose PathSource gives the road line (the scene's race path); unset, the
  // scene's first PathCircuit.
  Ref<GameObject> pathSource;
  float margin = 10;  // reference pixels between the track and the rect's edges
  Color trackColor = Color::White();
  float trackWidth = 4;  // reference pixels
  Color racerColor = Color::White();
  float racerDotSize = 10;  // diameter, reference pixels
  Color playerColor = Color::White();
  float playerDotSize = 16;  // diameter, reference pixels
  // A rim round every racer's dot, so a dot reads over the line it sits on; none while clear.
  Color dotRimColor = Color::Clear();
  float dotRim = 2;  // reference pixels
  // The start line, a dot on the road where the lap begins; none while clear.
  Color startColor = Color::Clear();
  float startDotSize = 8;  // diameter, reference pixels

  // Where a world position falls on the map, in 0..1 of the rect ((0, 0) its bottom left),
  // as seen from above with the world's +z up the map. (0.5, 0.5) before the track is known.
  glm::vec2 Project(const glm::vec3& world) const;
  // The track line as last drawn, in 0..1 of the rect.
  const std::vector<glm::vec2>& trackPoints() const { return track_; }

  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  bool ReadTrack();
  std::vector<glm::vec2> track_;
  glm::vec2 centre_{0};  // of the track's bounds, world x and z
  float pxPerMetre_ = 0;
  glm::vec2 size_{1};  // the rect's size, reference pixels
  static constexpr int64_t kRefindFrames = 30;
  std::vector<Ref<RacerStats>> racers_;  // in scene order, as last looked for
  int64_t racersFound_ = 0;              // the frame they were
};

}  // namespace gl
