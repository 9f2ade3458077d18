#pragma once
#include <map>
#include <string>
#include <vector>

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
  // Retunes a looping voice as it plays (an engine note following the car's speed): the first
  // change hands the voice to a resampler that keeps its phase, so the note glides without
  // restarting. Voices that do not loop keep their pitch.
  void SetVoicePitch(int voice, float pitch);
  // The listener: every voice scales by it; pause holds every voice where it is.
  void SetMasterVolume(float v);
  // Puts a voice in one of SDL_mixer's channel groups (0 effects, 1 music; a voice starts in
  // 0), and scales a group's voices by its volume on top of the master.
  void SetVoiceGroup(int voice, int group);
  void SetGroupVolume(int group, float v);
  // The mixer's volume of a voice's channel now, 0 to MIX_MAX_VOLUME, for checks.
  int ChannelVolume(int voice) const;
  float masterVolume() const { return master_; }
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // The clip's samples as the mixer holds them (device format), for checks.
  const Mix_Chunk* Chunk(const std::string& clip);

 private:
  // Starts SDL's audio and the mixer; returns what was wrong when it could not.
  std::string Open();
  Mix_Chunk* Load(const std::string& clip, float pitch);
  Mix_Chunk* Silence();
  struct LiveVoice;
  struct VoiceClip {
    std::string clip;
    bool loop = false;
  };
  static void PauseVoice(int voice);
  bool open_ = false;
  bool startedAudio_ = false;
  float master_ = 1;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, float> voiceVolume_;
  float groupVolume_[2] = {1, 1};
  std::map<int, int> voiceGroup_;  // channel: its group, as told to SDL_mixer
  // The volume SDL_mixer is given for a voice: its own, the master's and its group's.
  int Level(int voice) const;
  std::map<int, VoiceClip> voiceClip_;
  // Owned by the mixer's effect on that channel, which frees it when the channel stops.
  std::map<int, LiveVoice*> live_;
  int deviceRate_ = 44100;
  int deviceChannels_ = 2;
};

}  // namespace gl
