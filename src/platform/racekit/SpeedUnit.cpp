/*
 * Keeps the player's choice of speed unit in Prefs as a short word, and converts speeds and km/h
 * texts to whichever unit the caller passes.
 */
#include "platform/racekit/SpeedUnit.h"

#include "platform/core/Prefs.h"
#include "platform/core/SettingsKeys.h"

namespace gl {
namespace {
constexpr float kKmhPerMph = 1.609344f;
// Indexed by the value of SpeedUnit, so the order must follow the enum.
constexpr const char* kStored[] = {"kmh", "mph"};
}  // namespace

SpeedUnit CurrentSpeedUnit() {
  return Prefs::GetString(settingskeys::SpeedUnit) == kStored[1] ? SpeedUnit::Mph : SpeedUnit::Kmh;
}

void SetSpeedUnit(SpeedUnit unit) {
  Prefs::SetString(settingskeys::SpeedUnit, kStored[static_cast<int>(unit)]);
}

float SpeedFromKmh(float kmh, SpeedUnit unit) {
  return unit == SpeedUnit::Mph ? kmh / kKmhPerMph : kmh;
}

float SpeedFromMetresPerSecond(float mps, SpeedUnit unit) { return SpeedFromKmh(mps * 3.6f, unit); }

const char* SpeedUnitLabel(SpeedUnit unit) { return unit == SpeedUnit::Mph ? "mph" : "km/h"; }

std::string InSpeedUnit(const std::string& text, SpeedUnit unit) {
  if (unit == SpeedUnit::Kmh) return text;
  std::string out = text;
  // Resumes after the three letters of "mph" just written; each replacement shortens the text by
  // one.
  for (size_t at = out.find("km/h"); at != std::string::npos; at = out.find("km/h", at + 3))
    out.replace(at, 4, "mph");
  return out;
}

}  // namespace gl
