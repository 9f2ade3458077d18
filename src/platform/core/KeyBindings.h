#pragma once
#include <array>
#include <string>
#include <vector>

namespace gl {

class InputState;

// What the player drives with. Each action has its keys (the first is the one the settings
// panel rebinds; the rest are fixed alternates such as WASD) and one game-controller button.
enum class DriveAction {
  SteerLeft,
  SteerRight,
  Throttle,
  Brake,
  Handbrake,
  Nitro,
  Respawn,
  Pause,
  Camera
};
inline constexpr int kDriveActionCount = 9;

// Game-controller buttons reach the input as keys with these names, so bindings, input scripts
// and the transcript treat a pad like a keyboard.
namespace pad {
inline constexpr const char* A = "Pad A";
inline constexpr const char* B = "Pad B";
inline constexpr const char* X = "Pad X";
inline constexpr const char* Y = "Pad Y";
inline constexpr const char* Back = "Pad Back";
inline constexpr const char* Start = "Pad Start";
inline constexpr const char* LeftShoulder = "Pad LB";
inline constexpr const char* RightShoulder = "Pad RB";
inline constexpr const char* Up = "Pad Up";
inline constexpr const char* Down = "Pad Down";
inline constexpr const char* Left = "Pad Left";
inline constexpr const char* Right = "Pad Right";
// The left stick pushed past half way, for moving between controls.
inline constexpr const char* StickUp = "Pad Stick Up";
inline constexpr const char* StickDown = "Pad Stick Down";
inline constexpr const char* StickLeft = "Pad Stick Left";
inline constexpr const char* StickRight = "Pad Stick Right";
}  // namespace pad

bool IsPadKey(const std::string& key);

class KeyBindings {
 public:
  struct Binding {
    std::vector<std::string> keys;
    std::string pad;
  };

  KeyBindings();  // the defaults
  static const char* ActionName(DriveAction a);
  static const KeyBindings& Defaults();

  const Binding& of(DriveAction a) const { return bindings_[static_cast<int>(a)]; }
  bool Held(const InputState& in, DriveAction a) const;
  bool Pressed(const InputState& in, DriveAction a) const;

  // Puts `key` (a pad button's name for pad) on the action. Refused, with the message that
  // says why, when another action already uses it or it is not a key the game can bind (the
  // back key and the menu's confirm keys stay theirs): empty on success.
  std::string BindKey(DriveAction a, const std::string& key);
  std::string BindPad(DriveAction a, const std::string& button);
  // The action that uses a key or pad button, if any.
  const char* UserOf(const std::string& key) const;

  // Reads the stored choices; a stored key that conflicts or cannot be bound is logged and the
  // default kept. Save writes every action's choice.
  void Load();
  void Save() const;

 private:
  std::array<Binding, kDriveActionCount> bindings_;
};

// The store's keys for the bindings: "BindKey" / "BindPad" + the action's name.
std::string BindKeyPref(DriveAction a);
std::string BindPadPref(DriveAction a);

}  // namespace gl
