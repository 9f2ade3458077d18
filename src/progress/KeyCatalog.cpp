#include "progress/KeyCatalog.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/core/KeyBindings.h"
#include "platform/core/SettingsKeys.h"
#include "progress/PrefKeys.h"

namespace {

enum class Kind { Int, Float, Text };

struct Expect {
  Kind kind;
  // Integers and floats: the range the game uses the value in; beyond it the value is clamped.
  std::optional<double> min, max;
  // Text: the only values the game understands (empty: any text).
  std::vector<std::string> names;
  // What the game takes while the key is absent: a value as `prefs get` prints it, or in
  // brackets what is kept instead.
  std::string absent;
};

std::map<std::string, Expect> MakeCatalog() {
  std::map<std::string, Expect> c = {
      {keys::Currency, {Kind::Int, 0, std::nullopt, {}, "0"}},
      {keys::SelectedVehicle, {Kind::Int, 0, std::nullopt, {}, "(the garage's first vehicle)"}},
      {keys::PlayerVehicle, {Kind::Text, {}, {}, {}, "(the race's own)"}},
      {keys::RaceType,
       {Kind::Text,
        {},
        {},
        {"Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"},
        "(the race's own)"}},
      {keys::AiDifficulty,
       {Kind::Text, {}, {}, {"Custom", "Easy", "Meduim", "Hard"}, "(the race's own)"}},
      {keys::Opponents, {Kind::Int, 0, std::nullopt, {}, "(the race's own)"}},
      {keys::Laps, {Kind::Int, 1, 1000, {}, "(the race's own)"}},
      {keys::PlayerName, {Kind::Text, {}, {}, {}, "(the race's own)"}},
      {keys::MasterVolume, {Kind::Float, 0, 1, {}, "1"}},
      {keys::GraphicLevel, {Kind::Int, 0, std::nullopt, {}, "(quality unchanged)"}},
      {keys::AutoAcceleration, {Kind::Text, {}, {}, {"True", "False"}, ""}},
      {keys::MobileControlType, {Kind::Text, {}, {}, {"Touch", "Tilt"}, "(neither chosen)"}},
      {keys::Sounds, {Kind::Int, 0, 1, {}, "0"}},
      {keys::Music, {Kind::Int, 0, 1, {}, "0"}},
      {keys::privacyChecked, {Kind::Int, 0, 1, {}, "0"}},
      {keys::Mode, {Kind::Int, {}, {}, {}, "0"}},
      {keys::Level, {Kind::Int, 1, std::nullopt, {}, "1"}},
      {keys::unlockLevels, {Kind::Int, 0, 1, {}, "0"}},
      {keys::Coins, {Kind::Int, {}, {}, {}, "0"}},

      // Settings the engine applies; their keys are spelled in platform/core/SettingsKeys.h.
      {gl::settingskeys::MusicVolume, {Kind::Float, 0, 1, {}, "1"}},
      {gl::settingskeys::EffectsVolume, {Kind::Float, 0, 1, {}, "1"}},
      {gl::settingskeys::FrameCap, {Kind::Int, 0, 60, {}, "0"}},
      {gl::settingskeys::VSync, {Kind::Int, 0, 1, {}, "1"}},
      {gl::settingskeys::FullScreen, {Kind::Int, 0, 1, {}, "0"}},
      {gl::settingskeys::SpeedUnit, {Kind::Text, {}, {}, {"kmh", "mph"}, "kmh"}},
      {gl::settingskeys::CameraView, {Kind::Int, 0, 2, {}, "0"}},
  };
  // The driving bindings: a key's SDL name, or a pad button's "Pad ..." name; absent, the
  // bindings' own default.
  for (int i = 0; i < gl::kDriveActionCount; ++i) {
    auto a = static_cast<gl::DriveAction>(i);
    const auto& d = gl::KeyBindings::Defaults().of(a);
    c[gl::BindKeyPref(a)] = {Kind::Text, {}, {}, {}, d.keys.empty() ? "" : d.keys.front()};
    c[gl::BindPadPref(a)] = {Kind::Text, {}, {}, {}, d.pad};
  }
  return c;
}

const std::map<std::string, Expect>& Catalog() {
  static const std::map<std::string, Expect> c = MakeCatalog();
  return c;
}

const char* KindName(Kind k) {
  return k == Kind::Int     ? "an int (--int)"
         : k == Kind::Float ? "a float (--float)"
                            : "text (--text)";
}

// Six significant digits without trailing zeros: 1000 gives "1000" and 0.5 gives "0.5".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::optional<std::string> KeyDefault(const std::string& key) {
  auto it = Catalog().find(key);
  if (it == Catalog().end()) return std::nullopt;
  return it->second.absent;
}

std::vector<std::string> KeyWarnings(const std::string& key, const gl::PrefValue& value) {
  auto it = Catalog().find(key);
  if (it == Catalog().end()) return {};
  const Expect& e = it->second;
  // Whatever is neither int32_t nor float counts as text, and the std::get<std::string> further
  // down relies on that.
  Kind given = std::holds_alternative<int32_t>(value) ? Kind::Int
               : std::holds_alternative<float>(value) ? Kind::Float
                                                      : Kind::Text;
  // The game reads an int key's float as an int and a float key's int as a float.
  bool numeric = given != Kind::Text && e.kind != Kind::Text;
  // A float of 2.5 for Laps passes here and goes on to the range test; the text "3" for Laps stops
  // here with a single warning.
  if (given != e.kind && !numeric)
    return {"\"" + key + "\" is read as " + KindName(e.kind) +
            "; a value of another kind is ignored"};
  std::vector<std::string> out;
  if (given != Kind::Text) {
    double v =
        std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : std::get<float>(value);
    // An absent bound cannot fail. Laps of 0 is below 1, and a volume of 1.5 is above 1.
    bool below = e.min && v < *e.min, above = e.max && v > *e.max;
    if (below || above || !std::isfinite(v)) {
      std::string range = e.min && e.max ? Number(*e.min) + " to " + Number(*e.max)
                          : e.min        ? Number(*e.min) + " or more"
                                         : "at most " + Number(*e.max);
      out.push_back("\"" + key + "\" is used in the range " + range + "; " + Number(v) +
                    " will be clamped or ignored");
    }
  } else if (!e.names.empty()) {
    const std::string& s = std::get<std::string>(value);
    // An empty race type is understood: the race says it was not loaded and keeps its own.
    bool known = s.empty() && key == keys::RaceType;
    // The match is exact, including case: "true" is not "True".
    for (auto& n : e.names) known = known || n == s;
    if (!known) {
      std::string list;
      for (size_t i = 0; i < e.names.size(); ++i) list += (i ? ", " : "") + e.names[i];
      out.push_back("\"" + key + "\" is one of " + list + "; \"" + s + "\" is not understood");
    }
  }
  return out;
}
