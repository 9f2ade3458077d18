#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace gl {

class Rigidbody;

// The player's speed: a whole number in the chosen unit, the unit's name beside it, and a bar
// along the bottom of the rect (drawn through the LineDrawing on its object, added when
// missing) whose lit part grows with the speed up to `fullScaleKmh`. The speed is the body of
// the object tagged Player; with none the read-out shows 0.
class Speedometer : public Component {
 public:
  enum class Unit { Kmh, Mph };

  Ref<Text> speedText;
  Ref<Text> unitText;
  Unit unit = Unit::Kmh;
  // The units' names in the game's own words.
  std::string kmhText;
  std::string mphText;
  float fullScaleKmh = 200;  // km/h at which the bar is lit end to end
  float barHeight = 0.15f;   // the bar's middle, in 0..1 of the rect's height from its bottom
  float barInset = 0.08f;    // of the rect's width, left clear at each end
  float barWidth = 8;        // reference pixels
  Color barColor = Color::Clear();
  Color fillColor = Color::White();

  // The unit the read-out shows: mph when the player chose it in the settings, else the
  // scene's own `unit`.
  Unit DisplayUnit() const;
  // A speed in metres per second in that unit, rounded to a whole number.
  static int InUnit(float metresPerSecond, Unit unit);

  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  Ref<Rigidbody> body_;
};

}  // namespace gl

GL_ENUM_NAMES(gl::Speedometer::Unit, "Kmh", "Mph")
