#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Plays a clip from its object. With playOnAwake the clip starts whenever the object becomes
// active (music that plays while its object is shown); hiding the object stops it. Every start
// and stop shows in the transcript as an "audio" event with the object's path, the clip's name
// and op "play", "stop", "end" (played through) or "oneshot".
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  // 0 to 1. Changes reach a playing voice within the frame.
  float volume = 1.f;
  bool loop = false;
  bool playOnAwake = true;
  // Playback speed of a looping clip, 1 as made; changes reach a playing voice within the frame.
  float pitch = 1.f;

  // Starts the clip from the beginning, restarting it when it already plays.
  void Play();
  void Stop();
  // Plays a clip once over whatever this source plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  void Report(const char* op, const AudioClip& which) const;
  void EndVoice(const char* op);

  VoiceId voice_ = 0;
  std::shared_ptr<const AudioClip> playing_;
  float sentVolume_ = 0;
  float sentPitch_ = 1;
};

}  // namespace gl
