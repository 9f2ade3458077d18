#include "progress/KeyCatalog.h"

#include <gtest/gtest.h>

#include <string>

// The settings' keys are in the catalogue with their kinds, ranges and what an absent key
// reads as; `prefs set` warns of a value the game would clamp or not understand.
TEST(KeyCatalog, SettingsKeysHaveKindsRangesAndDefaults) {
  struct Case {
    const char* key;
    gl::PrefValue value;
    bool warns;
  } cases[] = {
      {"MusicVolume", 0.5f, false},
      {"MusicVolume", 1.5f, true},
      {"EffectsVolume", std::string("loud"), true},
      {"FrameCap", int32_t(30), false},
      {"FrameCap", int32_t(144), true},
      {"VSync", int32_t(0), false},
      {"FullScreen", int32_t(2), true},
      {"SpeedUnit", std::string("mph"), false},
      {"SpeedUnit", std::string("knots"), true},
      {"CameraView", int32_t(2), false},
      {"CameraView", int32_t(3), true},
      {"BindKeyThrottle", std::string("W"), false},
      {"BindPadNitro", int32_t(1), true},
  };
  for (const Case& c : cases) EXPECT_EQ(!KeyWarnings(c.key, c.value).empty(), c.warns) << c.key;
  struct Absent {
    const char* key;
    const char* reads;
  } absent[] = {{"MusicVolume", "1"},          {"VSync", "1"},      {"FrameCap", "0"},
                {"SpeedUnit", "kmh"},          {"CameraView", "0"}, {"BindKeyThrottle", "Up"},
                {"BindPadPause", "Pad Start"}, {"Music", "0"},      {"Level", "1"}};
  for (const Absent& a : absent) EXPECT_EQ(KeyDefault(a.key).value_or("(none)"), a.reads) << a.key;
  EXPECT_FALSE(KeyDefault("NotAKey"));
}
