#pragma once
#include <functional>

namespace gl {

class GameObject;

// Where the kit's drivers send requests that only the race controller can carry out. The race
// controller sets them when it starts and clears them when it goes; unset, a request is dropped.
struct RaceHooks {
  // A racer asks to be put back on the path (stuck, or the player's respawn key).
  static inline std::function<void(GameObject* racer)> respawnRequest;
  // The player's pause key.
  static inline std::function<void()> pauseRequest;
  static void Reset() {
    respawnRequest = nullptr;
    pauseRequest = nullptr;
  }
};

}  // namespace gl
