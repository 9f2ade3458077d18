/*
 * Plays the way from the splash screen to the main menu, scene by scene, and checks what shows at
 * given moments of game time. Apart from the pure label check, a test builds its own
 * EngineHarness, loads a scene by name or from inline JSON, steps frames to either side of a
 * deadline, then looks at the active scene, at objects found by path or at component fields.
 * Preferences that a scene reads as it starts are written after the harness is built and before
 * the load. The clock, preferences, active scene and captured transcript are all reached through
 * statics, not through the harness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/racekit/RaceHud.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/shared/LoadingFillAmount.h"
#include "shell/startup/CameraShake.h"
#include "shell/startup/LoadingScript.h"
#include "shell/startup/NextScene.h"
#include "shell/startup/splashScreen.h"
#include "support/EngineHarness.h"

namespace {

// At this step a margin of 0.05 s around a deadline is three frames. RunTo adds 1e-9 to the clock
// so that a sum of steps landing a hair under the target does not cost one more frame.
constexpr double kDt = 1.0 / 60.0;

// Runs whole frames until the game time reaches t (a frame at a time, as the game would).
void RunTo(EngineHarness& h, double t) {
  while (gl::Time::timeAsDouble() + 1e-9 < t) h.Frames(1, kDt);
}

// Reads the object's own switch, so a switched-on child of a hidden parent still counts as shown.
// A path that finds nothing counts as hidden.
bool Shown(EngineHarness& h, const std::string& path) {
  gl::GameObject* o = h.engine->FindPath(path);
  return o && o->activeSelf();
}

std::string Active() { return gl::SceneManager::GetActiveScene().name; }

// Counts over the whole captured transcript, so a caller compares two readings. Results "shown"
// and "closed" are left out so that the later stages of one advertisement do not count as further
// requests.
int InterstitialRequests() {
  int n = 0;
  for (auto& e : gl::Transcript::Captured())
    if (e["ev"] == "ad" && e["request"] == "interstitial" && e["result"] != "shown" &&
        e["result"] != "closed")
      ++n;
  return n;
}

TEST(StartupScenario, FreshStoreWaitsOnThePrivacyPanelUntilAgreedAndRemembers) {
  // Both engines open this directory; it carries the consent from the first run to the second.
  std::string dir = EngineHarness::MakeTempDir();
  {
    gl::EngineOptions o;
    o.dataDir = dir;
    // The inner scope ends this harness before the relaunch opens the same directory.
    EngineHarness h(o);
    ASSERT_TRUE(h.engine->LoadFirstScene("SplashScreen"));
    h.Frames(1);
    EXPECT_TRUE(Shown(h, "Canvas/PrivacyPanel"));
    EXPECT_FALSE(Shown(h, "Canvas/LoadingPanel"));
    RunTo(h, 6.95);
    EXPECT_FALSE(Shown(h, "Canvas/PrivacyPanel/AgreeBtn")) << "not before 7 seconds";
    RunTo(h, 7.02);
    EXPECT_TRUE(Shown(h, "Canvas/PrivacyPanel/AgreeBtn"));
    RunTo(h, 20);
    EXPECT_EQ(Active(), "SplashScreen") << "without a press the game waits on the terms";
    EXPECT_TRUE(Shown(h, "Canvas/PrivacyPanel"));
    // The key has to be missing, not just zero: waiting, however long, must store no answer.
    EXPECT_FALSE(gl::Prefs::HasKey("privacyChecked"));

    // The handler is called directly and no frame runs before the next three checks, so the panels
    // and the stored value must change inside the call.
    h.engine->FindObjectOfType<splashScreen>()->Agree();
    EXPECT_FALSE(Shown(h, "Canvas/PrivacyPanel"));
    EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel"));
    EXPECT_EQ(gl::Prefs::GetInt("privacyChecked"), 1);
    h.Frames(1);
  }
  gl::EngineOptions o;
  o.dataDir = dir;
  EngineHarness relaunch(o);
  ASSERT_TRUE(relaunch.engine->LoadFirstScene("SplashScreen"));
  relaunch.Frames(1);
  EXPECT_FALSE(Shown(relaunch, "Canvas/PrivacyPanel"));
  EXPECT_TRUE(Shown(relaunch, "Canvas/LoadingPanel"))
      << "consent stored: loading from the first frame";
}

// The splash's bar fills at 0.5 a second: two seconds of "Loading N%", then it hides and
// AdsInitialization loads.
TEST(StartupScenario, TheSplashBarFillsInTwoSecondsAndLoadsItsScene) {
  EngineHarness h({}, true);
  gl::Prefs::SetInt("privacyChecked", 1);
  ASSERT_TRUE(h.engine->LoadFirstScene("SplashScreen"));
  auto* bar = h.engine->FindObjectOfType<LoadingFillAmount>(true);
  ASSERT_TRUE(bar);
  // The stops below rest on this value from the scene: 1 / 0.5 = 2 s, bracketed by 1.95 and 2.1.
  EXPECT_FLOAT_EQ(bar->fillSpeed, 0.5f);
  h.Frames(1);
  // One frame fills about 0.5 / 60 = 0.008, which still reads as 0%.
  EXPECT_EQ(bar->loadpercentage->text(), "Loading 0%");
  RunTo(h, 1.95);
  EXPECT_EQ(Active(), "SplashScreen");
  EXPECT_TRUE(Shown(h, "Canvas/LoadingPanel/LoadingBar"));
  RunTo(h, 2.1);
  EXPECT_EQ(Active(), "AdsInitialization");

  // The splash scene has been left by now, so the label's past is read from the transcript. The 0%
  // seen after the first frame is not among these events, which begin at 1%.
  std::vector<std::string> labels;
  for (auto& e : gl::Transcript::Captured())
    if (e["ev"] == "text" && e["path"] == "Canvas/LoadingPanel/LoadingBar/Label")
      labels.push_back(e["value"]);
  // Also keeps the index size() - 2 below in range.
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels.front(), "Loading 1%");
  EXPECT_EQ(labels.back(), "Loading 100%");
  EXPECT_EQ(labels[labels.size() - 2], "00") << "hiding resets the label before the last write";
}

// rcAds asks once in the bar's life; isShowInterstitial asks at every show. Without
// onSceneAfterfillAmount a full bar loads nothing.
TEST(StartupScenario, BarAdvertisementsAcrossTwoShows) {
  struct Case {
    bool rcAds, perShow;
    int requests;
  };
  for (Case c : {Case{true, false, 1}, Case{false, true, 2}}) {
    SCOPED_TRACE(c.rcAds ? "rcAds" : "isShowInterstitial");
    EngineHarness h({}, true);
    gl::Prefs::SetInt("privacyChecked", 1);
    ASSERT_TRUE(h.engine->LoadFirstScene("SplashScreen"));
    auto* bar = h.engine->FindObjectOfType<LoadingFillAmount>(true);
    bar->onSceneAfterfillAmount = false;
    bar->rcAds = c.rcAds;
    bar->isShowInterstitial = c.perShow;
    // At 60 frames a second the first frame adds 2 / 60 = 0.033, under the 0.05 allowed below, and
    // the bar is full after 30 frames, well within the 60 it is given.
    bar->fillSpeed = 2;
    // Hidden first, so that the loop's first SetActive(true) is a real change from hidden to
    // shown. The count is taken after this, which leaves out anything the load itself asked for.
    bar->gameObject()->SetActive(false);
    int before = InterstitialRequests();
    for (int show = 0; show < 2; ++show) {
      bar->gameObject()->SetActive(true);
      // Every show starts from empty; the first frame's fill is already in.
      EXPECT_LT(bar->loadImg->fillAmount, 0.05f);
      h.Frames(60);
      EXPECT_FALSE(bar->gameObject()->activeSelf());
      EXPECT_FLOAT_EQ(bar->loadImg->fillAmount, 1.f) << "the hidden bar is left full";
      EXPECT_EQ(bar->loadpercentage->text(), "Loading 100%");
      h.Frames(400);  // past the advertisement's own time on screen
    }
    EXPECT_EQ(InterstitialRequests() - before, c.requests);
    EXPECT_EQ(Active(), "SplashScreen");
  }
}

// The label is progress / 0.9, held between 0 and 1: 0.45 / 0.9 gives 50% and 0.09 / 0.9 gives
// 10%, while 1.0 would come to 111% and is cut to 100%, and -0.2 is raised to 0%.
TEST(StartupScenario, ProgressReadsAsAShareOfNinetyPercent) {
  const std::pair<float, const char*> cases[] = {{0.f, "0%"},   {0.45f, "50%"}, {0.9f, "100%"},
                                                 {1.f, "100%"}, {-0.2f, "0%"},  {0.09f, "10%"}};
  for (auto [progress, want] : cases)
    EXPECT_EQ(LoadingScript::ProgressLabel(progress), want) << progress;
}

TEST(StartupScenario, TheProgressScreenLoadsTheMenuAndLogsItsProgress) {
  EngineHarness h({}, true);
  gl::LogCapture log;
  ASSERT_TRUE(h.engine->LoadFirstScene("LoadingScreen"));
  // Build index 3 has to be MainMenu for the check on the active scene below to hold.
  EXPECT_EQ(h.engine->FindObjectOfType<LoadingScript>()->sceneNumber, 3);
  h.Frames(30);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_GE(log.Count("Operation progress"), 2);
  // The intro goes on to build 4 by number; this ties that number to a name, so a reordered build
  // list shows up here.
  EXPECT_EQ(gl::SceneManager::SceneNameAt(4), "LoadingScreen");
}

TEST(StartupScenario, AdsInitializationMovesOnAfterSevenSecondsWithoutAdService) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("AdsInitialization"));
  RunTo(h, 6.95);
  EXPECT_EQ(Active(), "AdsInitialization");
  RunTo(h, 7.05);
  EXPECT_EQ(Active(), "IntroCutScene");
}

// The hand-over from the ad screen to the intro shows no black cover: the intro opens under a
// cover with the ad screen's own backdrop, title and caption, lifted at 3 s.
TEST(StartupScenario, TheIntroOpensOnTheLookOfTheScreenBefore) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("AdsInitialization"));
  h.Frames(1);
  // Turns a panel into comparable strings: its backdrop colour, then its texts in the order found.
  // A missing panel, or one hidden by itself or by a parent, gives an empty list.
  auto look = [&](const std::string& panel) {
    std::vector<std::string> out;
    gl::GameObject* p = h.engine->FindPath(panel);
    if (!p || !p->activeInHierarchy()) return out;
    if (auto* img = p->GetComponent<gl::Image>()) {
      const gl::Color& c = img->color;
      out.push_back("backdrop " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                    std::to_string(c.b) + " " + std::to_string(c.a));
    }
    for (auto* t : p->GetComponentsInChildren<gl::Text>()) out.push_back(t->text());
    return out;
  };
  std::vector<std::string> before = look("Canvas/Panel");
  // Without this, two hidden panels would compare equal as empty lists.
  ASSERT_FALSE(before.empty());
  while (Active() == "AdsInitialization") h.Frames(1, kDt);
  h.Frames(1, kDt);
  EXPECT_EQ(look("Canvas/FadeScreen"), before);
  // RunTo takes an absolute game time, so the cover's 3 s are added to the clock's present
  // reading.
  RunTo(h, gl::Time::timeAsDouble() + 3.1);
  EXPECT_FALSE(Shown(h, "Canvas/FadeScreen"));
}

// A LoadLevel under a hidden panel waits for the panel: its 6 seconds start when it shows.
TEST(StartupScenario, LoadLevelCountsFromWhenItIsShown) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [{"name": "Panel", "active": false,
      "children": [{"name": "Timer", "components": [{"type": "LoadLevel"}]}]}]})"));
  // Ten seconds hidden is longer than the timer's six, so a count that began at the load would
  // have run out already. Counted from here it ends at 10 + 6 = 16.
  RunTo(h, 10);
  h.engine->FindPath("Panel")->SetActive(true);
  RunTo(h, 15.95);
  EXPECT_EQ(Active(), "Test");
  RunTo(h, 16.05);
  EXPECT_EQ(Active(), "AdsInitialization");
}

TEST(StartupScenario, DisabledLogsDropEveryLineOfTheRun) {
  EngineHarness h({}, true);
  // Capturing starts before the load, so lines written while the scene is being built count too.
  gl::LogCapture log;
  // Looked up by name so that the loader's sceneNumber follows the build list.
  int at = gl::SceneManager::BuildIndexOf("SampleEnd");
  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [
      {"name": "Logs", "components": [{"type": "DisableLogs", "disable": true}]},
      {"name": "Events", "components": [{"type": "events_manager"}]},
      {"name": "Loader", "components": [{"type": "LoadingScript", "sceneNumber": )" +
                              std::to_string(at) + "}]}]}"));
  h.Frames(20);
  EXPECT_EQ(Active(), "SampleEnd");
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(h.CountEvents("log"), 0);
  // The switch is static and outlives the harness; left off, it would silence the log for later
  // tests that count lines.
  gl::Log::SetEnabled(true);
}

// The intro without a press: the opening fade lifts at 3 s, the skip button comes at 3 s, the
// camera shakes for its set time and then stands still, the sky turns with the game time, the
// title comes at 28 s, the closing fade at 30 s and build 4 at 31 s.
TEST(StartupScenario, TheIntroPlaysItsTimelineAndEndsAtBuildFour) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("IntroCutScene"));
  auto* fx = h.engine->FindObjectOfType<CameraShake>();
  ASSERT_TRUE(fx);
  fx->skyboxRotate = 10;
  h.Frames(1);
  glm::vec3 rest = fx->originalPos;
  // Copied now because shakeDuration itself is counted down and ends at 0.
  float shakeFor = fx->shakeDuration;
  ASSERT_GT(shakeFor, 0.f);
  float farthest = 0;
  // Stops a tenth of a second early so that every sample falls within the shake. The largest
  // offset is kept because a single frame may happen to lie close to rest.
  while (gl::Time::time() < shakeFor - 0.1f) {
    h.Frames(1);
    farthest = std::max(farthest, glm::length(fx->camTransform->transform().localPosition - rest));
    if (gl::Time::time() > 2.85 && gl::Time::time() < 2.95) {
      EXPECT_TRUE(Shown(h, "Canvas/FadeScreen"));
      EXPECT_FALSE(Shown(h, "Canvas/SkipBtn")) << "no skipping in the first 3 seconds";
    }
  }
  EXPECT_GT(farthest, 0.f);
  // The small allowance is for float rounding in the subtraction and the length.
  EXPECT_LE(farthest, fx->shakeAmount + 1e-5f);
  // These two checks need a scene whose shake outlasts the 3 s mark by more than the tenth left
  // off the loop.
  EXPECT_FALSE(Shown(h, "Canvas/FadeScreen"));
  EXPECT_TRUE(Shown(h, "Canvas/SkipBtn"));
  RunTo(h, shakeFor + 0.05);
  EXPECT_EQ(fx->camTransform->transform().localPosition, rest);
  EXPECT_EQ(fx->shakeDuration, 0.f);

  RunTo(h, 9);
  // 10 degrees a second for 9 s gives 90. One frame turns the sky by 10 / 60 = 0.17, far more than
  // the tolerance, so RunTo must stop on exactly the right frame.
  EXPECT_NEAR(gl::RenderSettings::skybox()->GetFloat("_Rotation"), 90.f, 0.01f);
  RunTo(h, 27.95);
  EXPECT_FALSE(Shown(h, "Canvas/Title"));
  RunTo(h, 28.02);
  EXPECT_TRUE(Shown(h, "Canvas/Title"));
  EXPECT_EQ(h.engine->FindPath("Canvas/Title")->GetComponent<gl::Text>()->text(), "GRITLINE");
  RunTo(h, 29.95);
  EXPECT_FALSE(Shown(h, "Canvas/FadeScreen2"));
  RunTo(h, 30.02);
  EXPECT_TRUE(Shown(h, "Canvas/FadeScreen2"));
  RunTo(h, 30.95);
  EXPECT_EQ(Active(), "IntroCutScene");
  RunTo(h, 31.05);
  EXPECT_EQ(Active(), "LoadingScreen");
}

TEST(StartupScenario, SkippingTheIntroAtFiveSecondsLoadsBuildFourAtOnce) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("IntroCutScene"));
  RunTo(h, 5);
  ASSERT_TRUE(Shown(h, "Canvas/SkipBtn"));
  // Five seconds is past the 3 s at which the button appears, and the single frame after the call
  // is all the scene change may take.
  h.engine->FindObjectOfType<NextScene>()->CutSceneEndBtn();
  h.Frames(1);
  EXPECT_EQ(Active(), "LoadingScreen");
}

// The run-down: decreaseFactor is seconds of shake used per second, so 2 halves a shake.
TEST(StartupScenario, ShakeRunsDownByItsDecreaseFactor) {
  struct Case {
    float factor, lasts;
  };
  // The expected length is shakeDuration / factor: 2 / 1 = 2 s and 2 / 2 = 1 s.
  for (Case c : {Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.factor);
    EngineHarness h({}, true);
    ASSERT_TRUE(
        h.LoadSceneText(R"({"objects": [{"name": "Cam", "transform": {"position": [1, 2, 3]},
        "components": [{"type": "CameraShake", "shakeDuration": 2, "decreaseFactor": )" +
                        std::to_string(c.factor) + "}]}]}"));
    auto* fx = h.engine->FindObjectOfType<CameraShake>();
    glm::vec3 rest(1, 2, 3);
    RunTo(h, c.lasts - 0.05);
    EXPECT_GT(fx->shakeDuration, 0.f);
    EXPECT_NE(fx->transform().localPosition, rest);
    // The scene text sets no shakeAmount, so the bound of 0.7 rests on the component's own
    // default.
    EXPECT_LE(glm::length(fx->transform().localPosition - rest), 0.7f + 1e-5f);
    RunTo(h, c.lasts + 0.05);
    EXPECT_EQ(fx->shakeDuration, 0.f);
    EXPECT_EQ(fx->transform().localPosition, rest);
  }
}

// A scene without a sky, or whose sky cannot turn, plays its effects all the same.
TEST(StartupScenario, ASkyThatCannotTurnIsLeftAlone) {
  EngineHarness h({}, true);
  gl::LogCapture log;
  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [
      {"name": "Fade"},
      {"name": "Cam", "components": [{"type": "CameraShake", "skyboxRotate": 10,
                                      "FadeScreen": {"ref": "Fade"}}]}]})"));
  RunTo(h, 3.05);
  EXPECT_FALSE(Shown(h, "Fade"));
  // About 183 frames have run, so a count of one also shows that the message is not repeated each
  // frame.
  EXPECT_EQ(log.Count("the sky stays still"), 1);
}

TEST(StartupScenario, LeavingARaceReachesTheMainMenu) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "from the pause panel" : "from the results");
    EngineHarness h({}, true);
    ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
    h.Frames(5);
    auto* hud = h.engine->FindObjectOfType<gl::RaceHud>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->exitScene, "MainMenu");
    if (paused) hud->PauseResume();
    hud->Exit();
    h.Frames(1);
    EXPECT_EQ(Active(), "MainMenu");
    // The time scale is global, so one left over from the pause would follow the player into the
    // menu.
    EXPECT_EQ(gl::Time::timeScale(), 1.f);
  }
}

}  // namespace
