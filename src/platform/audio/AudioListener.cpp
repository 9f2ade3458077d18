#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace gl {
namespace {
float g_volume = 1.f;
bool g_paused = false;
bool g_background = false;
}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::setVolume(float v) {
  if (std::isnan(v)) {
    Log::Warning("AudioListener: a master volume that is not a number was ignored");
    return;
  }
  g_volume = std::clamp(v, 0.f, 1.f);
  Audio::backend().SetMasterVolume(g_volume);
}

bool AudioListener::pause() { return g_paused; }

void AudioListener::setPause(bool paused) {
  g_paused = paused;
  Audio::backend().SetPaused(g_paused || g_background);
}

bool AudioListener::inBackground() { return g_background; }

void AudioListener::setInBackground(bool background) {
  g_background = background;
  Audio::backend().SetPaused(g_paused || g_background);
}

}  // namespace gl
