#include "platform/audio/AudioBackend.h"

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
void ApplyListener() {
  Current()->SetMasterVolume(AudioListener::volume());
  Current()->SetPaused(AudioListener::pause() || AudioListener::inBackground());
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

}  // namespace gl
