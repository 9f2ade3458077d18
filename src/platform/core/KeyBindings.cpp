/*
 * Holds the keys and pad button of each driving action and answers whether an action is held or
 * pressed by asking InputState about each of them. Rebinding goes through BindKey and BindPad,
 * which refuse reserved and already used names. Load puts the stored choices through the same two
 * methods, so a stored value gets no more freedom than one the player picks.
 */
#include "platform/core/KeyBindings.h"

#include <algorithm>
#include <optional>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace gl {
namespace {

// Indexed by DriveAction, so the order must match the enum. The names are also part of the
// preference keys, so renaming one loses the choice stored under it.
constexpr const char* kActionNames[kDriveActionCount] = {"SteerLeft", "SteerRight", "Throttle",
                                                         "Brake",     "Handbrake",  "Nitro",
                                                         "Respawn",   "Pause",      "Camera"};

// Keys that keep one meaning everywhere: the back key, and the window's own F3 and F11.
bool Reserved(const std::string& key) {
  // Only rebinding asks this; the constructor gives Pause the back key and Pad Back directly.
  return key == kBackKey || key == "F3" || key == "F11" || key == pad::Back;
}

}  // namespace

bool IsPadKey(const std::string& key) { return key.rfind("Pad ", 0) == 0; }

KeyBindings::KeyBindings() {
  auto set = [&](DriveAction a, std::vector<std::string> keys, std::string button) {
    bindings_[static_cast<int>(a)] = Binding{std::move(keys), std::move(button)};
  };
  set(DriveAction::SteerLeft, {"Left", "A"}, pad::Left);
  set(DriveAction::SteerRight, {"Right", "D"}, pad::Right);
  set(DriveAction::Throttle, {"Up", "W"}, pad::Up);
  set(DriveAction::Brake, {"Down", "S"}, pad::Down);
  set(DriveAction::Handbrake, {"Space"}, pad::A);
  set(DriveAction::Nitro, {"N"}, pad::B);
  set(DriveAction::Respawn, {"R"}, pad::Y);
  // The back key and the pad's back button pause too, as a phone's back button does.
  set(DriveAction::Pause, {"P", kBackKey, pad::Back}, pad::Start);
  set(DriveAction::Camera, {"C"}, pad::X);
}

const char* KeyBindings::ActionName(DriveAction a) { return kActionNames[static_cast<int>(a)]; }

const KeyBindings& KeyBindings::Defaults() {
  static const KeyBindings d;
  return d;
}

bool KeyBindings::Held(const InputState& in, DriveAction a) const {
  const Binding& b = of(a);
  if (!b.pad.empty() && in.GetKey(b.pad)) return true;
  return std::any_of(b.keys.begin(), b.keys.end(), [&](const auto& k) { return in.GetKey(k); });
}

bool KeyBindings::Pressed(const InputState& in, DriveAction a) const {
  const Binding& b = of(a);
  if (!b.pad.empty() && in.GetKeyDown(b.pad)) return true;
  return std::any_of(b.keys.begin(), b.keys.end(), [&](const auto& k) { return in.GetKeyDown(k); });
}

// Alternates count as well as first keys, so by default "W" belongs to Throttle and can be bound
// to no other action.
const char* KeyBindings::UserOf(const std::string& key) const {
  for (int i = 0; i < kDriveActionCount; ++i) {
    const Binding& b = bindings_[i];
    if (b.pad == key || std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end())
      return kActionNames[i];
  }
  return nullptr;
}

std::string KeyBindings::BindKey(DriveAction a, const std::string& key) {
  Binding& b = bindings_[static_cast<int>(a)];
  // Choosing the current key again succeeds here; further down, UserOf would find this same action
  // and refuse it.
  if (!b.keys.empty() && b.keys.front() == key) return "";
  if (key.empty() || IsPadKey(key) || Reserved(key)) return "\"" + key + "\" cannot be bound";
  if (const char* user = UserOf(key)) return "\"" + key + "\" is already used for " + user;
  if (b.keys.empty())
    b.keys.push_back(key);
  else
    b.keys.front() = key;
  return "";
}

std::string KeyBindings::BindPad(DriveAction a, const std::string& button) {
  Binding& b = bindings_[static_cast<int>(a)];
  if (b.pad == button) return "";
  if (!IsPadKey(button) || Reserved(button)) return "\"" + button + "\" cannot be bound";
  if (const char* user = UserOf(button)) return "\"" + button + "\" is already used for " + user;
  b.pad = button;
  return "";
}

std::string BindKeyPref(DriveAction a) {
  return std::string("BindKey") + KeyBindings::ActionName(a);
}
std::string BindPadPref(DriveAction a) {
  return std::string("BindPad") + KeyBindings::ActionName(a);
}

void KeyBindings::Load() {
  *this = KeyBindings();
  const KeyBindings& def = Defaults();
  std::array<std::optional<std::string>, kDriveActionCount> keys, pads;
  // Stored choices leave their defaults first, so two actions that swapped keys load.
  for (int i = 0; i < kDriveActionCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    keys[i] = Prefs::ReadString(BindKeyPref(a));
    pads[i] = Prefs::ReadString(BindPadPref(a));
    // Only the first key is blanked, as only that one is stored. With SteerLeft stored as Right
    // and SteerRight as Left, both defaults are gone before the second pass; otherwise SteerLeft
    // would be refused because Right still belonged to SteerRight.
    if (keys[i] && !keys[i]->empty() && !bindings_[i].keys.empty()) bindings_[i].keys.front() = "";
    if (pads[i] && !pads[i]->empty()) bindings_[i].pad = "";
  }
  for (int i = 0; i < kDriveActionCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    Binding& b = bindings_[i];
    // An empty stored value counts as no choice. Actions bind in enum order, so if Throttle and
    // Brake are both stored as K, Throttle gets it and Brake goes back to Down.
    if (keys[i] && !keys[i]->empty())
      if (std::string why = BindKey(a, *keys[i]); !why.empty()) {
        Log::Warning("KeyBindings: the stored key for " + std::string(ActionName(a)) +
                     " is refused (" + why + "); its default is kept");
        // The first pass blanked this entry, so the default has to be put back by hand after a
        // refusal.
        if (!b.keys.empty()) b.keys.front() = def.of(a).keys.front();
      }
    if (pads[i] && !pads[i]->empty())
      if (std::string why = BindPad(a, *pads[i]); !why.empty()) {
        Log::Warning("KeyBindings: the stored pad button for " + std::string(ActionName(a)) +
                     " is refused (" + why + "); its default is kept");
        b.pad = def.of(a).pad;
      }
  }
}

void KeyBindings::Save() const {
  for (int i = 0; i < kDriveActionCount; ++i) {
    auto a = static_cast<DriveAction>(i);
    const Binding& b = bindings_[i];
    // Alternates are not written, since Load starts from the constructor's set and replaces just
    // the first key.
    Prefs::SetString(BindKeyPref(a), b.keys.empty() ? "" : b.keys.front());
    Prefs::SetString(BindPadPref(a), b.pad);
  }
}

}  // namespace gl
