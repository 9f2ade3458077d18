#pragma once
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerBackend.h"

namespace gl {

// The window host's sound: each clip is played as the synthesised sound its description names
// ({"synth": {"clip": "horn"}}), else the one its name suggests (Engine, Beep, Horn, Click,
// Skid, and music whose name holds menu, gameplay, win or fail); anything else clicks. The
// music plays in the music group, everything else in the effects group.
class SdlMixerAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override { mixer_.Stop(ChannelOf(voice)); }
  void SetVolume(VoiceId voice, float volume) override {
    mixer_.SetVoiceVolume(ChannelOf(voice), volume);
  }
  void SetPitch(VoiceId voice, float pitch) override {
    mixer_.SetVoicePitch(ChannelOf(voice), pitch);
  }
  bool IsPlaying(VoiceId voice) const override { return mixer_.Playing(ChannelOf(voice)); }
  void PlayOneShot(const AudioClip& clip, float volume) override {
    if (!mixer_.paused()) Play(clip, volume, false);
  }
  void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
  void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
  void SetGroupVolume(AudioGroup group, float volume) override {
    mixer_.SetGroupVolume(static_cast<int>(group), volume);
  }
  // The mixer's volume of a playing voice, 0 to 128, for checks.
  int VoiceLevel(VoiceId voice) const { return mixer_.ChannelVolume(ChannelOf(voice)); }
  static std::string SynthNameFor(const AudioClip& clip);

 private:
  // The mixer channel a voice plays on, or -1 once a later sound has taken that channel.
  int ChannelOf(VoiceId voice) const;
  MixerBackend mixer_;
  VoiceId next_ = 1;
  std::map<int, VoiceId> owner_;    // channel: the voice last started on it
  std::map<VoiceId, int> channel_;  // voice: its channel
};

}  // namespace gl
