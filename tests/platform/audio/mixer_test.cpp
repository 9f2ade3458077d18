#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <cstdlib>

#include "platform/audio/MixerBackend.h"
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

}  // namespace
}  // namespace gl
