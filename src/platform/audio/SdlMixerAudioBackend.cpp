/*
 * Chooses a synthesised sound for each clip and ties the voice ids callers hold to the mixer's
 * channels, which are reused. Play keeps two maps in step, and the other calls find their channel
 * through ChannelOf.
 */
#include "platform/audio/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthClips.h"

namespace gl {

std::string SdlMixerAudioBackend::SynthNameFor(const AudioClip& clip) {
  const Json& d = clip.description;
  if (d.is_object() && d.contains("synth") && d["synth"].is_object() &&
      d["synth"].contains("clip") && d["synth"]["clip"].is_string())
    return d["synth"]["clip"].get<std::string>();
  std::string n = clip.name;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  // Tested before the effect names: "WinLoop" becomes "music_win", and music of no known kind
  // becomes "music_gameplay".
  if (n.find("music") != std::string::npos || n.find("loop") != std::string::npos) {
    for (const char* kind : {"menu", "gameplay", "win", "fail"})
      if (n.find(kind) != std::string::npos) return std::string("music_") + kind;
    return "music_gameplay";
  }
  for (const auto& s : SynthClipNames())
    if (n.find(s) != std::string::npos) return s;
  if (n.find("count") != std::string::npos) return "beep";
  return "click";
}

VoiceId SdlMixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  std::string synth = SynthNameFor(clip);
  int ch = mixer_.Play(synth, volume, loop);
  if (ch < 0) return 0;
  if (synth.rfind("music_", 0) == 0) mixer_.SetVoiceGroup(ch, static_cast<int>(AudioGroup::Music));
  // If voice 7 last held this channel, dropping it makes a later Stop(7) resolve to -1, which the
  // mixer ignores, instead of cutting off the new sound.
  if (auto it = owner_.find(ch); it != owner_.end()) channel_.erase(it->second);
  VoiceId id = next_++;
  owner_[ch] = id;
  channel_[id] = ch;
  return id;
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
  auto it = channel_.find(voice);
  return it == channel_.end() ? -1 : it->second;
}

}  // namespace gl
