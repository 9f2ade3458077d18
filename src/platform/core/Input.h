#pragma once
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/KeyBindings.h"

namespace gl {

// The device back key, by SDL's name: Android's back button reaches the window host as it.
inline constexpr const char* kBackKey = "Escape";

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The kind of device the player used last, so prompts name the buttons in their hands.
enum class InputDevice { Keyboard, Pad, Touch };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};       // pixels, origin bottom left
  glm::vec2 deltaPosition{0};  // movement this frame
  TouchPhase phase = TouchPhase::Began;
};

// What the host fed for this frame. Key names are SDL's ("Escape", "Up", "P", "Space").
class InputState {
 public:
  // Host side: call before the frame.
  void SetKey(const std::string& key, bool down);
  void SetPointer(glm::vec2 pos, bool primaryDown);
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void SetTilt(glm::vec3 acceleration) { tilt_ = acceleration; }
  // Whether a motion sensor feeds the tilt (a phone, a controller with an accelerometer).
  void SetTiltAvailable(bool available) { tiltAvailable_ = available; }
  // Whether a game controller is plugged in, so screens can name its buttons.
  void SetPadConnected(bool connected) { padConnected_ = connected; }
  // Whether the screen itself takes touches (a phone), rather than only a mouse.
  void SetTouchScreen(bool touch) { touchScreen_ = touch; }
  // Extra axis input from a gamepad or on-screen control, added to the keys' value.
  void SetAxisExtra(const std::string& axis, float v) { axisExtra_[axis] = v; }
  // A pad's stick or trigger moved far enough to count as the player picking it up.
  void NotePadUsed() { lastDevice_ = InputDevice::Pad; }
  // Engine side: turns the fed state into this frame's pressed and released sets.
  void BeginFrame();
  void ClearAll();

  bool GetKey(const std::string& k) const { return Visible(k) && held_.count(k) > 0; }
  bool GetKeyDown(const std::string& k) const { return Visible(k) && pressed_.count(k) > 0; }
  bool GetKeyUp(const std::string& k) const { return Visible(k) && released_.count(k) > 0; }
  // While a full-screen overlay of the engine's own (an advertisement) is up it owns the back
  // key: the game reads the key as neither held, pressed nor released, whatever the order in
  // which components update, and only the overlay sees a press, through TakeBackPress().
  void SetBackKeyTaken(bool taken) { backKeyTaken_ = taken; }
  bool backKeyTaken() const { return backKeyTaken_; }
  // Whether the back key (or a pad's back button, or its B while no car is being driven) went
  // down this frame; the press is spent, so a reader later in the frame does not see it again
  // after the overlay has closed on it.
  bool TakeBackPress();
  bool BackPressed() const;
  // The player's car takes the arrows, Enter and the pad's face buttons this frame: moving
  // between on-screen controls waits until it stops (a pause, the end of the race). Said by the
  // driving code every frame it drives; read the next frame.
  void ClaimForDriving() { drivingNow_ = true; }
  bool drivingClaimed() const { return drivingClaimed_; }
  KeyBindings& bindings() { return bindings_; }
  const KeyBindings& bindings() const { return bindings_; }
  InputDevice lastDevice() const { return lastDevice_; }
  // While a settings control waits for a key to bind, keys move no focus and are no back key.
  void SetKeyCapture(bool on) { keyCapture_ = on; }
  bool keyCapture() const { return keyCapture_; }
  // The keys and pad buttons that went down this frame.
  const std::set<std::string>& pressedKeys() const { return pressed_; }
  bool touchScreen() const { return touchScreen_; }
  // Whether a finger has touched the screen in this run (the mouse does not count).
  bool touched() const { return touched_; }
  // A shake of the pad: strength 0..1 of its low and high motors, for `seconds`. The host
  // takes the latest request each frame; a stronger one replaces a weaker one in the frame.
  struct Rumble {
    float low = 0, high = 0, seconds = 0;
  };
  void RequestRumble(float low, float high, float seconds);
  Rumble TakeRumble();
  float GetAxis(const std::string& axis) const;
  glm::vec2 pointer() const { return pointer_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerPressed() const { return pointerPressed_; }
  bool pointerReleased() const { return pointerReleased_; }
  const std::vector<Touch>& touches() const { return touches_; }
  glm::vec3 tilt() const { return tilt_; }
  bool tiltAvailable() const { return tiltAvailable_; }
  bool padConnected() const { return padConnected_; }

 private:
  // wentDown_ and wentUp_: keys fed down (up) since the last frame began, whatever they are now.
  std::set<std::string> fed_, wentDown_, wentUp_, held_, pressed_, released_;
  glm::vec2 pointer_{0}, fedPointer_{0};
  bool pointerDown_ = false, pointerPressed_ = false, pointerReleased_ = false;
  bool fedPointerDown_ = false, pointerWentDown_ = false, pointerWentUp_ = false;
  std::vector<Touch> touches_;
  glm::vec3 tilt_{0, -1, 0};
  bool tiltAvailable_ = false;
  bool padConnected_ = false;
  std::map<std::string, float> axisExtra_;
  bool backKeyTaken_ = false;
  bool drivingNow_ = false, drivingClaimed_ = false;
  bool touchScreen_ = false, touched_ = false, keyCapture_ = false;
  InputDevice lastDevice_ = InputDevice::Keyboard;
  KeyBindings bindings_;
  Rumble rumble_;

  bool Visible(const std::string& k) const { return !backKeyTaken_ || k != kBackKey; }
};

// The game's view of the input of the current frame.
class Input {
 public:
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  // "Fire1" is the primary pointer button.
  static bool GetButton(const std::string& button);
  static bool GetButtonDown(const std::string& button);
  static bool GetButtonUp(const std::string& button);
  // "Horizontal" (Left/A .. Right/D) and "Vertical" (Down/S .. Up/W), in [-1, 1].
  static float GetAxis(const std::string& axis);
  static glm::vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static glm::vec3 acceleration();
  // False where nothing can tilt (a desktop without a controller's motion sensor).
  static bool tiltAvailable();
  // True while a game controller is plugged in.
  static bool padConnected();
  // The device back key (a pad's back button, or its B while no car is being driven).
  static bool BackPressed();
  static InputDevice lastDevice();
  // Whether the on-screen pedals belong on the screen: a touch screen, or one touched already.
  static bool touchScreen();
  static void Rumble(float low, float high, float seconds);
};

}  // namespace gl
