#pragma once

// The preference keys of the player's settings that the engine itself applies (sound groups,
// the window, the race camera, the speed unit); the game's key list takes them from here. The
// texts are the stored format: a renamed constant would lose every player's choice.
namespace gl::settingskeys {

// Floats 0..1, multiplied with the master volume; absent reads as 1.
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
// Frames per second the window host holds at most: 30, 60, or 0 for the display's own rate.
inline constexpr const char* FrameCap = "FrameCap";
// 1 waits for the display's refresh (absent reads as 1), 0 does not.
inline constexpr const char* VSync = "VSync";
// 1 when the window was last left full screen.
inline constexpr const char* FullScreen = "FullScreen";
// "kmh" or "mph"; absent reads as "kmh".
inline constexpr const char* SpeedUnit = "SpeedUnit";
// The race view: 0 chase near, 1 chase far, 2 bumper.
inline constexpr const char* CameraView = "CameraView";
// The driving bindings are "BindKey" / "BindPad" + the action's name (KeyBindings.h).

}  // namespace gl::settingskeys
