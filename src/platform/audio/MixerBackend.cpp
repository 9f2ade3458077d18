#include "platform/audio/MixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/audio/SynthClips.h"
#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"

namespace gl {

// A looping clip played by stepping through its samples at a rate the main thread may change
// while the audio thread mixes.
struct MixerBackend::LiveVoice {
  std::vector<int16_t> mono;
  double phase = 0;               // in source samples; audio thread only
  std::atomic<double> step{1.0};  // source samples per device frame
  int channels = 2;

  static void Effect(int, void* stream, int len, void* self) {
    auto* v = static_cast<LiveVoice*>(self);
    auto* out = static_cast<int16_t*>(stream);
    const size_t n = v->mono.size();
    const int frames = len / (2 * v->channels);
    const double step = v->step.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
      size_t a = static_cast<size_t>(v->phase);
      double t = v->phase - double(a);
      auto s = static_cast<int16_t>(v->mono[a % n] * (1 - t) + v->mono[(a + 1) % n] * t);
      for (int c = 0; c < v->channels; ++c) out[i * v->channels + c] = s;
      v->phase += step;
      if (v->phase >= double(n)) v->phase = std::fmod(v->phase, double(n));
    }
  }
  static void Done(int, void* self) { delete static_cast<LiveVoice*>(self); }
};

MixerBackend::MixerBackend() {
  std::string problem = Open();
  if (!open_) {
    Log::Warning("Audio: " + problem + "; the game plays silently");
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0)
    Log::Info("Audio: no sound device; the game plays silently");
  else
    Log::Info(std::string("Audio: SDL_mixer on ") + (driver ? driver : "an unnamed driver"));
}

std::string MixerBackend::Open() {
  QuietStderr quiet;
  // ALSA with no sound device node can only fail, and it spends a tenth of a second of
  // start-up finding that out; the sound servers reach their devices over sockets and still
  // get their turn. A driver the player names is tried as named.
#if defined(__linux__) && !defined(__ANDROID__)
  const char* asked = SDL_getenv("SDL_AUDIODRIVER");
  std::error_code ec;
  if (!(asked && *asked) && !std::filesystem::exists("/dev/snd", ec))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,dummy");
#endif
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      // No sound card: the dummy driver keeps the mixer (and its timing) working silently.
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string("no audio (") + SDL_GetError() + ")";
    }
    startedAudio_ = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0 && startedAudio_) {
    // A driver that starts but has no device behind it: mix silently instead.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
      return std::string("no audio device (") + Mix_GetError() + ")";
  } else if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) {
    return std::string("no audio device (") + Mix_GetError() + ")";
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  deviceRate_ = freq;
  deviceChannels_ = std::max(1, channels);
  Mix_AllocateChannels(32);
  open_ = true;
  return "";
}

MixerBackend::~MixerBackend() {
  if (open_) {
    live_.clear();
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::Load(const std::string& clip, float pitch) {
  // Pitch is baked in by resampling; the steps are coarse enough that a handful of copies serve.
  pitch = std::clamp(std::round(pitch * 20) / 20, 0.25f, 4.f);
  std::string key = clip + "@" + std::to_string(pitch);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  std::vector<int16_t> mono = SynthesizeClip(clip);
  if (mono.empty()) {
    Log::Warning("Audio clip \"" + clip + "\" does not exist");
    chunks_[key] = nullptr;
    return nullptr;
  }
  double step = double(kSynthRate) * pitch / deviceRate_;
  size_t frames = static_cast<size_t>(mono.size() / step);
  const size_t ch = static_cast<size_t>(deviceChannels_);
  auto* buf = static_cast<int16_t*>(SDL_malloc(frames * ch * sizeof(int16_t)));
  for (size_t i = 0; i < frames; ++i) {
    int16_t v = mono[std::min(mono.size() - 1, static_cast<size_t>(i * step))];
    for (size_t c = 0; c < ch; ++c) buf[i * ch + c] = v;
  }
  Mix_Chunk* c =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buf), static_cast<Uint32>(frames * ch * 2));
  if (c) c->allocated = 1;  // the mixer frees the buffer with the chunk
  chunks_[key] = c;
  return c;
}

Mix_Chunk* MixerBackend::Silence() {
  auto it = chunks_.find("@silence");
  if (it != chunks_.end()) return it->second;
  const size_t bytes = 1024 * static_cast<size_t>(deviceChannels_) * 2;
  auto* buf = static_cast<Uint8*>(SDL_calloc(bytes, 1));
  Mix_Chunk* c = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
  if (c) c->allocated = 1;
  return chunks_["@silence"] = c;
}

void MixerBackend::SetVoicePitch(int voice, float pitch) {
  if (!open_ || voice < 0 || !Mix_Playing(voice)) return;
  pitch = std::clamp(pitch, 0.25f, 4.f);
  if (auto it = live_.find(voice); it != live_.end()) {
    it->second->step.store(double(kSynthRate) * pitch / deviceRate_, std::memory_order_relaxed);
    return;
  }
  auto vc = voiceClip_.find(voice);
  if (vc == voiceClip_.end() || !vc->second.loop) return;
  auto* v = new LiveVoice;
  v->mono = SynthesizeClip(vc->second.clip);
  v->channels = deviceChannels_;
  v->step.store(double(kSynthRate) * pitch / deviceRate_);
  Mix_Chunk* silence = Silence();
  if (v->mono.empty() || !silence) {
    delete v;
    return;
  }
  // The channel goes on with silence that the effect writes the clip over.
  bool held = Mix_Paused(voice);
  Mix_HaltChannel(voice);
  if (Mix_PlayChannel(voice, silence, -1) != voice) {
    delete v;
    voiceClip_.erase(voice);
    return;
  }
  if (!Mix_RegisterEffect(voice, &LiveVoice::Effect, &LiveVoice::Done, v)) {
    delete v;
  } else {
    live_[voice] = v;
  }
  Mix_Volume(voice, Level(voice));
  if (held || paused_) PauseVoice(voice);
}

const Mix_Chunk* MixerBackend::Chunk(const std::string& clip) {
  return open_ ? Load(clip, 1) : nullptr;
}

int MixerBackend::Play(const std::string& clip, float volume, bool loop, float pitch) {
  if (!open_) return -1;
  Mix_Chunk* c = Load(clip, pitch);
  if (!c) return -1;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) return -1;
  // A channel that came free has lost its effect, and with it any resampler.
  live_.erase(ch);
  voiceClip_[ch] = {clip, loop};
  voiceVolume_[ch] = std::clamp(volume, 0.f, 1.f);
  voiceGroup_[ch] = 0;
  Mix_GroupChannel(ch, 0);
  Mix_Volume(ch, Level(ch));
  if (paused_) PauseVoice(ch);
  return ch;
}

void MixerBackend::Stop(int voice) {
  if (!open_ || voice < 0) return;
  live_.erase(voice);
  voiceClip_.erase(voice);
  Mix_HaltChannel(voice);
}

void MixerBackend::SetVoiceVolume(int voice, float v) {
  if (!open_ || voice < 0) return;
  voiceVolume_[voice] = std::clamp(v, 0.f, 1.f);
  Mix_Volume(voice, Level(voice));
}

bool MixerBackend::Playing(int voice) const { return open_ && voice >= 0 && Mix_Playing(voice); }

void MixerBackend::SetMasterVolume(float v) {
  master_ = std::clamp(v, 0.f, 1.f);
  if (!open_) return;
  for (auto& [ch, vol] : voiceVolume_) Mix_Volume(ch, Level(ch));
}

void MixerBackend::SetVoiceGroup(int voice, int group) {
  if (!open_ || voice < 0) return;
  group = group == 1 ? 1 : 0;
  voiceGroup_[voice] = group;
  Mix_GroupChannel(voice, group);
  Mix_Volume(voice, Level(voice));
}

void MixerBackend::SetGroupVolume(int group, float v) {
  groupVolume_[group == 1 ? 1 : 0] = std::clamp(v, 0.f, 1.f);
  if (!open_) return;
  for (auto& [ch, g] : voiceGroup_)
    if (g == group) Mix_Volume(ch, Level(ch));
}

int MixerBackend::ChannelVolume(int voice) const {
  return open_ && voice >= 0 ? Mix_Volume(voice, -1) : 0;
}

int MixerBackend::Level(int voice) const {
  auto v = voiceVolume_.find(voice);
  float own = v == voiceVolume_.end() ? 1.f : v->second;
  auto g = voiceGroup_.find(voice);
  float group = groupVolume_[g != voiceGroup_.end() && g->second == 1 ? 1 : 0];
  return static_cast<int>(std::lround(own * master_ * group * MIX_MAX_VOLUME));
}

// SDL_mixer marks a voice paused with the tick count at the moment of the pause, so a pause in
// the first millisecond after SDL started reads as zero, "not paused", and the sound plays on.
void MixerBackend::PauseVoice(int voice) {
  if (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(voice);
}

void MixerBackend::SetPaused(bool p) {
  paused_ = p;
  if (!open_) return;
  if (p)
    PauseVoice(-1);
  else
    Mix_Resume(-1);
}

}  // namespace gl
