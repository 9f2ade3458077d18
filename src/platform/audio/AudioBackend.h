#pragma once
#include <cstdint>
#include <memory>

namespace gl {

class AudioClip;

// One playing sound started by Play; 0 is no voice. Ids are not reused within a process.
using VoiceId = uint64_t;

// Which of the player's volumes a sound answers to besides the master: the music, or every
// other sound (effects).
enum class AudioGroup { Effects, Music };
inline constexpr int kAudioGroupCount = 2;

// What actually makes sound. The engine runs on the silent backend until a host with a sound
// device installs a mixer. Volumes are 0 to 1; the master volume multiplies every voice and
// one-shot. All calls come from the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  // Unknown or finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Playback speed of a looping voice (1 as recorded, 2 an octave up); others may ignore it.
  virtual void SetPitch(VoiceId /*voice*/, float /*pitch*/) {}
  // True until stopped or, without loop, until the clip has played through. Time spent
  // paused does not count.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Fire and forget.
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // Scales the group's voices on top of the master volume; a backend that cannot tell music
  // from effects may ignore it.
  virtual void SetGroupVolume(AudioGroup /*group*/, float /*volume*/) {}
  // Holds every voice where it is; one-shots started while paused are dropped.
  virtual void SetPaused(bool paused) = 0;
};

class Audio {
 public:
  static AudioBackend& backend();
  // Null goes back to the silent backend. The listener's volume and pause carry over; voices
  // of the previous backend end with it, so hosts install theirs before the first scene.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The player's music and effects volumes, 0 to 1 (the engine's, as the listener's volume is:
  // each engine starts at full volume, and they carry over to a new backend).
  static void SetGroupVolume(AudioGroup group, float volume);
  static float groupVolume(AudioGroup group);
};

}  // namespace gl
