/*
 * Plays each screen twice, on a new engine each time, and compares what the back key causes with
 * what the on-screen control causes, or with what happens when nothing is done. A case names a
 * scene and a list of steps that bring it to the wanted screen; Outcome runs these, performs the
 * action and turns the captured transcript events that follow into a list of strings. Two actions
 * count as the same when their lists are equal, order included. The steps run in list order, since
 * later ones press buttons that earlier ones bring up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transcript.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStates.h"
#include "progress/save_data.h"
#include "support/EngineHarness.h"

namespace {

using Step = std::function<void(EngineHarness&)>;

// A failed assertion ends only this helper, not the test that called it, so the run goes on and
// its outcome is still compared.
void Press(EngineHarness& h, const std::string& path) {
  gl::GameObject* o = h.engine->FindPath(path);
  ASSERT_TRUE(o && o->GetComponent<gl::Button>()) << path;
  ASSERT_TRUE(o->GetComponent<gl::Button>()->Press()) << "could not press " << path;
}

// The key is held for one whole frame, so that the game sees it down. No frame runs after the
// release here; the frames Outcome runs next are the first to see the key up.
void BackKey(EngineHarness& h) {
  h.engine->input().SetKey(gl::kBackKey, true);
  h.Frames(1);
  h.engine->input().SetKey(gl::kBackKey, false);
}

// The path is captured by value because the step runs long after this call's argument is gone.
Step PressStep(const std::string& path) {
  return [path](EngineHarness& h) {
    Press(h, path);
    h.Frames(2);
  };
}

// Puts the screen straight into a named state, so a loading state can be held without starting a
// real load.
Step ShowState(const std::string& state) {
  return [state](EngineHarness& h) {
    h.engine->FindObjectOfType<gl::ScreenStates>()->Apply(state);
    h.Frames(1);
  };
}

// Counts 60 frames to the second and drops any fraction: 3.5 s is 210 frames.
Step Wait(double seconds) {
  return [seconds](EngineHarness& h) { h.Frames(static_cast<int>(seconds * 60)); };
}

// The comparison is by text, since panel is a std::string. A name outside this list would hide all
// six panels.
Step ShowOnly(const std::string& panel) {
  return [panel](EngineHarness& h) {
    for (const char* p : {"RacingPanel", "PausedPanel", "KnockedOutPanel", "CompletePanel",
                          "ReplayPanel", "StartingGridPanel"})
      h.engine->FindPath(std::string("Canvas/") + p)->SetActive(panel == p);
    h.Frames(1);
  };
}

// What follows an action on a screen over five seconds: the scenes loaded, the objects shown and
// hidden, and whether the game quit, in order (frame times aside).
std::vector<std::string> Outcome(const std::string& scene, const std::vector<Step>& setup,
                                 const std::function<void(EngineHarness&)>& act) {
  // Set before every run, so that both runs of a case begin on the same level whatever an earlier
  // one left.
  save_data::instance().CurrentLevel = 1;
  EngineHarness h({}, true);
  EXPECT_TRUE(h.engine->LoadFirstScene(scene)) << scene;
  h.Frames(2);
  for (const Step& s : setup) s(h);
  // Events up to here belong to loading and setup; reading from this index keeps them out of the
  // outcome.
  size_t from = gl::Transcript::Captured().size();
  act(h);
  h.Frames(300);
  std::vector<std::string> out;
  const auto& events = gl::Transcript::Captured();
  for (size_t i = from; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e["ev"] == "scene") out.push_back("scene " + e["name"].get<std::string>());
    if (e["ev"] == "quit") out.push_back("quit");
    if (e["ev"] == "active")
      out.push_back(e["path"].get<std::string>() + (e["value"].get<bool>() ? " shown" : " hidden"));
  }
  return out;
}

// On every screen a player can stay on, the back key does what its visible back or close control
// does.
TEST(BackKey, DoesWhatTheScreensOwnBackControlDoes) {
  struct Case {
    const char* name;
    const char* scene;
    std::vector<Step> setup;
    const char* control;
  };
  const Case cases[] = {
      {"consent screen", "SplashScreen", {}, "Canvas/PrivacyPanel/Exit"},
      {"intro once SKIP shows", "IntroCutScene", {Wait(3.5)}, "Canvas/SkipBtn"},
      {"garage settings",
       "MainMenu",
       {PressStep("Canvas/MainPanel/Buttons/Race"), PressStep("Canvas/TopBar/Settings")},
       "Canvas/SettingsPanel/Close"},
      {"terrain choice", "ModeSelection", {}, "Canvas/Content/Back"},
      {"challenges", "challengeModeSelection", {}, "Canvas/Content/Back"},
      {"career cars",
       "challengeModeSelection",
       {PressStep("Canvas/Content/Next")},
       "Canvas/CarPanel/Back"},
      {"level grid", "LevelSelection", {}, "Canvas/Content/Back"},
      {"race results",
       "DirtCircuit",
       {Wait(1), ShowOnly("CompletePanel")},
       "Canvas/CompletePanel/Buttons/Exit"},
      {"knocked out",
       "DirtCircuit",
       {Wait(1), ShowOnly("KnockedOutPanel")},
       "Canvas/KnockedOutPanel/Exit"},
      // A replay opened on the results once the race has recorded some driving.
      {"replay",
       "DirtCircuit",
       {Wait(9), ShowOnly("CompletePanel"), PressStep("Canvas/CompletePanel/Buttons/Replay")},
       "Canvas/ReplayPanel/Leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> byControl =
        Outcome(c.scene, c.setup, [&](EngineHarness& h) { Press(h, c.control); });
    std::vector<std::string> byKey = Outcome(c.scene, c.setup, BackKey);
    // Two empty lists would be equal, so without this a control that does nothing would let the
    // case pass.
    EXPECT_FALSE(byControl.empty()) << "the control did nothing";
    EXPECT_EQ(byKey, byControl);
  }
}

// Where a screen only waits, the back key leaves the game before the garage and keeps a load
// going; the intro's key does nothing until SKIP shows.
TEST(BackKey, OnWaitingScreens) {
  struct Case {
    const char* name;
    const char* scene;
    std::vector<Step> setup;
    bool quits;
  };
  const Case cases[] = {
      {"ad screen", "AdsInitialization", {}, true},
      {"consent screen's loading bar", "SplashScreen", {ShowState("Loading")}, true},
      {"intro before SKIP", "IntroCutScene", {Wait(1)}, false},
      {"career cars loading",
       "challengeModeSelection",
       {PressStep("Canvas/Content/Next"), ShowState("Loading")},
       false},
      {"level grid loading", "LevelSelection", {ShowState("Loading")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> byKey = Outcome(c.scene, c.setup, BackKey);
    // The same screen left alone shows what it does by itself. A key that must change nothing has
    // to give this same list, including a scene that loads on its own.
    std::vector<std::string> left = Outcome(c.scene, c.setup, [](EngineHarness&) {});
    if (c.quits) {
      // front() needs a list with something in it, so an empty one stops the test here. Only the
      // first event has to be the quit; what follows it is not checked.
      ASSERT_FALSE(byKey.empty());
      EXPECT_EQ(byKey.front(), "quit");
    } else {
      EXPECT_EQ(byKey, left);
    }
  }
}

}  // namespace
