#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"

namespace gl {
namespace {
// The device belongs to the host, which opens it once for the process; engines come and go.
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  return backend;
}
struct GroupVolumes {
  float volume[kAudioGroupCount] = {1, 1};
};
void ApplyListener() {
  Current()->SetMasterVolume(AudioListener::volume());
  Current()->SetPaused(AudioListener::pause() || AudioListener::inBackground());
  for (int g = 0; g < kAudioGroupCount; ++g)
    Current()->SetGroupVolume(static_cast<AudioGroup>(g),
                              Audio::groupVolume(static_cast<AudioGroup>(g)));
}
// Made on an engine's first use of the device: the device takes that engine's fresh listener,
// not the volume or pause an earlier engine left on it.
struct ListenerApplied {
  ListenerApplied() { ApplyListener(); }
};
}  // namespace

AudioBackend& Audio::backend() {
  if (Engine* e = Engine::Current()) e->State<ListenerApplied>();
  return *Current();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  ApplyListener();
}

void Audio::SetGroupVolume(AudioGroup group, float volume) {
  Engine* e = Engine::Current();
  if (!e || !std::isfinite(volume)) return;
  volume = std::clamp(volume, 0.f, 1.f);
  e->State<GroupVolumes>().volume[static_cast<int>(group)] = volume;
  backend().SetGroupVolume(group, volume);
}

float Audio::groupVolume(AudioGroup group) {
  Engine* e = Engine::Current();
  return e ? e->State<GroupVolumes>().volume[static_cast<int>(group)] : 1.f;
}

}  // namespace gl
