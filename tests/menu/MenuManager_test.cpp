#include "menu/MenuManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ContentManifest.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Transcript.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiSystem.h"
#include "progress/Wallet.h"
#include "support/EngineHarness.h"

namespace {

using State = MenuManager::State;

// The real garage scene, run headless on a fresh store that a test may fill first.
struct Garage {
  // Declared before the harness, so it already records while the scene loads and is destroyed
  // after the engine.
  gl::LogCapture log;
  EngineHarness h{{}, true};
  MenuManager* menu = nullptr;

  // The order matters: the harness member exists before fill runs, so the values land in the store
  // of this launch, and the scene loads only afterwards, so the menu starts with them. The load is
  // checked with EXPECT because the fatal ASSERT macros cannot be used in a constructor.
  template <class Fill>
  explicit Garage(Fill fill) {
    fill();
    EXPECT_TRUE(h.engine->LoadFirstScene("MainMenu"));
    h.Frames(2);
    menu = h.engine->FindObjectOfType<MenuManager>();
  }
  Garage() : Garage([] {}) {}

  // True only if the object and all its parents are active. A path that finds nothing also counts
  // as not shown, so paths in negative checks have to follow any renaming in the scene.
  bool Shown(const std::string& path) const {
    gl::GameObject* go = h.engine->FindPath(path);
    return go && go->activeInHierarchy();
  }
  // Presses the button through its component, without a pointer, and fails if the press is
  // refused. A failed ASSERT leaves only this helper, not the calling test. The frame at the end
  // lets the menu react before the caller checks anything.
  void Click(const std::string& path) {
    gl::GameObject* go = h.engine->FindPath(path);
    ASSERT_TRUE(go) << path;
    ASSERT_TRUE(go->GetComponent<gl::Button>()->Press()) << path;
    h.Frames(1);
  }
  // Press and release get a frame each, so the menu sees the key go down once and a later call
  // counts as a new press.
  void Key(const std::string& key) {
    h.engine->input().SetKey(key, true);
    h.Frames(1);
    h.engine->input().SetKey(key, false);
    h.Frames(1);
  }
  // Feeds the pointer and the touch list the same position in one frame. For the Ended phase the
  // touch list is left empty, so the release point reaches the menu through the pointer alone.
  void Pointer(glm::vec2 at, bool down, gl::TouchPhase phase, glm::vec2 delta = {0, 0}) {
    h.engine->input().SetPointer(at, down);
    gl::Touch t;
    t.position = at;
    t.deltaPosition = delta;
    t.phase = phase;
    h.engine->input().SetTouches(phase == gl::TouchPhase::Ended ? std::vector<gl::Touch>{}
                                                                : std::vector<gl::Touch>{t});
    h.Frames(1);
  }
  // The angle is in degrees and wraps at a full turn, so differences between two readings need
  // wrapping too.
  float Yaw(int vehicle) const {
    return menu->menuVehicles[vehicle].vehicle->transform().eulerAngles().y;
  }
};

TEST(Garage, FirstStartOnAnEmptyStore) {
  Garage g;
  ASSERT_TRUE(g.menu);
  EXPECT_EQ(g.menu->state, State::Main);
  EXPECT_EQ(g.menu->vehicleIndex, 0);
  EXPECT_TRUE(g.Shown("Showroom/Cars/Rover"));
  EXPECT_FALSE(g.Shown("Showroom/Cars/Trailbike"));
  EXPECT_EQ(Wallet::Balance(), 0);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(gl::Prefs::GetInt("Currency", -1), 0);
  EXPECT_EQ(g.menu->playerCurrency->text(), "0");
  EXPECT_FLOAT_EQ(g.menu->masterVolume->value(), 1.f);
  EXPECT_FALSE(g.menu->mobileTouchSteer->isOn());
  EXPECT_FALSE(g.menu->mobileTiltSteer->isOn());
  EXPECT_FALSE(g.menu->mobileAutoAcceleration->isOn());
  EXPECT_TRUE(g.log.Contains("Player data has been reset."));
  // The scene's free vehicles are owned for good; the others wait for a purchase.
  EXPECT_EQ(gl::Prefs::GetInt("Rover"), 1);
  // HasKey is used because GetInt would give 0 both for a missing key and for a stored 0.
  EXPECT_FALSE(gl::Prefs::HasKey("Buggy"));
  EXPECT_TRUE(g.Shown("Canvas/MainPanel"));
  EXPECT_FALSE(g.Shown("Canvas/VehicleSelectPanel"));
}

TEST(Garage, BackKeyQuitsFromTheMainPanelAndWaitsWhileLoading) {
  Garage g;
  g.Key("Escape");
  EXPECT_TRUE(gl::Application::quitRequested());

  Garage loading;
  // The state is set by hand, so no scene load is started and only the handling of the key is
  // tested.
  loading.menu->state = State::loadingRightSide;
  loading.Key("Escape");
  EXPECT_EQ(loading.menu->state, State::loadingRightSide);
  // The first garage did ask to quit, so this also needs the request to be cleared by the second
  // launch.
  EXPECT_FALSE(gl::Application::quitRequested());
}

TEST(Garage, SettingsTwiceReturnsToTheStateItWasOpenedFrom) {
  for (State from : {State::Main, State::VehicleSelect, State::Customize}) {
    // A new garage for each state keeps the remembered state of one round out of the next.
    Garage g;
    g.menu->state = from;
    g.Click("Canvas/TopBar/Settings");
    EXPECT_EQ(g.menu->state, State::Settings);
    EXPECT_TRUE(g.Shown("Canvas/SettingsPanel"));
    EXPECT_EQ(g.menu->menuState->text(), "SETTINGS");
    g.Click("Canvas/TopBar/Settings");
    EXPECT_EQ(g.menu->state, from) << gl::EnumInfo<State>::names[static_cast<int>(from)];
  }
}

TEST(Garage, BrowsingThenBackShowsTheStoredVehicle) {
  Garage g([] { gl::Prefs::SetInt("SelectedVehicle", 1); });
  EXPECT_EQ(g.menu->vehicleIndex, 1);
  g.Click("Canvas/MainPanel/Buttons/Garage");
  EXPECT_EQ(g.menu->menuState->text(), "VEHICLE SELECT");
  EXPECT_FALSE(g.Shown("Canvas/MainMenu"));
  float yaw = g.Yaw(1);
  g.Click("Canvas/NextArrow");
  EXPECT_EQ(g.menu->vehicleIndex, 2);
  // The click runs a frame in which the car may turn a little by itself, hence a tolerance of one
  // degree instead of equality.
  EXPECT_NEAR(g.Yaw(2), yaw, 1.f) << "the new model keeps the last one's angle";
  EXPECT_EQ(g.menu->vehicleName->text(), "Buggy");
  EXPECT_TRUE(g.Shown("Canvas/VehicleSelectPanel/Carspanel/Choice/Buy"));
  EXPECT_FALSE(g.Shown("Canvas/VehicleSelectPanel/Carspanel/Choice/Select"));
  EXPECT_EQ(g.menu->itemPrice->text(), "1,500");
  // Leaving the showroom drops the browsed index 2 and returns to the stored 1, as nothing was
  // selected on the way.
  g.Key("Escape");
  EXPECT_EQ(g.menu->state, State::Main);
  EXPECT_EQ(g.menu->vehicleIndex, 1);
  EXPECT_TRUE(g.Shown("Showroom/Cars/Trailbike"));
  EXPECT_FALSE(g.Shown("Showroom/Cars/Buggy"));
  // Back by key leaves the logo hidden; only the showroom's own back control shows it again.
  EXPECT_FALSE(g.Shown("Canvas/MainMenu"));
}

TEST(Garage, ArrowsWrapAroundBothWays) {
  Garage g;
  // The same two arrow methods step through vehicles or tracks depending on the state, so the
  // state is chosen before each pair of calls. Index 0 minus one must give the last entry, and the
  // last plus one must give 0.
  g.menu->VehicleSelect();
  g.menu->PreviousArrow();
  EXPECT_EQ(g.menu->vehicleIndex, static_cast<int>(g.menu->menuVehicles.size()) - 1);
  g.menu->NextArrow();
  EXPECT_EQ(g.menu->vehicleIndex, 0);
  g.menu->TrackSelect();
  g.menu->PreviousArrow();
  EXPECT_EQ(g.menu->trackIndex, static_cast<int>(g.menu->menuTracks.size()) - 1);
  EXPECT_EQ(g.menu->bestTime->text(), "--:--:--");
  g.menu->NextArrow();
  EXPECT_EQ(g.menu->trackIndex, 0);
  EXPECT_EQ(g.menu->raceType->text(), "Circuit");
  EXPECT_EQ(g.menu->aiDifficulty->text(), "Meduim");
}

TEST(Garage, LevelbackAndHomeBtnChooseTheOpeningScreen) {
  struct Case {
    int levelback, homeBtn;
    State state;
    bool mainPanel, showroom, logo;
  } cases[] = {{0, 0, State::Main, true, false, true},
               {1, 0, State::VehicleSelect, false, true, false},
               {0, 1, State::Main, true, false, true},
               {1, 1, State::VehicleSelect, true, true, false}};
  for (const Case& c : cases) {
    // Fill is called inside the constructor, so capturing the loop's case by reference is enough.
    Garage g([&] {
      gl::Prefs::SetInt("levelback", c.levelback);
      gl::Prefs::SetInt("HomeBtn", c.homeBtn);
    });
    SCOPED_TRACE(std::to_string(c.levelback) + "/" + std::to_string(c.homeBtn));
    EXPECT_EQ(g.menu->state, c.state);
    EXPECT_EQ(g.Shown("Canvas/MainPanel"), c.mainPanel);
    EXPECT_EQ(g.Shown("Canvas/VehicleSelectPanel"), c.showroom);
    EXPECT_EQ(g.Shown("Canvas/MainMenu"), c.logo);
  }
}

TEST(Garage, ShowroomBackControlShowsTheMenuAndKeyBackReturnsHome) {
  Garage g([] { gl::Prefs::SetInt("levelback", 1); });
  // This control changes only what is visible. The state stays VehicleSelect, which is why the
  // Escape below still has a step to take before it reaches Main.
  g.menu->back_From_Vehicle();
  EXPECT_EQ(g.menu->state, State::VehicleSelect);
  EXPECT_TRUE(g.Shown("Canvas/MainMenu"));
  EXPECT_FALSE(g.Shown("Canvas/VehicleSelectPanel"));
  g.Key("Escape");
  EXPECT_EQ(g.menu->state, State::Main);
  EXPECT_TRUE(g.Shown("Canvas/MainPanel"));
}

TEST(Garage, BuyingWithExactlyThePriceLeavesNothingAndDoesNotChoose) {
  // Two steps from vehicle 0 lead to the Buggy at 1,500, so the balance equals the price and the
  // comparison has to accept equality: 1500 - 1500 = 0.
  Garage g([] { gl::Prefs::SetInt("Currency", 1500); });
  g.Click("Canvas/MainPanel/Buttons/Garage");
  g.Click("Canvas/NextArrow");
  g.Click("Canvas/NextArrow");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Choice/Buy");
  EXPECT_TRUE(g.Shown("Canvas/PromptPanel"));
  EXPECT_EQ(g.menu->promptTitle->text(), "CONFIRM ACTION");
  EXPECT_EQ(g.menu->promptText->text(), "Do you really want to purchase this vehicle?");
  EXPECT_TRUE(g.Shown("Canvas/PromptPanel/Box/Cancel"));
  g.Click("Canvas/PromptPanel/Box/Accept");
  EXPECT_EQ(Wallet::Balance(), 0);
  EXPECT_EQ(gl::Prefs::GetInt("Currency"), 0);
  EXPECT_EQ(gl::Prefs::GetInt("Buggy"), 1);
  EXPECT_FALSE(g.Shown("Canvas/PromptPanel"));
  EXPECT_TRUE(g.Shown("Canvas/VehicleSelectPanel/Carspanel/Choice/Select"));
  // Buying only records ownership; the choice is stored later by the Select button.
  EXPECT_FALSE(gl::Prefs::HasKey("SelectedVehicle"));
  // A second opening carries only its own listener: one accept, one purchase.
  g.menu->state = State::TrackSelect;
  g.menu->trackIndex = 1;
  gl::Prefs::SetInt("Currency", 5000);
  // The store was written directly, so the Wallet has to load the new balance before it can be
  // spent.
  Wallet::Load();
  g.menu->Buy();
  g.Click("Canvas/PromptPanel/Box/Accept");
  // Track 1 costs 2000, so one charge leaves 5000 - 2000 = 3000. An accept that ran the purchase
  // twice would leave 1000.
  EXPECT_EQ(Wallet::Balance(), 3000);
  g.menu->VehicleSelect();
  // The vehicle index is still 2 after the detour through the tracks, so Select stores the Buggy
  // without any browsing.
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Choice/Select");
  EXPECT_EQ(gl::Prefs::GetInt("SelectedVehicle"), 2);
  EXPECT_EQ(g.menu->state, State::Main);
}

TEST(Garage, AnUnaffordablePromptOnlyDismisses) {
  // One less than the price of 1500, the highest balance that must still be refused.
  Garage g([] { gl::Prefs::SetInt("Currency", 1499); });
  g.menu->VehicleSelect();
  g.menu->vehicleIndex = 2;
  // Setting the index by hand does not refresh the screen; this call shows the vehicle and its Buy
  // button.
  g.menu->CycleVehicles();
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Choice/Buy");
  EXPECT_EQ(g.menu->promptTitle->text(), "NOT ENOUGH CURRENCY");
  EXPECT_EQ(g.menu->promptText->text(), "You do not have enough currency to buy this vehicle");
  EXPECT_FALSE(g.Shown("Canvas/PromptPanel/Box/Cancel"));
  // Accept is the same button that confirms a purchase, but here it may only close the prompt, so
  // the balance and the ownership key are checked afterwards.
  g.Click("Canvas/PromptPanel/Box/Accept");
  EXPECT_FALSE(g.Shown("Canvas/PromptPanel"));
  EXPECT_EQ(Wallet::Balance(), 1499);
  EXPECT_FALSE(gl::Prefs::HasKey("Buggy"));
}

// Every prompt the garage opens takes the back key as its cancel: the screen behind it stays as
// it was, nothing is charged or granted, and the next back key is the screen's own again.
TEST(Garage, TheBackKeyClosesEveryPromptAndLeavesTheScreenBehindIt) {
  struct Case {
    const char* text;
    int balance;
    State state;
    const char* buy;
  };
  const char* vehicleBuy = "Canvas/VehicleSelectPanel/Carspanel/Choice/Buy";
  const char* cartBuy = "Canvas/CustomizePanel/Actions/Choice/Buy";
  const Case cases[] = {
      {"Do you really want to purchase this vehicle?", 1500, State::VehicleSelect, vehicleBuy},
      {"You do not have enough currency to buy this vehicle", 1499, State::VehicleSelect,
       vehicleBuy},
      {"Do you really want to purchase this track?", 2000, State::TrackSelect,
       "Canvas/TrackSelectPanel/Actions/Choice/Buy"},
      {"You do not have enough currency to buy this track", 1999, State::TrackSelect,
       "Canvas/TrackSelectPanel/Actions/Choice/Buy"},
      {"Do you really want to make this purchase?", 600, State::Customize, cartBuy},
      {"You do not have enough currency to make this purchase", 599, State::Customize, cartBuy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Garage g([&] { gl::Prefs::SetInt("Currency", c.balance); });
    MenuManager& m = *g.menu;
    // The Buggy (1500), the Night paint (600) on it, or the Frost Ring (2000).
    if (c.state == State::TrackSelect) {
      g.Click("Canvas/MainPanel/Buttons/Race");
      g.Click("Canvas/NextArrow");
    } else {
      g.Click("Canvas/MainPanel/Buttons/Garage");
      g.Click("Canvas/NextArrow");
      g.Click("Canvas/NextArrow");
    }
    if (c.state == State::Customize) {
      g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
      g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Night");
    }
    g.Click(c.buy);
    ASSERT_TRUE(g.Shown("Canvas/PromptPanel"));
    ASSERT_EQ(m.promptText->text(), c.text);

    g.Key("Escape");
    EXPECT_FALSE(g.Shown("Canvas/PromptPanel"));
    EXPECT_EQ(m.state, c.state);
    EXPECT_EQ(m.incartCr, 0) << "the cart goes with the prompt, as its cancel drops it";
    EXPECT_EQ(Wallet::Balance(), c.balance);
    EXPECT_EQ(gl::Prefs::GetInt("Currency"), c.balance);
    for (const char* key : {"Buggy", "Frost Ring", "BodyColor3Buggy"})
      EXPECT_FALSE(gl::Prefs::HasKey(key)) << key;

    g.Key("Escape");
    EXPECT_EQ(m.state, c.state == State::Customize ? State::VehicleSelect : State::Main);
    EXPECT_FALSE(gl::Application::quitRequested());
  }
}

// The prompt's accept buys what the prompt was opened for, whatever the garage shows by then.
TEST(Garage, APromptsAcceptBuysTheItemItWasOpenedFor) {
  Garage g([] { gl::Prefs::SetInt("Currency", 600); });
  MenuManager& m = *g.menu;
  g.Click("Canvas/MainPanel/Buttons/Garage");
  g.Click("Canvas/NextArrow");
  g.Click("Canvas/NextArrow");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Night");
  g.Click("Canvas/CustomizePanel/Actions/Choice/Buy");
  m.state = State::VehicleSelect;  // whatever moved the garage behind the prompt
  g.Click("Canvas/PromptPanel/Box/Accept");
  EXPECT_EQ(Wallet::Balance(), 0);
  EXPECT_EQ(gl::Prefs::GetInt("BodyColor3Buggy"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("CurrentBodyColorBuggy"), 3);
  EXPECT_FALSE(gl::Prefs::HasKey("Buggy"));
  EXPECT_EQ(m.state, State::VehicleSelect);
  EXPECT_FALSE(g.Shown("Canvas/PromptPanel"));
}

TEST(Garage, CarRewardGrantsAVehicleFreeAndChargesOnlyWhatTheBalanceCovers) {
  Garage g([] { gl::Prefs::SetInt("Currency", 2500); });
  g.menu->VehicleSelect();
  g.menu->vehicleIndex = 4;  // Hauler, 7500
  g.menu->CarReward();
  EXPECT_EQ(gl::Prefs::GetInt("Hauler"), 1);
  EXPECT_EQ(Wallet::Balance(), 2500);

  g.menu->TrackSelect();
  g.menu->trackIndex = 1;  // 2000
  g.menu->CarReward();
  EXPECT_EQ(gl::Prefs::GetInt(content::Records("tracks")[1]["name"].get<std::string>()), 1);
  EXPECT_EQ(Wallet::Balance(), 500);
  g.menu->trackIndex = 2;  // 3500: more than is left
  g.menu->CarReward();
  EXPECT_FALSE(gl::Prefs::HasKey(content::Records("tracks")[2]["name"].get<std::string>()));
  EXPECT_EQ(Wallet::Balance(), 500);
}

// A full-screen advertisement over the garage takes the back key: the garage stays where it was
// when the advertisement was asked for, so the track panel's BACK interstitial does not quit the
// game and a reward video watched to the end grants the car it was offered for.
TEST(Garage, TheBackKeyDuringAnAdvertisementNeverReachesTheGarage) {
  auto results = [](const std::string& request) {
    std::vector<std::string> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "ad" && e["request"] == request) out.push_back(e["result"]);
    return out;
  };
  auto second = [](Garage& g) { g.h.Frames(58); };  // with Key's two frames, one second

  {
    Garage g;
    second(g);  // the interstitials load
    g.Click("Canvas/MainPanel/Buttons/Race");
    g.Click("Canvas/TrackSelectPanel/Actions/Back");
    ASSERT_EQ(g.menu->state, State::Main);
    // Once a second from half a second on: over the notice, over the ad that may not be closed
    // for its first three seconds, then closing it.
    g.h.Frames(29);
    for (int i = 0; i < 5; ++i) {
      g.Key("Escape");
      second(g);
    }
    EXPECT_FALSE(gl::Application::quitRequested());
    EXPECT_EQ(results("interstitial"), (std::vector<std::string>{"notice", "shown", "closed"}));
    EXPECT_FALSE(gl::AdService::instance->busy());
    g.Key("Escape");
    EXPECT_TRUE(gl::Application::quitRequested()) << "the garage has its back key again";
  }

  struct Case {
    double pressAt;  // seconds after the request: the notice lasts 5, the video 10 more
    bool granted;
    const char* outcome;
  };
  for (const Case& c : {Case{2, true, "watched"}, Case{9, false, "skipped"}}) {
    SCOPED_TRACE(c.pressAt);
    Garage g;
    g.Click("Canvas/MainPanel/Buttons/Garage");
    g.Click("Canvas/NextArrow");
    g.Click("Canvas/NextArrow");  // the Buggy, offered for a video
    second(g);                    // the relay joins the advertiser's list
    g.Click("Canvas/VehicleSelectPanel/Video/Watch");
    g.h.Frames(static_cast<int>(c.pressAt * 60) - 1);
    g.Key("Escape");
    g.h.Frames(16 * 60);
    EXPECT_EQ(results("reward").back(), c.outcome);
    EXPECT_EQ(g.menu->state, State::VehicleSelect);
    EXPECT_EQ(g.menu->vehicleIndex, 2);
    EXPECT_EQ(gl::Prefs::GetInt("Buggy"), c.granted ? 1 : 0);
    EXPECT_EQ(g.Shown("Canvas/VehicleSelectPanel/Carspanel/Choice/Select"), c.granted);
  }
}

TEST(Garage, DragTurnsTheCarAndTheReleaseSideSetsTheDirection) {
  // The two release points lie on either side of x = 640: 300 must give direction 1 and 1000 must
  // give -1.
  for (float releaseX : {300.f, 1000.f}) {
    Garage g;
    g.menu->VehicleSelect();
    g.h.Frames(1);
    // The press has to hit the car for the drag to start, so a point half a unit above its origin
    // is projected to the screen instead of using fixed pixels.
    glm::vec3 onCar = gl::Camera::main()->WorldToScreenPoint(
        g.menu->menuVehicles[0].vehicle->transform().position() + glm::vec3(0, 0.5f, 0));
    glm::vec2 at(onCar.x, onCar.y);
    g.Pointer(at, true, gl::TouchPhase::Began);
    EXPECT_TRUE(g.menu->raycastTarget);
    EXPECT_FALSE(g.menu->autoRotateVehicles);
    float before = g.Yaw(0);
    g.Pointer(at + glm::vec2(40, 0), true, gl::TouchPhase::Moved, {40, 0});
    // Wraps the difference into -180 to 180. A turn from 10 to 330 degrees differs by 320, which
    // becomes the -40 that is expected.
    float turned = std::remainder(g.Yaw(0) - before, 360.f);
    EXPECT_NEAR(turned, -40.f, 0.5f) << "one degree per pixel, against the finger";
    g.Pointer({releaseX, at.y}, false, gl::TouchPhase::Ended);
    EXPECT_FALSE(g.menu->raycastTarget);
    EXPECT_TRUE(g.menu->autoRotateVehicles);
    EXPECT_EQ(g.menu->rotateDir, releaseX < 640 ? 1.f : -1.f);
  }
  // A press on empty sky grabs nothing and leaves the auto rotation alone.
  Garage g;
  g.Pointer({640, 700}, true, gl::TouchPhase::Began);
  EXPECT_FALSE(g.menu->raycastTarget);
  EXPECT_TRUE(g.menu->autoRotateVehicles);
}

TEST(Garage, AVehicleWonInARaceShowsAsOwned) {
  Garage g([] {
    // Unlocked before the menu exists, so the menu has to pick the ownership up from the store
    // while it starts.
    Wallet::Unlock("Sprinter");
    gl::Prefs::SetInt("SelectedVehicle", 99);
  });
  EXPECT_TRUE(g.menu->menuVehicles[3].unlocked);
  EXPECT_EQ(g.menu->vehicleIndex, 0) << "a stored index outside the list shows vehicle 0";
  g.menu->VehicleSelect();
  g.menu->vehicleIndex = 3;
  g.menu->CycleVehicles();
  EXPECT_TRUE(g.Shown("Canvas/VehicleSelectPanel/Carspanel/Choice/Select"));
  EXPECT_FALSE(g.Shown("Canvas/VehicleSelectPanel/Video"));
  EXPECT_EQ(g.menu->itemPrice->text(), "");
}

}  // namespace

namespace {

// The adjusters hold their limits, and the two counters carry on from track to track.
TEST(GarageTracks, AdjustersStayInRangeAndCountersAreShared) {
  Garage g;
  g.Click("Canvas/MainPanel/Buttons/Race");
  MenuManager& m = *g.menu;
  // Each limit is tried from its own edge with a step outwards: laps stay within 1 and 1000,
  // opponents within 0 and maxOpponents. The fields are set directly to avoid hundreds of steps.
  m.menuTracks[0].laps = 1;
  m.AdjustLaps(-1);
  EXPECT_EQ(m.menuTracks[0].laps, 1);
  m.menuTracks[0].laps = 1000;
  m.AdjustLaps(1);
  EXPECT_EQ(m.menuTracks[0].laps, 1000);
  m.menuTracks[0].aiCount = m.maxOpponents;
  m.AdjustAiCount(1);
  EXPECT_EQ(m.menuTracks[0].aiCount, m.maxOpponents);
  m.menuTracks[0].aiCount = 0;
  m.AdjustAiCount(-1);
  EXPECT_EQ(m.menuTracks[0].aiCount, 0);
  m.AdjustAiDifficulty(-1);
  EXPECT_EQ(m.aiDifficulty->text(), "Custom");
  // The counter ends on Drift for track 0. The single step back on track 1 then gives Elimination
  // whatever type that track had, because the step starts from the shared counter.
  for (int i = 0; i < 8; ++i) m.AdjustRaceType(1);
  EXPECT_EQ(m.raceType->text(), "Drift");
  g.Click("Canvas/NextArrow");
  m.AdjustRaceType(-1);  // the counter carries on from Drift
  EXPECT_EQ(m.menuTracks[1].raceType, gl::RaceType::Elimination);
}

TEST(GarageTracks, PlayWithNoTrackOnlyLogs) {
  Garage g;
  // An index past the end of the list must be caught before any race setting is stored, so Laps
  // has to be absent afterwards.
  g.menu->trackIndex = 9;
  g.menu->Play();
  EXPECT_EQ(g.menu->state, State::Main);
  EXPECT_FALSE(gl::Prefs::HasKey("Laps"));
  EXPECT_TRUE(g.log.Contains("Play with track index 9"));
}

TEST(GarageTracks, BestTimeShowsWhatTheRaceStored) {
  // Only one scene has a stored time, so the first track shows it and the next falls back to
  // dashes.
  Garage g([] { gl::Prefs::SetString("BestTimeDirtCircuit", "01:02:03"); });
  g.Click("Canvas/MainPanel/Buttons/Race");
  EXPECT_EQ(g.menu->bestTime->text(), "01:02:03");
  g.Click("Canvas/NextArrow");
  EXPECT_EQ(g.menu->bestTime->text(), "--:--:--");
}

// The prize list's lines as "place amount", blank lines left out.
std::vector<std::string> PrizeLines(const MenuManager& m) {
  std::vector<std::string> out;
  EXPECT_EQ(m.trackPrizePlaces.size(), m.trackPrizes.size());
  for (size_t i = 0; i < m.trackPrizePlaces.size(); ++i) {
    std::string place = m.trackPrizePlaces[i]->text(), prize = m.trackPrizes[i]->text();
    EXPECT_EQ(place.empty(), prize.empty()) << i;
    if (!place.empty()) out.push_back(place + " " + prize);
  }
  return out;
}

// Before the race the track panel lists what each place of the field pays, from the track's
// own rewards: a line per racer the race will have (a medal race by its medals), a dash for a
// place that pays nothing, and an unlock only while the player does not own it yet, as the
// race never gives one twice.
TEST(GarageTracks, PrizesListEveryPlaceOfTheField) {
  using Lines = std::vector<std::string>;
  Garage g;
  g.Click("Canvas/MainPanel/Buttons/Race");
  MenuManager& m = *g.menu;
  ASSERT_EQ(m.menuTracks[0].aiCount, 4);
  EXPECT_EQ(PrizeLines(m),
            (Lines{"1st 1,000 Cr + Frost Ring", "2nd 500 Cr", "3rd 250 Cr", "4th -", "5th -"}));
  m.AdjustAiCount(1);
  EXPECT_EQ(PrizeLines(m).back(), "6th -");
  m.AdjustAiCount(-5);
  EXPECT_EQ(PrizeLines(m), (Lines{"1st 1,000 Cr + Frost Ring"}));
  m.AdjustRaceType(1);  // a lap knockout needs two racers whatever the opponents
  EXPECT_EQ(PrizeLines(m), (Lines{"1st 1,000 Cr + Frost Ring", "2nd 500 Cr"}));
  gl::Prefs::SetInt("Frost Ring", 1);
  m.UpdateUI();
  EXPECT_EQ(PrizeLines(m).front(), "1st 1,000 Cr");
  for (int i = 0; i < 3; ++i) g.Click("Canvas/NextArrow");
  ASSERT_EQ(m.menuTracks[size_t(m.trackIndex)].raceType, gl::RaceType::Drift);
  EXPECT_EQ(PrizeLines(m),
            (Lines{"Gold 1,500 Cr", "Silver 800 Cr", "Bronze 400 Cr", "No medal -"}));
}

// The arrows show every track once and come back round to the first; each track races on a
// scene of its own in the build list, so no two share a best time, and shows its own picture.
TEST(GarageTracks, ArrowsShowEveryTrackOnItsOwnScene) {
  Garage g;
  g.Click("Canvas/MainPanel/Buttons/Race");
  MenuManager& m = *g.menu;
  ASSERT_GE(m.menuTracks.size(), 5u);
  // Sets drop duplicates, so sizes equal to the track count at the end prove that names and scenes
  // are all different.
  std::set<std::string> names, scenes;
  for (size_t i = 0; i < m.menuTracks.size(); ++i) {
    const MenuManager::MenuTrack& t = m.menuTracks[size_t(m.trackIndex)];
    EXPECT_EQ(m.trackIndex, int(i));
    EXPECT_EQ(m.trackName->text(), t.name);
    names.insert(t.name);
    scenes.insert(t.sceneName);
    EXPECT_GE(g.h.engine->BuildIndexOf(t.sceneName), 0) << t.sceneName;
    EXPECT_TRUE(gl::Resources::ReadAssetFile(t.image.path + ".png")) << t.name << " has no picture";
    // After i clicks the index is i; the click in the last round wraps it to 0, which is checked
    // after the loop.
    g.Click("Canvas/NextArrow");
  }
  EXPECT_EQ(m.trackIndex, 0);
  EXPECT_EQ(names.size(), m.menuTracks.size());
  EXPECT_EQ(scenes.size(), m.menuTracks.size());
}

// What a purchase costs is on screen wherever it can be bought: an unowned track's price, the
// paint shop's cart, an unowned car's price; nothing once the thing is owned.
TEST(GarageTracks, ThePriceToPayIsOnScreenWhereverItCanBeBought) {
  Garage g([] { gl::Prefs::SetInt("Currency", 100000); });
  MenuManager& m = *g.menu;
  const std::string price = "Canvas/ItemPrice/Price";
  g.Click("Canvas/MainPanel/Buttons/Race");
  while (m.menuTracks[size_t(m.trackIndex)].unlocked) g.Click("Canvas/NextArrow");
  EXPECT_TRUE(g.Shown(price));
  EXPECT_EQ(m.itemPrice->text(), MenuManager::Grouped(m.menuTracks[size_t(m.trackIndex)].price));
  // Both sides of the comparison above use Grouped, so this rules out that they agree on an empty
  // text.
  EXPECT_FALSE(m.itemPrice->text().empty());
  g.Click("Canvas/TrackSelectPanel/Actions/Back");
  EXPECT_EQ(m.itemPrice->text(), "");
  g.Click("Canvas/MainPanel/Buttons/Garage");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  ASSERT_EQ(m.state, State::Customize);
  // Taking the last color from the list keeps the test free of a fixed index. The cart text
  // carries a " Cr" suffix, unlike the track price.
  m.SelectColor(m.bodyColors.back().ID);
  EXPECT_TRUE(g.Shown(price));
  EXPECT_EQ(m.itemPrice->text(), MenuManager::Grouped(m.incartCr) + " Cr");
  EXPECT_GT(m.incartCr, 0);
}

// Reads the paint from the material, not from the car in the scene. This works only while the menu
// repaints the same material object that Load returns.
std::shared_ptr<gl::Texture> BodyTexture(const std::string& vehicle) {
  return gl::Material::Load("materials/Paint" + vehicle)->mainTexture;
}

// Paint A then B then back shows the factory paint again; the cart charges paint and rim once.
TEST(GarageFinishes, PreviewRevertAndOneCartForPaintAndRim) {
  Garage g([] {
    gl::Prefs::SetInt("Currency", 1000);
    gl::Prefs::SetInt("VehicleRim1Rover", 1);  // gold rims already owned for the Rover
  });
  MenuManager& m = *g.menu;
  g.Click("Canvas/MainPanel/Buttons/Garage");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  // Kept as a copy of the name, since the previews below replace the texture on the material.
  std::string factory = BodyTexture("Rover")->name;
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Red");
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Ice");
  EXPECT_EQ(BodyTexture("Rover")->name, "textures/FinishIce");
  // After Red and then Ice, going back must restore the factory paint and not Red, so the menu has
  // to remember what was there before the first preview.
  g.Click("Canvas/CustomizePanel/Actions/Back");
  EXPECT_EQ(BodyTexture("Rover")->name, factory);
  EXPECT_EQ(m.incartCr, 0);

  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  g.Click("Canvas/CustomizePanel/Colors/Rims/Grid/Gold");
  // An owned rim adds nothing to the cart, so Apply is offered in place of Buy. Night adds 600
  // next to it, the cart becomes 600, and 1000 - 600 leaves 400.
  EXPECT_EQ(m.incartCr, 0);
  EXPECT_TRUE(g.Shown("Canvas/CustomizePanel/Actions/Choice/Apply"));
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Night");
  EXPECT_EQ(m.incartCr, 600);
  EXPECT_TRUE(g.Shown("Canvas/CustomizePanel/Actions/Choice/Buy"));
  g.Click("Canvas/CustomizePanel/Actions/Choice/Buy");
  g.Click("Canvas/PromptPanel/Box/Accept");
  EXPECT_EQ(Wallet::Balance(), 400);
  EXPECT_EQ(gl::Prefs::GetInt("CurrentBodyColorRover"), 3);
  EXPECT_EQ(gl::Prefs::GetInt("CurrentRimRover"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("BodyColor3Rover"), 1);
  EXPECT_EQ(m.state, State::VehicleSelect);
  EXPECT_EQ(BodyTexture("Rover")->name, "textures/FinishNight");
  EXPECT_EQ(gl::Material::Load("materials/RimRover")->mainTexture->name, "textures/RimGold");

  // Owned for the Rover only.
  g.Click("Canvas/NextArrow");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  // Ownership keys end in the vehicle's name, as in BodyColor3Rover, so the same paint still shows
  // its price on the next vehicle.
  EXPECT_EQ(m.bodyColors[3].priceText->text(), "600");
}

// The swatches mark what the car wears: its factory paint at first, a preview while it lasts,
// the paid finish after, one swatch a list.
TEST(GarageFinishes, TheWornFinishIsMarked) {
  Garage g([] { gl::Prefs::SetInt("Currency", 1000); });
  MenuManager& m = *g.menu;
  auto marked = [&](const std::vector<MenuManager::VisualUpgrade>& finishes) {
    std::vector<std::string> out;
    for (const auto& f : finishes)
      if (f.chosenMark && f.chosenMark->activeInHierarchy()) out.push_back(f.name);
    return out;
  };
  using Names = std::vector<std::string>;
  g.Click("Canvas/MainPanel/Buttons/Garage");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  EXPECT_EQ(marked(m.bodyColors), Names{"Stock"});
  EXPECT_EQ(marked(m.rims), Names{"Silver"});
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Red");
  g.Click("Canvas/CustomizePanel/Colors/Rims/Grid/Gold");
  EXPECT_EQ(marked(m.bodyColors), Names{"Red"});
  EXPECT_EQ(marked(m.rims), Names{"Gold"});
  g.Click("Canvas/CustomizePanel/Actions/Back");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  EXPECT_EQ(marked(m.bodyColors), Names{"Stock"});
  g.Click("Canvas/CustomizePanel/Colors/Paints/Grid/Night");
  g.Click("Canvas/CustomizePanel/Actions/Choice/Buy");
  g.Click("Canvas/PromptPanel/Box/Accept");
  g.Click("Canvas/VehicleSelectPanel/Carspanel/Customize");
  EXPECT_EQ(marked(m.bodyColors), Names{"Night"});
  EXPECT_EQ(marked(m.rims), Names{"Silver"});
}

// A relaunch puts each vehicle's stored finishes back; an index outside the list is skipped.
TEST(GarageFinishes, RelaunchRestoresAndSkipsABadIndex) {
  Garage g([] {
    gl::Prefs::SetInt("CurrentBodyColorTrailbike", 8);
    gl::Prefs::SetInt("CurrentRimRover", 99);
  });
  EXPECT_EQ(BodyTexture("Trailbike")->name, "textures/FinishChecks");
  // Only the current paint was stored, so this key shows that restoring a finish also marks it as
  // owned.
  EXPECT_EQ(gl::Prefs::GetInt("BodyColor8Trailbike"), 1);
  EXPECT_TRUE(g.log.Contains("rim index 99 for vehicle \"Rover\""));
}

// A stored value of another kind than the garage reads is no value: the garage behaves as if the
// key were absent and leaves the stored value as it was, rather than acting on a 0 and storing it.
TEST(GarageFinishes, ValuesOfAnotherKindAreLeftAloneAndCountAsAbsent) {
  struct Case {
    const char* key;
    gl::PrefValue stored;
  } cases[] = {
      {"GraphicLevel", std::string("High")},
      {"CurrentBodyColorBuggy", std::string("2")},
      {"CurrentRimRover", std::string("1")},
      {"SelectedVehicle", std::string("3")},
      {"PlayerName", int32_t{7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int quality = -1;
    Garage g([&] {
      quality = gl::QualitySettings::GetQualityLevel();
      if (auto* text = std::get_if<std::string>(&c.stored)) gl::Prefs::SetString(c.key, *text);
      if (auto* number = std::get_if<int32_t>(&c.stored)) gl::Prefs::SetInt(c.key, *number);
    });
    ASSERT_TRUE(g.menu);
    const gl::PrefValue* now = gl::Prefs::Store().Find(c.key);
    ASSERT_TRUE(now);
    EXPECT_EQ(*now, c.stored);
    EXPECT_EQ(gl::QualitySettings::GetQualityLevel(), quality);
    EXPECT_EQ(g.menu->vehicleIndex, 0);
    EXPECT_NE(g.menu->playerName->text(), "7");
  }
}

// The race's vehicle templates draw with the garage's materials, and no finish on offer is a
// computer driver's paint.
TEST(GarageFinishes, RaceTemplatesShareTheGarageMaterials) {
  Garage g;
  for (const MenuManager::MenuVehicle& v : g.menu->menuVehicles) {
    auto tmpl = gl::Resources::LoadTemplate("vehicles/" + v.resourceName);
    ASSERT_TRUE(tmpl) << v.resourceName;
    // The template is searched as plain text: it is enough that the material's path appears
    // anywhere in its JSON.
    std::string text = tmpl->dump();
    EXPECT_NE(text.find(v.vehicleBody.path), std::string::npos) << v.name;
    EXPECT_NE(text.find(v.VehicleRims.path), std::string::npos) << v.name;
  }
  EXPECT_GE(g.menu->bodyColors.size(), 8u);
  EXPECT_GE(g.menu->rims.size(), 4u);
  for (const auto& f : g.menu->bodyColors)
    for (const auto& e : f.visualUpgrade) EXPECT_EQ(e.texture.path.find("AI"), std::string::npos);
}

// Tilt steering is shown everywhere but can be chosen only where something can tilt; the
// stored choice is kept either way.
TEST(GarageSettings, TiltIsOfferedOnlyWithAMotionSensor) {
  Garage g;
  ASSERT_TRUE(g.menu->mobileTiltSteer);
  EXPECT_FALSE(g.menu->mobileTiltSteer->interactable) << "no sensor headless";
  g.h.engine->input().SetTiltAvailable(true);
  // The toggle follows the sensor while frames run, so each change needs a frame before it can be
  // seen.
  g.h.Frames(1);
  EXPECT_TRUE(g.menu->mobileTiltSteer->interactable);
  g.h.engine->input().SetTiltAvailable(false);
  g.h.Frames(1);
  EXPECT_FALSE(g.menu->mobileTiltSteer->interactable);
}

// A tap on the shade round the settings closes them as CLOSE does, back to where they were
// opened; a tap on the card between two settings, or on a setting, leaves them open.
TEST(GarageSettings, ATapOnTheShadeClosesThePanel) {
  struct Case {
    const char* where;
    glm::vec2 at;  // screen pixels of 1280x720, origin at the bottom left
    bool closes;
  };
  const Case cases[] = {
      {"shade under the title", {300, 580}, true},  {"shade over SETTINGS", {1140, 573}, true},
      {"shade above the links", {640, 132}, true},  {"card between the columns", {640, 360}, false},
      {"card between two rows", {140, 366}, false}, {"the volume slider", {380, 420}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Garage g;
    g.Click("Canvas/MainPanel/Buttons/Garage");
    g.Click("Canvas/TopBar/Settings");
    ASSERT_EQ(g.menu->state, State::Settings);
    gl::UiSystem ui;
    ui.Layout(*g.h.engine, {1280, 720});
    ui.Pointer(0, c.at, gl::PointerPhase::Began);
    ui.Pointer(0, c.at, gl::PointerPhase::Ended);
    g.h.Frames(1);
    EXPECT_EQ(g.menu->state, c.closes ? State::VehicleSelect : State::Settings);
    EXPECT_EQ(g.Shown("Canvas/SettingsPanel"), !c.closes);
  }
}

TEST(GarageSettings, QualityLevelsStoredTextsAndLinks) {
  Garage g;
  MenuManager& m = *g.menu;
  EXPECT_EQ(m.graphicLevel->options, gl::QualitySettings::names());
  // The argument does not decide the choice: Tilt is stored even when false is passed.
  m.ToggleTiltControl(false);
  EXPECT_EQ(gl::Prefs::GetString("MobileControlType"), "Tilt");
  EXPECT_FALSE(m.mobileTouchSteer->isOn());
  m.ToggleAutoAccel();
  EXPECT_EQ(gl::Prefs::GetString("AutoAcceleration"), "False");
  m.mobileTouchSteer = {};
  m.ToggleTouchControl(true);  // a missing toggle is skipped, the choice still stored
  EXPECT_EQ(gl::Prefs::GetString("MobileControlType"), "Touch");
  m.RateUS();
  m.MoreGame();
  m.Store();
  // The three calls are expected to leave two url events, in the order listed.
  std::vector<std::string> urls;
  for (auto& e : gl::Transcript::Captured())
    if (e["ev"] == "url") urls.push_back(e["value"]);
  EXPECT_EQ(urls, (std::vector<std::string>{
                      "https://play.google.com/store/apps/details?id=com.gritline.offroad",
                      "https://play.google.com/store/apps/developer?id=Gritline%20Games"}));
}

}  // namespace
