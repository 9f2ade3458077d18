/*
 * Plays a clip through one tracked voice per source and reports starts and ends to the transcript.
 * Play replaces the running voice, Update passes on changes of volume and pitch and notices when
 * the clip has run out, and disabling or destroying the source stops it. One-shots are not
 * tracked, so Stop does not reach them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"

namespace gl {
namespace {
float Audible(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

void AudioSource::Report(const char* op, const AudioClip& which) const {
  if (!Transcript::Active()) return;
  Transcript::Emit("audio", {{"path", gameObject()->path()}, {"clip", which.name}, {"op", op}});
}

void AudioSource::EndVoice(const char* op) {
  // Makes repeated calls harmless: a disable followed by a destroy reports one stop.
  if (!voice_) return;
  Audio::backend().Stop(voice_);
  voice_ = 0;
  if (playing_) Report(op, *playing_);
  playing_.reset();
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + gameObject()->path() +
                 "\": a disabled audio source cannot play");
    return;
  }
  EndVoice("stop");
  // Held apart from clip, so the final report names what was playing even if clip has changed
  // since.
  playing_ = clip.clip;
  sentVolume_ = Audible(volume);
  voice_ = Audio::backend().Play(*playing_, sentVolume_, loop);
  // A new voice starts at pitch 1, so only a different pitch needs sending.
  sentPitch_ = 1;
  if (pitch != 1 && voice_) Audio::backend().SetPitch(voice_, sentPitch_ = pitch);
  Report("play", *playing_);
}

void AudioSource::Stop() { EndVoice("stop"); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource on \"" + gameObject()->path() + "\": a one-shot without a clip" +
                 (oneShot.path.empty() ? std::string() : " (\"" + oneShot.path + "\")") +
                 " was skipped");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + gameObject()->path() +
                 "\": a disabled audio source cannot play");
    return;
  }
  Audio::backend().PlayOneShot(*oneShot.get(), Audible(volume * volumeScale));
  Report("oneshot", *oneShot.get());
}

bool AudioSource::isPlaying() const { return voice_ && Audio::backend().IsPlaying(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { EndVoice("stop"); }

void AudioSource::OnDestroy() { EndVoice("stop"); }

void AudioSource::Update() {
  if (!voice_) return;
  if (!Audio::backend().IsPlaying(voice_)) {
    // Reported as "end" to tell a clip that ran out from one that was stopped.
    EndVoice("end");
    return;
  }
  float v = Audible(volume);
  // Compares clamped values, so a change from 1.5 to 2 sends nothing.
  if (v != sentVolume_) {
    sentVolume_ = v;
    Audio::backend().SetVolume(voice_, v);
  }
  if (pitch != sentPitch_) Audio::backend().SetPitch(voice_, sentPitch_ = pitch);
}

void AudioSource::Reflect(Reflector& r) {
  r.Field("clip", clip);
  r.Field("volume", volume);
  r.Field("loop", loop);
  r.Field("playOnAwake", playOnAwake);
  r.Field("pitch", pitch);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
}

}  // namespace gl
