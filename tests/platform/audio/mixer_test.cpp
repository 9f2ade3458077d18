#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/audio/SynthClips.h"

namespace gl {
namespace {

TEST(SynthClips, EveryClipHasSound) {
  for (const auto& n : SynthClipNames()) {
    auto pcm = SynthesizeClip(n);
    ASSERT_FALSE(pcm.empty()) << n;
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 3000) << n;
  }
  EXPECT_TRUE(SynthesizeClip("tuba").empty());
}

// Music and effects each answer to their own volume on top of the master: the music (a clip
// that synthesises as music) in SDL_mixer's music group, everything else in the effects group.
TEST(MixerBackend, MusicAndEffectsHaveTheirOwnVolumes) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlMixerAudioBackend audio;
  AudioClip music, horn;
  music.name = "GameplayMusic";
  horn.name = "Horn";
  VoiceId m = audio.Play(music, 1, true), h = audio.Play(horn, 1, true);
  if (!m || !h) GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
  audio.SetMasterVolume(0.5f);
  audio.SetGroupVolume(AudioGroup::Music, 0.5f);
  EXPECT_EQ(audio.VoiceLevel(m), 32);  // 128 x 0.5 x 0.5
  EXPECT_EQ(audio.VoiceLevel(h), 64);
  audio.SetGroupVolume(AudioGroup::Effects, 0);
  audio.SetGroupVolume(AudioGroup::Music, 1);
  EXPECT_EQ(audio.VoiceLevel(h), 0);
  EXPECT_EQ(audio.VoiceLevel(m), 64);
  audio.SetVolume(m, 0.5f);
  EXPECT_EQ(audio.VoiceLevel(m), 32) << "a voice's own volume still counts";
  VoiceId later = audio.Play(horn, 1, false);
  EXPECT_EQ(audio.VoiceLevel(later), 0) << "a sound started later joins its group's volume";
  EXPECT_EQ(Mix_GroupCount(static_cast<int>(AudioGroup::Music)), 1);
}

TEST(MixerBackend, PlaysAndHonoursTheListener) {
  // The dummy driver mixes without a sound card, so this runs the same everywhere.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerBackend mixer;
  if (!mixer.ok()) GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
  int v = mixer.Play("engine", 0.8f, true, 1.5f);
  ASSERT_GE(v, 0);
  EXPECT_TRUE(mixer.Playing(v));
  EXPECT_EQ(Mix_Volume(v, -1), 102);  // 0.8 of full
  mixer.SetMasterVolume(0.5f);
  EXPECT_EQ(Mix_Volume(v, -1), 51);
  mixer.SetPaused(true);
  EXPECT_TRUE(Mix_Paused(v));
  int later = mixer.Play("beep", 1, false);
  EXPECT_TRUE(Mix_Paused(later));  // a sound started while paused waits too
  mixer.SetPaused(false);
  EXPECT_FALSE(Mix_Paused(v));
  mixer.Stop(v);
  EXPECT_FALSE(mixer.Playing(v));
  EXPECT_EQ(mixer.Play("tuba", 1, false), -1);
  EXPECT_GT(mixer.Chunk("horn")->alen, 0u);
}

// The engine note glides with the car's speed: a looping voice retuned while it plays sounds
// an octave up in the mix, and paused it stays silent.
TEST(MixerBackend, RetunesALoopWhilePlaying) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerBackend mixer;
  if (!mixer.ok()) GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
  static std::atomic<long> crossings{0}, frames{0}, loud{0};
  static int channels = 2;
  Mix_QuerySpec(nullptr, nullptr, &channels);
  Mix_SetPostMix(
      [](void*, Uint8* stream, int len) {
        auto* s = reinterpret_cast<int16_t*>(stream);
        int n = len / (2 * channels);
        static int16_t last = 0;
        for (int i = 0; i < n; ++i) {
          int16_t v = s[i * channels];
          if ((v >= 0) != (last >= 0)) ++crossings;
          if (std::abs(int(v)) > 1000) ++loud;
          last = v;
        }
        frames += n;
      },
      nullptr);
  // Sign changes per frame of the mix, over a seventh of a second of it.
  auto rate = [] {
    crossings = frames = loud = 0;
    while (frames < 6000) SDL_Delay(5);
    return double(crossings) / double(frames);
  };
  int v = mixer.Play("engine", 1, true);
  ASSERT_GE(v, 0);
  double base = rate();
  ASSERT_GT(base, 0);
  mixer.SetVoicePitch(v, 2);
  EXPECT_TRUE(mixer.Playing(v));
  double up = rate();
  EXPECT_NEAR(up / base, 2.0, 0.3) << base << " " << up;
  mixer.SetVoicePitch(v, 1);
  EXPECT_NEAR(rate() / base, 1.0, 0.2);
  mixer.SetPaused(true);
  rate();
  EXPECT_EQ(loud.load(), 0);
  mixer.SetPaused(false);
  mixer.Stop(v);
  EXPECT_FALSE(mixer.Playing(v));
  Mix_SetPostMix(nullptr, nullptr);
}

// A voice that has played through is gone for good: the sound that takes its mixer channel
// next is not its to report or to stop.
TEST(SdlMixerAudioBackend, VoiceIdsAreNotReused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlMixerAudioBackend audio;
  AudioClip click, engine;
  click.name = "Click";
  click.description = Json::parse(R"({"synth": {"clip": "click"}})");
  engine.name = "Engine";
  engine.description = Json::parse(R"({"synth": {"clip": "engine"}})");
  VoiceId first = audio.Play(click, 1, false);
  if (!first) GTEST_SKIP() << "SDL_mixer cannot open even the dummy driver";
  for (int i = 0; i < 200 && audio.IsPlaying(first); ++i) SDL_Delay(5);
  ASSERT_FALSE(audio.IsPlaying(first));
  VoiceId next = audio.Play(engine, 1, true);
  ASSERT_NE(next, 0u);
  EXPECT_NE(next, first);
  EXPECT_FALSE(audio.IsPlaying(first));
  audio.Stop(first);
  audio.SetVolume(first, 0);
  EXPECT_TRUE(audio.IsPlaying(next));
  audio.Stop(next);
  EXPECT_FALSE(audio.IsPlaying(next));
}

}  // namespace
}  // namespace gl
