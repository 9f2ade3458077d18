#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerBackend.h"

namespace gl {

// The window host's sound: each clip is played as the synthesised sound its description names
// ({"synth": {"clip": "horn"}}), else the one its name suggests (Engine, Beep, Horn, Click,
// Skid, and music whose name holds menu, gameplay, win or fail); anything else clicks.
class SdlMixerAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override { mixer_.Stop(static_cast<int>(voice) - 1); }
  void SetVolume(VoiceId voice, float volume) override { mixer_.SetVoiceVolume(static_cast<int>(voice) - 1, volume); }
  void SetPitch(VoiceId voice, float pitch) override { mixer_.SetVoicePitch(static_cast<int>(voice) - 1, pitch); }
  bool IsPlaying(VoiceId voice) const override { return mixer_.Playing(static_cast<int>(voice) - 1); }
  void PlayOneShot(const AudioClip& clip, float volume) override {
    if (!mixer_.paused()) Play(clip, volume, false);
  }
  void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
  void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
  static std::string SynthNameFor(const AudioClip& clip);

 private:
  MixerBackend mixer_;
};

}  // namespace gl
