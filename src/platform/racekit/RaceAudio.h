#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"

namespace gl {

// A race sound the kit plays by name ("Checkpoint", "Knockout").
struct RaceSound {
  std::string name;
  AudioClipRef clip;
  // Heard the same wherever the listener is: interface sounds rather than things in the world.
  bool nonPositional = false;

  void Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("clip", clip);
    r.Field("nonPositional", nonPositional);
  }
};

// The race's music and sounds, and the master volume.
class RaceAudio : public Component {
 public:
  enum class MusicStartMode { Immediately, BeforeCountdown, AfterCountdown };

  MusicStartMode musicStartMode = MusicStartMode::BeforeCountdown;
  // Plays the music; its clip may be set on the source itself.
  Ref<AudioSource> musicSource;
  AudioClipRef music;
  // Plays the one-shots that are not tied to a place in the world.
  Ref<AudioSource> soundSource;
  AudioClipRef countdownSound;
  AudioClipRef startRaceSound;
  std::vector<RaceSound> sounds;
  // 0 to 1, from the stored "MasterVolume" (1 when nothing is stored).
  float masterVolume = 1.f;
  // The player's engine: a looping note whose pitch rises from idle to top with the speed of
  // the car tagged "Player" (metres per second); silent while time stands still.
  Ref<AudioSource> engineSource;
  float engineIdlePitch = 0.8f;
  float engineTopPitch = 2.2f;
  float engineTopSpeed = 30.f;
  // Tyres sliding: a looping skid whose volume rises with how fast the player's car moves
  // sideways, from skidStartSlip to skidFullSlip (metres per second), up to skidVolume; silent
  // going straight, so the source itself can start at volume 0.
  Ref<AudioSource> skidSource;
  float skidVolume = 0.5f;
  float skidStartSlip = 2.f;
  float skidFullSlip = 7.f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void StartMusic();
  void PlayCountdownSound();
  void PlayStartRaceSound();
  // Plays a named sound once; a positional one plays from `at` when that carries a source.
  void PlaySound(const std::string& name, GameObject* at = nullptr);
  void PlayNamedSound(std::string name) { PlaySound(name); }
  // Reads "MasterVolume" again and gives it to the listener (after a pause, or a settings change).
  void ApplyVolume();
  void Reflect(Reflector& r) override;

 private:
  void OneShot(const AudioClipRef& clip, AudioSource* from);
  Ref<Rigidbody> player_;
  float engineVolume_ = 1.f;
};

}  // namespace gl

GL_ENUM_NAMES(gl::RaceAudio::MusicStartMode, "Immediately", "BeforeCountdown", "AfterCountdown")
