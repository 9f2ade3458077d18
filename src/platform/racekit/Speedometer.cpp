/*
 * Each LateUpdate takes the length of the Player body's velocity, writes it as a number with its
 * unit, and rebuilds the bar's strokes. The body is kept in body_ once found. The bar is worked
 * out in km/h whichever unit is shown, so changing units does not move it.
 */
#include "platform/racekit/Speedometer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/SpeedUnit.h"
#include "platform/ui/LineDrawing.h"

namespace gl {

int Speedometer::InUnit(float metresPerSecond, Unit unit) {
  // 10 m/s gives 22.37 mph, shown as 22, or 36 km/h.
  float perHour = std::fabs(metresPerSecond) * (unit == Unit::Mph ? 3600.f / 1609.344f : 3.6f);
  return static_cast<int>(std::lround(perHour));
}

Speedometer::Unit Speedometer::DisplayUnit() const {
  return CurrentSpeedUnit() == SpeedUnit::Mph ? Unit::Mph : unit;
}

void Speedometer::LateUpdate() {
  if (!body_)
    if (GameObject* p = GameObject::FindWithTag("Player")) body_ = p->GetComponent<Rigidbody>();
  float speed = body_ ? glm::length(body_->velocity()) : 0.f;
  Unit u = DisplayUnit();
  if (speedText) speedText->setText(std::to_string(InUnit(speed, u)));
  if (unitText) unitText->setText(u == Unit::Mph ? mphText : kmhText);

  auto* drawing = gameObject()->GetComponent<LineDrawing>();
  if (!drawing) drawing = gameObject()->AddComponent<LineDrawing>();
  // With fullScaleKmh at 200, 25 m/s is 90 km/h and lights 0.45 of the bar; a full scale of zero
  // or less leaves it unlit.
  float share = fullScaleKmh > 0 ? std::clamp(speed * 3.6f / fullScaleKmh, 0.f, 1.f) : 0.f;
  const glm::vec2 from(barInset, barHeight), to(1 - barInset, barHeight);
  // The lists last between frames, so strokes would pile up uncleared.
  drawing->strokes.clear();
  drawing->dots.clear();
  drawing->strokes.push_back({{from, to}, false, barWidth, barColor});
  if (share > 0.002f)
    drawing->strokes.push_back({{from, glm::mix(from, to, share)}, false, barWidth, fillColor});
}

void Speedometer::Reflect(Reflector& r) {
  r.Field("speedText", speedText);
  r.Field("unitText", unitText);
  r.Field("unit", unit);
  r.Field("kmhText", kmhText);
  r.Field("mphText", mphText);
  r.Field("fullScaleKmh", fullScaleKmh);
  r.Field("barHeight", barHeight);
  r.Field("barInset", barInset);
  r.Field("barWidth", barWidth);
  r.Field("barColor", barColor);
  r.Field("fillColor", fillColor);
}

}  // namespace gl
