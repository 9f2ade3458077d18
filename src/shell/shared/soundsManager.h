#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// The game's music and its two switches. The first instance survives every scene change;
// later ones remove themselves, so scenes reach the switches through `instance`.
// The switch operations are named after muting: ...on mutes, ...off unmutes, and the stored
// "Sounds" and "Music" follow the same sense (1 = muted).
class soundsManager : public gl::Component {
 public:
  static inline const gl::Instance<soundsManager> instance;

  gl::Ref<gl::AudioSource> soundSource;
  // One music object per situation, each with an audio source that plays while it is shown.
  gl::Ref<gl::GameObject> mainMenu;
  gl::Ref<gl::GameObject> mode1;
  gl::Ref<gl::GameObject> mode2;
  gl::Ref<gl::GameObject> Win;
  gl::Ref<gl::GameObject> Fail;
  gl::AudioClipRef winsound;
  gl::AudioClipRef failsound;
  gl::AudioClipRef btnClicksound;
  gl::Ref<gl::GameObject> SoundBtnOn;
  gl::Ref<gl::GameObject> SoundBtnOff;
  gl::Ref<gl::GameObject> MusicBtnOn;
  gl::Ref<gl::GameObject> MusicBtnOff;

  void Awake() override;
  void Start() override;

  void Soundcontrolon();
  void Soundcontroloff();
  void Musiccontrolon();
  void Musiccontroloff();
  void playMainMenuSound();
  void playMode1Sound();
  void playMode2Sound();
  void winpanelSound();
  void FailpanelSound();
  void btnClickSoundfunc();
  void playRandomSound(gl::AudioClipRef clip);

  void Reflect(gl::Reflector& r) override;

 private:
  void SetMusicVolume(float volume);
};
