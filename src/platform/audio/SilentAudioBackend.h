#pragma once
#include <map>

#include "platform/audio/AudioBackend.h"

namespace gl {

// Plays nothing, but keeps the time of every voice on the engine's real-time clock (simulated
// and deterministic headless), so a clip that does not loop ends when a player would hear it
// end.
class SilentAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void PlayOneShot(const AudioClip& clip, float volume) override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void SetPaused(bool paused) override;

  float masterVolume() const { return masterVolume_; }
  bool paused() const { return paused_; }
  // Voices started and neither stopped nor finished.
  int playingCount() const;
  float volumeOf(VoiceId voice) const;

 private:
  struct Voice {
    double start;  // on Clock()
    double length;
    float volume;
    bool loop;
  };
  // Real time less the time spent paused.
  double Clock() const;

  std::map<VoiceId, Voice> voices_;
  float masterVolume_ = 1.f;
  bool paused_ = false;
  double pausedAt_ = 0;
  double pausedTotal_ = 0;
};

}  // namespace gl
