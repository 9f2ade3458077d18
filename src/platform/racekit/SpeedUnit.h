#pragma once
#include <string>

namespace gl {

// The unit the player reads speeds in, as chosen in the settings (stored under "SpeedUnit").
// Everything that shows a speed (the HUD's texts, a speedometer) reads it here, so one choice
// holds everywhere.
enum class SpeedUnit { Kmh, Mph };

SpeedUnit CurrentSpeedUnit();
void SetSpeedUnit(SpeedUnit unit);
// A speed in the unit: from metres per second, or from km/h as the race's statistics keep it.
float SpeedFromMetresPerSecond(float metresPerSecond, SpeedUnit unit);
float SpeedFromKmh(float kmh, SpeedUnit unit);
// "km/h" or "mph".
const char* SpeedUnitLabel(SpeedUnit unit);
// A speed text written in km/h (a HUD format such as "Speed {} km/h") in the unit's words.
std::string InSpeedUnit(const std::string& kmhText, SpeedUnit unit);

}  // namespace gl
