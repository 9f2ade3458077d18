/*
 * Drives a race's audio from two sides: a per-frame update shapes the looping engine and skid
 * sources from the player's motion, while other code asks for music and one-shots. Stored volumes
 * are applied on waking, before anything plays from here. Start begins the music only in the
 * Immediately mode; the other modes leave that to a caller of StartMusic. One-shots share a single
 * helper that falls back on the common sound source.
 */
#include "platform/racekit/RaceAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SettingsKeys.h"
#include "platform/core/Time.h"
#include "platform/racekit/RacePrefKeys.h"

namespace gl {

void RaceAudio::Awake() {
  if (!soundSource) soundSource = gameObject()->GetComponent<AudioSource>();
  ApplyVolume();
}

void RaceAudio::Start() {
  if (musicStartMode == MusicStartMode::Immediately) StartMusic();
  // Update overwrites the source's volume each frame, with 0 while time stands still, so the
  // authored level is kept here to return to.
  if (engineSource) engineVolume_ = engineSource->volume;
}

void RaceAudio::Update() {
  if (!engineSource && !skidSource) return;
  // Retried each frame until a body is found; until then the speed counts as 0 and the engine
  // idles.
  if (!player_)
    if (GameObject* p = GameObject::FindWithTag("Player")) player_ = p->GetComponent<Rigidbody>();
  glm::vec3 v = player_ ? player_->velocity() : glm::vec3(0);
  bool running = Time::timeScale() > 0;
  if (engineSource) {
    // With the default fields, 15 m/s of 30 gives t = 0.5 and a pitch of 0.8 + 1.4 * 0.5 = 1.5.
    float t = std::clamp(glm::length(v) / std::max(engineTopSpeed, 1.f), 0.f, 1.f);
    engineSource->pitch = engineIdlePitch + (engineTopPitch - engineIdlePitch) * t;
    engineSource->volume = running ? engineVolume_ : 0.f;
  }
  if (skidSource) {
    // The velocity's share along the car's right axis, sliding either way; at the defaults 4.5 m/s
    // gives k = 0.5 and volume 0.25.
    float slip = player_ ? std::fabs(glm::dot(v, player_->transform().right())) : 0.f;
    float k =
        std::clamp((slip - skidStartSlip) / std::max(skidFullSlip - skidStartSlip, 0.1f), 0.f, 1.f);
    skidSource->volume = running ? skidVolume * k : 0.f;
  }
}

void RaceAudio::ApplyVolume() {
  masterVolume = Prefs::GetFloat(racekeys::MasterVolume, 1.f);
  AudioListener::setVolume(masterVolume);
  Audio::SetGroupVolume(AudioGroup::Music, Prefs::GetFloat(settingskeys::MusicVolume, 1.f));
  Audio::SetGroupVolume(AudioGroup::Effects, Prefs::GetFloat(settingskeys::EffectsVolume, 1.f));
}

void RaceAudio::StartMusic() {
  // A race whose music comes from the sounds manager sets no clip here.
  if (!musicSource) return;
  if (music) musicSource->clip = music;
  if (!musicSource->clip) return;
  musicSource->loop = true;
  musicSource->Play();
}

void RaceAudio::OneShot(const AudioClipRef& clip, AudioSource* from) {
  if (!clip) return;
  if (!from) from = soundSource.get();
  if (from) from->PlayOneShot(clip);
}

void RaceAudio::PlayCountdownSound() { OneShot(countdownSound, nullptr); }
void RaceAudio::PlayStartRaceSound() { OneShot(startRaceSound, nullptr); }

void RaceAudio::PlaySound(const std::string& name, GameObject* at) {
  for (const RaceSound& s : sounds)
    if (s.name == name) {
      // Null here, also when `at` carries no source, makes OneShot use soundSource.
      AudioSource* from = !s.nonPositional && at ? at->GetComponent<AudioSource>() : nullptr;
      OneShot(s.clip, from);
      return;
    }
  Log::Warning("RaceAudio: no sound named \"" + name + "\"");
}

void RaceAudio::Reflect(Reflector& r) {
  r.Field("musicStartMode", musicStartMode);
  r.Field("musicSource", musicSource);
  r.Field("music", music);
  r.Field("soundSource", soundSource);
  r.Field("countdownSound", countdownSound);
  r.Field("startRaceSound", startRaceSound);
  r.Field("sounds", sounds);
  r.Field("masterVolume", masterVolume);
  r.Field("engineSource", engineSource);
  r.Field("engineIdlePitch", engineIdlePitch);
  r.Field("engineTopPitch", engineTopPitch);
  r.Field("engineTopSpeed", engineTopSpeed);
  r.Field("skidSource", skidSource);
  r.Field("skidVolume", skidVolume);
  r.Field("skidStartSlip", skidStartSlip);
  r.Field("skidFullSlip", skidFullSlip);
  r.Method("StartMusic", &RaceAudio::StartMusic);
  r.Method("ApplyVolume", &RaceAudio::ApplyVolume);
  r.Method("PlaySound", &RaceAudio::PlayNamedSound);
}

}  // namespace gl
