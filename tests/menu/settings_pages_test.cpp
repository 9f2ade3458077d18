#include <gtest/gtest.h>

#include <string>

#include "menu/MenuManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/SettingsKeys.h"
#include "platform/racekit/SpeedUnit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/KeyBindButton.h"
#include "platform/ui/ScreenStates.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/EngineHarness.h"

namespace {

namespace sk = gl::settingskeys;

struct Garage {
  EngineHarness h{{}, true};
  explicit Garage(void (*fill)() = nullptr) {
    if (fill) fill();
    EXPECT_TRUE(h.engine->LoadFirstScene("MainMenu"));
    h.Frames(2);
  }
  template <class T>
  T* At(const std::string& path) {
    gl::GameObject* g = h.engine->FindPath("Canvas/SettingsPanel/" + path);
    EXPECT_TRUE(g) << path;
    return g ? g->GetComponent<T>() : nullptr;
  }
  // Opens the settings on one of their pages, as the player does.
  void OpenPage(const std::string& page) {
    ASSERT_TRUE(h.engine->FindPath("Canvas/TopBar/Settings")->GetComponent<gl::Button>()->Press());
    h.Frames(1);
    ASSERT_TRUE(
        h.engine->FindPath("Canvas/SettingsPanel")->GetComponent<gl::ScreenStates>()->Apply(page));
    h.Frames(1);
  }
  void Key(const std::string& k) {
    h.engine->input().SetKey(k, true);
    h.Frames(1);
    h.engine->input().SetKey(k, false);
    h.Frames(1);
  }
};

// Each control of the sound and screen page stores its choice under its key and applies it:
// the music and effects volumes reach the sound groups at once.
TEST(SettingsPages, SoundAndScreenStoreAndApply) {
  Garage g;
  g.At<gl::Slider>("SoundLeft/Music/Slider")->setValue(0.25f);
  g.At<gl::Slider>("SoundLeft/Effects/Slider")->setValue(0.5f);
  g.At<gl::Dropdown>("SoundLeft/Units/Dropdown")->setValue(1);
  g.At<gl::Dropdown>("SoundRight/FrameCap/Dropdown")->setValue(0);
  g.At<gl::Toggle>("SoundRight/VSync/Toggle")->setIsOn(false);
  g.At<gl::Toggle>("SoundRight/FullScreen/Toggle")->setIsOn(true);
  g.At<gl::Dropdown>("Controls/Bindings/Content/View/Dropdown")->setValue(2);
  EXPECT_FLOAT_EQ(gl::Prefs::GetFloat(sk::MusicVolume), 0.25f);
  EXPECT_FLOAT_EQ(gl::Prefs::GetFloat(sk::EffectsVolume), 0.5f);
  EXPECT_FLOAT_EQ(gl::Audio::groupVolume(gl::AudioGroup::Music), 0.25f);
  EXPECT_FLOAT_EQ(gl::Audio::groupVolume(gl::AudioGroup::Effects), 0.5f);
  EXPECT_EQ(gl::Prefs::GetString(sk::SpeedUnit), "mph");
  EXPECT_EQ(gl::CurrentSpeedUnit(), gl::SpeedUnit::Mph);
  EXPECT_EQ(gl::Prefs::GetInt(sk::FrameCap), 30);
  EXPECT_EQ(gl::Prefs::GetInt(sk::VSync, 1), 0);
  EXPECT_EQ(gl::Prefs::GetInt(sk::FullScreen), 1);
  EXPECT_EQ(gl::Prefs::GetInt(sk::CameraView), 2);
}

// The garage shows what is stored, and today's values when nothing is.
TEST(SettingsPages, TheStoredChoicesShow) {
  {
    Garage fresh;
    EXPECT_FLOAT_EQ(fresh.At<gl::Slider>("SoundLeft/Music/Slider")->value(), 1);
    EXPECT_EQ(fresh.At<gl::Dropdown>("SoundRight/FrameCap/Dropdown")->value(), 2);  // display
    EXPECT_TRUE(fresh.At<gl::Toggle>("SoundRight/VSync/Toggle")->isOn());
    EXPECT_EQ(fresh.At<gl::Dropdown>("SoundLeft/Units/Dropdown")->value(), 0);  // km/h
    // The race camera's choices are the views by name (a list of the garage camera's framings
    // once took their place).
    EXPECT_EQ(fresh.At<gl::Dropdown>("Controls/Bindings/Content/View/Dropdown")->options,
              (std::vector<std::string>{"Chase near", "Chase far", "Bumper"}));
  }
  Garage g([] {
    gl::Prefs::SetFloat(sk::EffectsVolume, 0.3f);
    gl::Prefs::SetInt(sk::FrameCap, 60);
    gl::Prefs::SetInt(sk::VSync, 0);
    gl::Prefs::SetString(sk::SpeedUnit, "mph");
    gl::Prefs::SetInt(sk::CameraView, 1);
  });
  EXPECT_FLOAT_EQ(g.At<gl::Slider>("SoundLeft/Effects/Slider")->value(), 0.3f);
  EXPECT_EQ(g.At<gl::Dropdown>("SoundRight/FrameCap/Dropdown")->value(), 1);
  EXPECT_FALSE(g.At<gl::Toggle>("SoundRight/VSync/Toggle")->isOn());
  EXPECT_EQ(g.At<gl::Dropdown>("SoundLeft/Units/Dropdown")->value(), 1);
  EXPECT_EQ(g.At<gl::Dropdown>("Controls/Bindings/Content/View/Dropdown")->value(), 1);
}

// A binding control waits for the next key: one another action uses is refused with a line
// saying which, a free one is bound and stored (and drives), the back key cancels without
// leaving the settings, and a pad's control takes only pad buttons.
TEST(SettingsPages, RebindingRefusesConflictsAndStores) {
  Garage g;
  g.OpenPage("Controls");
  g.At<gl::Button>("Controls/Bindings/Content/SteerLeft/Key")->Press();
  g.h.Frames(1);
  auto* label = g.At<gl::Text>("Controls/Bindings/Content/SteerLeft/Key/Label");
  auto* message = g.At<gl::Text>("Controls/Message");
  gl::InputState& in = g.h.engine->input();
  EXPECT_TRUE(in.keyCapture());
  g.Key("W");
  EXPECT_EQ(message->text(), "\"W\" is already used for Throttle");
  EXPECT_EQ(label->text(), "Left");
  g.At<gl::Button>("Controls/Bindings/Content/SteerLeft/Key")->Press();
  g.h.Frames(1);
  EXPECT_EQ(message->text(), "");
  g.Key("J");
  EXPECT_EQ(label->text(), "J");
  EXPECT_EQ(gl::Prefs::GetString(gl::BindKeyPref(gl::DriveAction::SteerLeft)), "J");
  in.SetKey("J", true);
  g.h.Frames(1);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1) << "the new key steers";
  in.SetKey("J", false);
  g.h.Frames(1);

  auto* pad = g.At<gl::Button>("Controls/Bindings/Content/Nitro/Pad");
  pad->Press();
  g.h.Frames(1);
  g.Key("K");  // not a pad button: still waiting
  EXPECT_TRUE(in.keyCapture());
  g.Key(gl::pad::Y);
  EXPECT_EQ(message->text(), "\"Pad Y\" is already used for Respawn");
  pad->Press();
  g.h.Frames(1);
  g.Key(gl::pad::RightShoulder);
  EXPECT_EQ(gl::Prefs::GetString(gl::BindPadPref(gl::DriveAction::Nitro)), "Pad RB");

  pad->Press();
  g.h.Frames(1);
  g.Key(gl::kBackKey);
  EXPECT_FALSE(in.keyCapture());
  EXPECT_TRUE(g.h.engine->FindPath("Canvas/SettingsPanel")->activeInHierarchy())
      << "the back key that cancels does not also close the settings";
  EXPECT_EQ(g.At<gl::Text>("Controls/Bindings/Content/Nitro/Pad/Label")->text(), "Pad RB");
}

}  // namespace
