/*
 * Keeps a start time and length for each voice and works out from the clock, when asked, whether
 * it still plays. No step runs per frame, and finished voices stay in the map until Stop.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <atomic>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace gl {
namespace {
std::atomic<VoiceId> g_nextVoice{1};
}

// Paused at 10 s and resumed at 14 s, pausedTotal_ becomes 4, so at 15 s this reads 11; during the
// pause it stands at 10.
double SilentAudioBackend::Clock() const {
  return (paused_ ? pausedAt_ : Time::realtimeAsDouble()) - pausedTotal_;
}

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  VoiceId id = g_nextVoice++;
  voices_[id] = Voice{Clock(), clip.length, volume, loop};
  return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  return v.loop || Clock() - v.start < v.length;
}

void SilentAudioBackend::PlayOneShot(const AudioClip&, float) {}

void SilentAudioBackend::SetPaused(bool paused) {
  // Without this, a second pause would move pausedAt_ forward and count the held time as played.
  if (paused == paused_) return;
  double now = Time::realtimeAsDouble();
  if (paused)
    pausedAt_ = now;
  else
    pausedTotal_ += now - pausedAt_;
  paused_ = paused;
}

int SilentAudioBackend::playingCount() const {
  int n = 0;
  for (auto& [id, v] : voices_) n += IsPlaying(id);
  return n;
}

float SilentAudioBackend::volumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.f : it->second.volume;
}

}  // namespace gl
