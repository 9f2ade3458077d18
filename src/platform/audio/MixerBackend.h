#pragma once
#include <map>
#include <string>

#include "platform/core/Engine.h"

struct Mix_Chunk;

namespace gl {

// Plays the synthesised clips through SDL2_mixer. Opens the audio device when it starts (SDL's
// dummy driver when there is none); without a device every call is a quiet no-op.
class MixerBackend : public Subsystem {
 public:
  MixerBackend();
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  bool ok() const { return open_; }
  // Returns a voice id (>= 0), or -1 when the clip is unknown or no voice is free.
  int Play(const std::string& clip, float volume, bool loop, float pitch = 1);
  void Stop(int voice);
  void SetVoiceVolume(int voice, float volume);
  bool Playing(int voice) const;
  // The listener: every voice scales by it; pause holds every voice where it is.
  void SetMasterVolume(float v);
  float masterVolume() const { return master_; }
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // The clip's samples as the mixer holds them (device format), for checks.
  const Mix_Chunk* Chunk(const std::string& clip);

 private:
  Mix_Chunk* Load(const std::string& clip, float pitch);
  static void PauseVoice(int voice);
  bool open_ = false;
  bool startedAudio_ = false;
  float master_ = 1;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, float> voiceVolume_;
  int deviceRate_ = 44100;
};

}  // namespace gl
