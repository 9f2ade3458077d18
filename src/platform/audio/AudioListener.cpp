/*
 * Keeps the master volume and two separate reasons for silence in the current engine's state, and
 * passes changes to the audio backend. Setters store the new value before they touch the backend,
 * since its first use in an engine applies the stored state.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {
namespace {
struct ListenerState {
  float volume = 1.f;
  bool paused = false;
  bool background = false;
};
// Without an engine there is nothing to hear: reads give the defaults, writes go nowhere.
ListenerState* Listener() {
  Engine* e = Engine::Current();
  return e ? &e->State<ListenerState>() : nullptr;
}
ListenerState Read() {
  ListenerState* l = Listener();
  return l ? *l : ListenerState{};
}
}  // namespace

float AudioListener::volume() { return Read().volume; }

void AudioListener::setVolume(float v) {
  // Clamping would let NaN through, as its comparisons with the limits are false.
  if (std::isnan(v)) {
    Log::Warning("AudioListener: a master volume that is not a number was ignored");
    return;
  }
  ListenerState* l = Listener();
  if (!l) return;
  l->volume = std::clamp(v, 0.f, 1.f);
  Audio::backend().SetMasterVolume(l->volume);
}

bool AudioListener::pause() { return Read().paused; }

void AudioListener::setPause(bool paused) {
  ListenerState* l = Listener();
  if (!l) return;
  l->paused = paused;
  // Sound resumes only when both flags are off, so returning from the background does not end the
  // game's pause.
  Audio::backend().SetPaused(l->paused || l->background);
}

bool AudioListener::inBackground() { return Read().background; }

void AudioListener::setInBackground(bool background) {
  ListenerState* l = Listener();
  if (!l) return;
  l->background = background;
  Audio::backend().SetPaused(l->paused || l->background);
}

}  // namespace gl
