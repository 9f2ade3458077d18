/*
 * Keeps two mute switches in the stored preferences and picks which music object is shown. Start
 * passes the stored values through the same switch methods that change them later, so the button
 * pairs, the volumes and the preferences stay in step. Music is muted by volume but chosen by
 * showing objects, so the two act independently. Click sounds have no volume to set; the stored
 * value is read at each click instead.
 */
#include "shell/shared/soundsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "progress/PrefKeys.h"

namespace {
// An unset reference is skipped, so a button or music object may be left unassigned.
void Show(const gl::Ref<gl::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void soundsManager::Awake() {
  if (!instance)
    instance = this;
  else
    gl::Engine::Current()->Destroy(gameObject());
  gl::Engine::Current()->DontDestroyOnLoad(gameObject());
}

void soundsManager::Start() {
  // A duplicate lives on until the end of its first frame; it must not touch the switches.
  if (instance.get() != this) return;
  // A stored value other than 1 counts as unmuted. The switch methods also write the value back,
  // so a stored 5 becomes 0.
  if (gl::Prefs::GetInt(keys::Sounds) == 1)
    Soundcontrolon();
  else
    Soundcontroloff();
  if (gl::Prefs::GetInt(keys::Music) == 1)
    Musiccontrolon();
  else
    Musiccontroloff();
}

// Swaps the button pair so that one of the two shows, and stores 1 for btnClickSoundfunc to read;
// no audio source is touched here.
void soundsManager::Soundcontrolon() {
  Show(SoundBtnOff, true);
  Show(SoundBtnOn, false);
  gl::Log::Error("Sounds Off");
  gl::Prefs::SetInt(keys::Sounds, 1);
}

void soundsManager::Soundcontroloff() {
  Show(SoundBtnOff, false);
  Show(SoundBtnOn, true);
  gl::Log::Error("Sounds ON");
  gl::Prefs::SetInt(keys::Sounds, 0);
}

// Sets the volume without changing which objects are shown, so a mute outlasts a change of music:
// a source muted while hidden is still at 0 when it is shown.
void soundsManager::SetMusicVolume(float volume) {
  struct Music {
    const char* field;
    const gl::Ref<gl::GameObject>& obj;
  } music[] = {{"mainMenu", mainMenu}, {"mode1", mode1}, {"Win", Win}, {"Fail", Fail}};
  for (auto& m : music) {
    // An unset object and an object without a source both give null here; the warning tells them
    // apart by testing m.obj again, and the loop goes on to the other sources.
    gl::AudioSource* source = m.obj ? m.obj->GetComponent<gl::AudioSource>() : nullptr;
    if (source)
      source->volume = volume;
    else
      gl::Log::Warning(std::string("soundsManager: ") + m.field +
                       (m.obj ? " \"" + m.obj->path() + "\" has no AudioSource" : " is not set") +
                       "; its music volume was left alone");
  }
}

void soundsManager::Musiccontrolon() {
  SetMusicVolume(0);
  Show(MusicBtnOff, true);
  Show(MusicBtnOn, false);
  gl::Prefs::SetInt(keys::Music, 1);
}

void soundsManager::Musiccontroloff() {
  SetMusicVolume(1);
  Show(MusicBtnOff, false);
  Show(MusicBtnOn, true);
  gl::Prefs::SetInt(keys::Music, 0);
}

void soundsManager::playMainMenuSound() { Show(mainMenu, true); }

void soundsManager::playMode1Sound() {
  Show(mainMenu, false);
  Show(mode1, true);
}

// Mode 2 is played to the main menu's music, so this reverses playMode1Sound.
void soundsManager::playMode2Sound() {
  Show(mainMenu, true);
  Show(mode1, false);
}

void soundsManager::winpanelSound() {
  Show(mainMenu, false);
  Show(mode1, false);
  Show(Win, true);
}

void soundsManager::FailpanelSound() {
  Show(mainMenu, false);
  Show(mode1, false);
  Show(Fail, true);
}

void soundsManager::btnClickSoundfunc() {
  if (gl::Prefs::GetInt(keys::Sounds) == 0 && soundSource) soundSource->PlayOneShot(btnClicksound);
}

void soundsManager::playRandomSound(gl::AudioClipRef clip) {
  if (soundSource) soundSource->PlayOneShot(clip);
}

void soundsManager::Reflect(gl::Reflector& r) {
  r.Field("soundSource", soundSource);
  r.Field("mainMenu", mainMenu);
  r.Field("mode1", mode1);
  r.Field("mode2", mode2);
  r.Field("Win", Win);
  r.Field("Fail", Fail);
  r.Field("winsound", winsound);
  r.Field("failsound", failsound);
  r.Field("btnClicksound", btnClicksound);
  r.Field("SoundBtnOn", SoundBtnOn);
  r.Field("SoundBtnOff", SoundBtnOff);
  r.Field("MusicBtnOn", MusicBtnOn);
  r.Field("MusicBtnOff", MusicBtnOff);
  r.Method("Soundcontrolon", &soundsManager::Soundcontrolon);
  r.Method("Soundcontroloff", &soundsManager::Soundcontroloff);
  r.Method("Musiccontrolon", &soundsManager::Musiccontrolon);
  r.Method("Musiccontroloff", &soundsManager::Musiccontroloff);
  r.Method("playMainMenuSound", &soundsManager::playMainMenuSound);
  r.Method("playMode1Sound", &soundsManager::playMode1Sound);
  r.Method("playMode2Sound", &soundsManager::playMode2Sound);
  r.Method("winpanelSound", &soundsManager::winpanelSound);
  r.Method("FailpanelSound", &soundsManager::FailpanelSound);
  r.Method("btnClickSoundfunc", &soundsManager::btnClickSoundfunc);
  r.Method("playRandomSound", &soundsManager::playRandomSound);
}
