#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/host/WindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/HudContrast.h"

TEST(HudContrast, RatioIsTheWcagOne) {
  struct Case {
    int a[3], b[3];
    double ratio;
  };
  // Black on white, grey #767676 (the lightest grey that passes on white), a colour on itself,
  // and the order of the two not mattering.
  const Case cases[] = {{{0, 0, 0}, {255, 255, 255}, 21.0},
                        {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
                        {{0x3a, 0x6e, 0xa5}, {0x3a, 0x6e, 0xa5}, 1.0},
                        {{255, 255, 255}, {0xff, 0xd2, 0x4a}, 1.44}};
  for (const Case& c : cases)
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(c.a[0], c.a[1], c.a[2]),
                              RelativeLuminance(c.b[0], c.b[1], c.b[2])),
                c.ratio, 0.01);
}

namespace {

struct HudScene {
  const char* name;
  const char* scene;
  int mode;  // the career's terrain: 0 dirt, 1 snow (the race scenes have their own)
  double seconds;
  // Elements that must be on show then, so the check cannot pass by measuring nothing.
  std::vector<std::string> shown;
  // A button pressed then, and the seconds run on after it.
  const char* press = nullptr;
  double after = 0;
  // An icon drawn in its button's own face colour, which the check must then report: it
  // measures icons at all.
  const char* faceColouredIcon = nullptr;
};

void PrintTo(const HudScene& s, std::ostream* os) { *os << s.name; }

class WindowHudContrast : public ::testing::TestWithParam<HudScene> {};

// The race HUD and the career level's HUD with the autopilot driving, over snow and over dirt:
// every label, control and map line reads against what lies behind it, on the grid under the
// countdown, mid-race with the level's clock and objective up, and as a lap's message shows.
TEST_P(WindowHudContrast, EveryElementReadsOverTheScenery) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  gl::WindowOptions w;
  w.screenshot = "test";
  gl::WindowHost host(w);
  std::string why;
  if (!host.Open(&why)) GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.headless = false;
  o.autopilot = true;
  gl::Engine engine(o);
  // A phone's screen, where the pedals show.
  engine.input().SetTouchScreen(true);
  engine.prefs().SetString("RaceType", "Circuit");
  engine.prefs().SetInt("Opponents", 5);
  engine.prefs().SetInt("Mode", GetParam().mode);
  ASSERT_TRUE(engine.LoadFirstScene(GetParam().scene));
  auto run = [&](double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) engine.Frame(1.0 / 60, 1.0 / 60);
  };
  run(GetParam().seconds);
  if (GetParam().press) {
    gl::GameObject* button = engine.FindPath(GetParam().press);
    ASSERT_TRUE(button && button->GetComponent<gl::Button>()) << GetParam().press;
    ASSERT_TRUE(button->GetComponent<gl::Button>()->Press()) << GetParam().press;
    run(GetParam().after);
  }
  if (const char* path = GetParam().faceColouredIcon) {
    gl::GameObject* icon = engine.FindPath(path);
    ASSERT_TRUE(icon && icon->GetComponent<gl::Image>()) << path;
    icon->GetComponent<gl::Image>()->color =
        icon->transform().parent()->gameObject()->GetComponent<gl::Image>()->color;
    icon->GetComponent<gl::Image>()->color.a = 1;
  }
  HudContrastReport report = CheckHudContrast(host, engine);
  for (const std::string& path : GetParam().shown)
    EXPECT_NE(std::find(report.checked.begin(), report.checked.end(), path), report.checked.end())
        << path << " was not measured";
  std::string all;
  for (const std::string& p : report.problems) all += "\n  " + p;
  if (const char* path = GetParam().faceColouredIcon) {
    ASSERT_EQ(report.problems.size(), 1u) << all;
    EXPECT_EQ(report.problems[0].rfind(std::string(path) + " (its icon)", 0), 0u) << all;
    return;
  }
  EXPECT_TRUE(report.problems.empty()) << GetParam().name << ":" << all;
}

// The race HUD's pedals, read-outs, standings, map and pause, and the level's own clock,
// objective and buttons.
const std::vector<std::string> kRacing = {"Canvas/RacingPanel/TouchControls/Gas",
                                          "Canvas/RacingPanel/TouchControls/SteerLeft",
                                          "Canvas/RacingPanel/TouchControls/SteerLeft/Icon",
                                          "Canvas/RacingPanel/Pause",
                                          "Canvas/RacingPanel/Pause/Icon",
                                          "Canvas/RacePanel/Readouts/Position",
                                          "Canvas/RacePanel/Readouts/Lap",
                                          "Canvas/RacePanel/Speedometer",
                                          "Canvas/RacePanel/Speedometer/Speed",
                                          "Canvas/RacePanel/Standings",
                                          "Canvas/RacePanel/Minimap"};
const std::vector<std::string> kLevel = {"Canvas/RacingPanel/TouchControls/Brake",
                                         "LevelCanvas/RacePanel/Timer",
                                         "LevelCanvas/RacePanel/Pause",
                                         "LevelCanvas/RacePanel/Pause/Icon",
                                         "LevelCanvas/RacePanel/Nitro",
                                         "Canvas/RacePanel/Speedometer/Speed",
                                         "Levels/Level1/Objective/Text"};

INSTANTIATE_TEST_SUITE_P(
    Scenery, WindowHudContrast,
    ::testing::Values(HudScene{"SnowCountdown", "SnowCircuit", 0, 4.5, {"Canvas/CountdownText"}},
                      HudScene{"SnowRace", "SnowCircuit", 0, 12, kRacing},
                      HudScene{"SnowNewBestTime", "SnowCircuit", 0, 40, {"Canvas/MessageText"}},
                      HudScene{"SnowResults",
                               "SnowCircuit",
                               0,
                               106,
                               {"Canvas/CompletePanel/Results/Row1/Place",
                                "Canvas/CompletePanel/Results/Row1/Name",
                                "Canvas/CompletePanel/Results/Row1/Result",
                                "Canvas/CompletePanel/Buttons/Exit/Icon"}},
                      HudScene{"SnowReplay",
                               "SnowCircuit",
                               0,
                               106,
                               {"Canvas/ReplayPanel/Title", "Canvas/ReplayPanel/Speed"},
                               "Canvas/CompletePanel/Buttons/Replay",
                               3},
                      HudScene{"DirtRace", "DirtCircuit", 0, 12, kRacing},
                      HudScene{"DirtRaceDarkIcon",
                               "DirtCircuit",
                               0,
                               12,
                               {"Canvas/RacingPanel/Pause/Icon"},
                               nullptr,
                               0,
                               "Canvas/RacingPanel/Pause/Icon"},
                      HudScene{"SnowLevel", "GamePlay", 1, 12, kLevel},
                      HudScene{"DirtLevel", "GamePlay", 0, 12, kLevel}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
