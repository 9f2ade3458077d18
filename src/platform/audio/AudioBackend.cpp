#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/SilentAudioBackend.h"

namespace gl {
namespace {
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& Audio::backend() { return *Current(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  Current()->SetMasterVolume(AudioListener::volume());
  Current()->SetPaused(AudioListener::pause() || AudioListener::inBackground());
}

}  // namespace gl
