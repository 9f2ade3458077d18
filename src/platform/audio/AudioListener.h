#pragma once
#include "platform/core/Component.h"

namespace gl {

// The ears of the scene, usually on the main camera. Volume and pause are the engine's, not a
// listener's: they hold across scene loads, whichever listener exists, and each engine starts
// at full volume, unpaused.
class AudioListener : public Component {
 public:
  static float volume();
  // Clamped to 0..1; a value that is not a number is refused with a warning.
  static void setVolume(float volume);
  // The game's pause.
  static bool pause();
  static void setPause(bool paused);
  // Set by the host while the window is in the background; the sound is held while either this
  // or the game's pause is on.
  static bool inBackground();
  static void setInBackground(bool background);
};

}  // namespace gl
