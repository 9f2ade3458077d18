/*
 * Drives the career's menus through their buttons and checks what the player sees, what is stored
 * and which scene loads next. CareerScreen owns an engine on a fresh store, finds objects by path
 * and reads the captured transcript, while GridView reads the markers of the level buttons. A test
 * that needs stored values first makes a CareerScreen with no scene, writes them and then calls
 * Load, because the screens read them as they start. Loading again on the same CareerScreen is a
 * second visit with the store kept; a new CareerScreen begins afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ContentManifest.h"
#include "career/CarSelection.h"
#include "career/LevelManager.h"
#include "career/ModeSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStates.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/save_data.h"
#include "support/EngineHarness.h"

namespace {

// A career screen as the game ships it, on a fresh store.
struct CareerScreen {
  EngineHarness h{{}, true};

  // An empty name makes the engine without a scene, leaving time to write prefs. With start false
  // the scene is loaded but no frame runs, so a test can still change its components first.
  explicit CareerScreen(const std::string& scene, bool start = true) {
    if (!scene.empty()) Load(scene, start);
  }
  // A failed load ends only this method, and the test that called it carries on.
  void Load(const std::string& scene, bool start = true) {
    ASSERT_TRUE(h.engine->LoadFirstScene(scene)) << scene;
    if (start) h.Frames(2);
  }
  // A missing path fails the test and gives null; Shown and Click check for that before using the
  // object.
  gl::GameObject* At(const std::string& path) const {
    gl::GameObject* o = h.engine->FindPath(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  // Reads the object's own flag and not its parents', so something inside a hidden panel can still
  // count as shown.
  bool Shown(const std::string& path) const { return At(path) && At(path)->activeSelf(); }
  void Click(const std::string& path) {
    auto* b = At(path) ? At(path)->GetComponent<gl::Button>() : nullptr;
    ASSERT_TRUE(b && b->Press()) << "could not press " << path;
  }
  std::string ActiveScene() const { return h.engine->activeScene().name; }
  // Gathers one text field from every captured event of a kind, in the order they happened.
  std::vector<std::string> Events(const std::string& ev, const std::string& field) const {
    std::vector<std::string> v;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == ev) v.push_back(e[field].get<std::string>());
    return v;
  }
  // Each comparison adds 0 or 1. The request field is looked up only for ad events, as && stops at
  // the first false.
  int Interstitials() const {
    int n = 0;
    for (auto& e : gl::Transcript::Captured())
      n += e["ev"] == "ad" && e["request"] == "interstitial";
    return n;
  }
  template <class T>
  T* Get() const {
    T* c = h.engine->FindObjectOfType<T>(true);
    EXPECT_TRUE(c);
    return c;
  }
};

// The grid's buttons by their marker children: 1 the lock, 2 the open strip, 0 of 1 the "next" tag.
struct GridView {
  // Refers to a component of the loaded scene, so a new view is made after each Load.
  const LevelManager& lm;
  // Counts from 0, while the scene's names count from 1: Level4 is button 3.
  gl::Button& button(int i) const { return *lm.mode1LevelButtons[i]; }
  bool usable(int i) const { return button(i).interactable; }
  gl::GameObject* child(int i, int c) const {
    return button(i).transform().GetChild(c)->gameObject();
  }
  bool lock(int i) const { return child(i, 1)->activeSelf(); }
  bool open(int i) const { return child(i, 2)->activeSelf(); }
  // The tag sits inside the lock marker. Its own flag can be on while the lock is hidden, and then
  // the player does not see it.
  bool next(int i) const {
    return child(i, 1)->transform().GetChild(0)->gameObject()->activeSelf();
  }
};

TEST(LevelSelectionScreen, FreshStoreOpensOnlyTheFirstLevelAndPointsAtTheSecond) {
  CareerScreen s("LevelSelection");
  auto* lm = s.Get<LevelManager>();
  ASSERT_EQ(int(lm->mode1LevelButtons.size()), content::LevelCount());
  EXPECT_TRUE(lm->Locked);
  EXPECT_EQ(lm->PlayableLevels, content::LevelCount());
  GridView g{*lm};
  EXPECT_TRUE(g.usable(0));
  EXPECT_FALSE(g.lock(0));
  EXPECT_TRUE(g.open(0));
  EXPECT_TRUE(g.next(1));
  for (int i = 1; i < content::LevelCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(g.usable(i));
    EXPECT_TRUE(g.lock(i));
    EXPECT_FALSE(g.open(i));
    EXPECT_EQ(g.next(i), i == 1);
  }
  // A press on a locked level does nothing.
  EXPECT_FALSE(g.button(5).Press());
  // The default of 1 stands for a store without progress, so this also holds if the key was never
  // written.
  EXPECT_EQ(gl::Prefs::GetInt("Level", 1), 1);
  // The next tag says the locked level opens next, by an icon and a word, on a dark face rather
  // than a button's bright one, and leaves the level's number in view. Every marker is drawn:
  // the lock and open markers carry icons of their own.
  gl::GameObject* tag = g.child(1, 1)->transform().GetChild(0)->gameObject();
  // The lines below use both children without a check, so the test must stop here if either is
  // missing.
  ASSERT_TRUE(tag->transform().Find("Label") && tag->transform().Find("Icon"));
  EXPECT_EQ(tag->transform().Find("Label")->gameObject()->GetComponent<gl::Text>()->text(), "NEXT");
  for (gl::GameObject* marker :
       {tag->transform().Find("Icon")->gameObject(),
        g.child(1, 1)->transform().Find("Icon")->gameObject(), g.child(0, 2)})
    EXPECT_FALSE(marker->GetComponent<gl::Image>()->icon.empty()) << marker->path();
  const gl::Color face = tag->GetComponent<gl::Image>()->color;
  // The weights follow how bright the eye finds red, green and blue, and add up to 1. A grey of
  // 0.1 in all three gives 0.1 and passes; white gives 1 and fails.
  EXPECT_LT(0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b, 0.2f);
  gl::UiSystem ui;
  // Works out the rectangles for a 1280 by 720 screen, so positions can be compared without
  // drawing a frame.
  ui.Layout(*s.h.engine, {1280, 720});
  const auto* number = ui.NodeOf(g.child(1, 0));
  const auto* over = ui.NodeOf(tag);
  ASSERT_TRUE(number && over);
  // The number has to begin where the tag ends or further along y, with half a unit allowed for
  // rounding: a tag ending at 100 lets the number begin at 99.5.
  EXPECT_GE(number->rect.min.y + 0.5f, over->rect.max.y) << "the tag covers the number";
}

// However far progress goes, a grid opens no more than PlayableLevels.
TEST(LevelSelectionScreen, ProgressOpensUpToThePlayableLimit) {
  // Not started yet, so the progress, the button list and the limit set below are in place before
  // LevelManager first runs.
  CareerScreen s("LevelSelection", false);
  gl::Prefs::SetInt("Level", 9);
  auto* lm = s.Get<LevelManager>();
  lm->mode1LevelButtons.resize(10);
  lm->PlayableLevels = 5;
  s.h.Frames(2);
  GridView g{*lm};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Progress of 9 would open buttons 0 to 8, but the limit of 5 stops at button 4.
    EXPECT_EQ(g.usable(i), i < 5);
    EXPECT_EQ(g.lock(i), i >= 5);
    EXPECT_EQ(g.open(i), i < 5);
    // Levels already opened keep their tag switched on inside the hidden lock, so tags 1 to 5 are
    // on and only the one on button 5, still locked, can be seen.
    EXPECT_EQ(g.next(i), i >= 1 && i <= 5);
  }
}

TEST(LevelSelectionScreen, UnlockAllAtStartAndWhileOpen) {
  {
    // The block ends this screen before the next is made, so the second half begins on a store
    // where nothing is unlocked.
    CareerScreen s("", false);
    gl::Prefs::SetInt("unlockLevels", 1);
    s.Load("LevelSelection");
    GridView g{*s.Get<LevelManager>()};
    EXPECT_FALSE(s.Get<LevelManager>()->Locked);
    for (int i = 0; i < content::LevelCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(g.usable(i));
      EXPECT_FALSE(g.lock(i));
      EXPECT_TRUE(g.open(i));
      EXPECT_EQ(g.next(i), i >= 1);
    }
  }
  // Bought while the grid is open: every level is usable at once, the open strips wait for the
  // next visit, and the next visit opens everything.
  CareerScreen s("LevelSelection");
  s.Click("Canvas/Content/UnlockAll");
  GridView g{*s.Get<LevelManager>()};
  for (int i = 0; i < content::LevelCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(g.usable(i));
    EXPECT_FALSE(g.lock(i));
    // Only the first level was open when the grid started, so it alone has the strip until the
    // screen is loaded again.
    EXPECT_EQ(g.open(i), i == 0);
  }
  // This is the key the first half set by hand, and it is enough by itself to open every level at
  // the next start.
  EXPECT_EQ(gl::Prefs::GetInt("unlockLevels"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("UnlockAllpenal"), 1);
  s.Load("LevelSelection");
  GridView again{*s.Get<LevelManager>()};
  for (int i = 0; i < content::LevelCount(); ++i)
    EXPECT_TRUE(again.usable(i) && again.open(i)) << i;
}

TEST(LevelSelectionScreen, UnlockedOpensOneButtonAndIgnoresOnesItDoesNotHave) {
  CareerScreen s("LevelSelection");
  auto* lm = s.Get<LevelManager>();
  GridView g{*lm};
  const int last = content::LevelCount() - 1;
  lm->unlocked(last);
  EXPECT_TRUE(g.usable(last));
  EXPECT_FALSE(g.lock(last));
  EXPECT_TRUE(g.open(last));
  // The default of -1 tells a missing key from a stored 0, which would be the first level.
  EXPECT_EQ(gl::Prefs::GetInt("unlockedlevel", -1), last);
  lm->unlocked(last + 1);
  lm->unlocked(-1);
  // One past the end and one before the start are both ignored, so the stored index is still the
  // last valid one.
  EXPECT_EQ(gl::Prefs::GetInt("unlockedlevel", -1), last);
  // Unlocking the last level opens that button alone, not the ones before it.
  EXPECT_FALSE(g.usable(last - 1));
}

TEST(LevelSelectionScreen, BonusAddsCoinsNotCurrency) {
  CareerScreen s("", false);
  gl::Prefs::SetInt("Currency", 2000);
  s.Load("LevelSelection");
  auto* label = s.At("Canvas/Content/Coins")->GetComponent<gl::Text>();
  // With 2000 stored as Currency and no Coins, a label of 0 shows that it reads Coins.
  EXPECT_EQ(label->text(), "0");
  s.Click("Canvas/Content/Bonus");
  s.Click("Canvas/Content/Bonus");
  EXPECT_EQ(gl::Prefs::GetInt("Coins"), 600);
  EXPECT_EQ(label->text(), "600");
  EXPECT_EQ(gl::Prefs::GetInt("Currency"), 2000);
}

TEST(LevelSelectionScreen, ChoosingALevelRecordsItReportsItAndLoadsGamePlay) {
  CareerScreen s("", false);
  // Progress of 4 opens buttons 0 to 3, so Level4 is the last one that can be pressed.
  gl::Prefs::SetInt("Level", 4);
  s.Load("LevelSelection");
  s.Click("Canvas/Content/Grid/Level4");
  EXPECT_EQ(save_data::instance().CurrentLevel, 3);
  EXPECT_TRUE(s.Shown("Canvas/Loading"));
  EXPECT_EQ(s.At("Canvas")->GetComponent<gl::Canvas>()->renderMode,
            gl::Canvas::RenderMode::ScreenSpaceOverlay);
  auto* lm = s.Get<LevelManager>();
  // No frame has run since the click, so the load is checked through its operation and not through
  // the active scene.
  ASSERT_TRUE(lm->operation);
  EXPECT_EQ(lm->operation->sceneName, "GamePlay");
  std::vector<std::string> sent = s.Events("analytics", "name");
  // Looked for anywhere in the list, so other reports may come before or after it. The number in
  // it is the index from 0, as in CurrentLevel.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Grivato_Level_seletion_No_3"), sent.end());
}

TEST(LevelSelectionScreen, BackGoesToTheChallengesAndTellsTheGarage) {
  CareerScreen s("LevelSelection");
  s.Click("Canvas/Content/Back");
  s.h.Frames(3);
  EXPECT_EQ(s.ActiveScene(), "challengeModeSelection");
  EXPECT_EQ(gl::Prefs::GetInt("levelback"), 1);
}

TEST(ModeSelectionScreen, ModeClicksHighlightStoreAndReport) {
  CareerScreen s("ModeSelection");
  EXPECT_EQ(gl::Prefs::GetInt("Mode"), 0);
  s.Click("Canvas/Content/Snow");
  s.Click("Canvas/Content/Dirt");
  EXPECT_TRUE(s.Shown("Canvas/Content/Dirt/Frame"));
  EXPECT_FALSE(s.Shown("Canvas/Content/Snow/Frame"));
  // Snow stores 1, so reading 0 here shows that the later Dirt click wrote its own value.
  EXPECT_EQ(gl::Prefs::GetInt("Mode"), 0);
  // A choice without a highlight still stores and reports.
  s.Get<ModeSelection>()->ModeClick(2);
  EXPECT_EQ(gl::Prefs::GetInt("Mode"), 2);
  EXPECT_FALSE(s.Shown("Canvas/Content/Dirt/Frame"));
  std::vector<std::string> sent = s.Events("analytics", "name");
  // The whole list is compared, so order and repeats count. Choice 2 is reported under the same
  // name as Snow.
  EXPECT_EQ(sent,
            (std::vector<std::string>{"Grivato_Snow_Mode_Selected", "Grivato_Dirt_Mode_Selected",
                                      "Grivato_Snow_Mode_Selected"}));
}

TEST(ModeSelectionScreen, ChallengeClicksOnlyHighlight) {
  CareerScreen s("", false);
  // Starts from a value other than the default 0, so a challenge click that wrote the mode or
  // cleared it would show.
  gl::Prefs::SetInt("Mode", 1);
  s.Load("challengeModeSelection");
  s.Click("Canvas/Content/LEGEND");
  s.Click("Canvas/Content/PRO");
  EXPECT_TRUE(s.Shown("Canvas/Content/PRO/Frame"));
  EXPECT_FALSE(s.Shown("Canvas/Content/LEGEND/Frame"));
  EXPECT_EQ(gl::Prefs::GetInt("Mode"), 1);
  EXPECT_TRUE(s.Events("analytics", "name").empty());
}

// Next on the terrain screen asks for an interstitial only when the remote switch is on, shows
// the overlay and moves to the challenges.
TEST(ModeSelectionScreen, NextShowsTheGatedInterstitialAndLoadsTheChallenges) {
  for (bool remoteOn : {false, true}) {
    SCOPED_TRACE(remoteOn);
    CareerScreen s("", false);
    if (remoteOn) {
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the fetch below reads it.
      std::ofstream(s.h.dataDir + "/remote_config.json") << R"({"grivato_int_ad_mode": true})";
      gl::RemoteConfig::FetchAndActivate();
      s.h.Frames(2);
    }
    s.Load("ModeSelection");
    s.Click("Canvas/Content/Next");
    EXPECT_TRUE(s.Shown("Canvas/Loading"));
    s.h.Frames(3);
    // The scene brought the advertising facade, which takes the request once its settings
    // are in.
    EXPECT_EQ(s.Interstitials() > 0, remoteOn);
    EXPECT_EQ(s.ActiveScene(), "challengeModeSelection");
  }
}

TEST(ModeSelectionScreen, BackMoves) {
  CareerScreen s("challengeModeSelection");
  s.Click("Canvas/Content/Back");
  s.h.Frames(3);
  EXPECT_EQ(s.ActiveScene(), "ModeSelection");
  // The garage overlay's bar takes the player on once it is full.
  s.Click("Canvas/Content/Back");
  EXPECT_TRUE(s.Shown("Canvas/LoadingRightSide"));
  // After 30 frames the bar is still filling and the scene has not changed; 60 more are enough for
  // it to fill and the garage to load.
  s.h.Frames(30);
  EXPECT_EQ(s.ActiveScene(), "ModeSelection");
  s.h.Frames(60);
  EXPECT_EQ(s.ActiveScene(), "MainMenu");
}

TEST(CareerGarage, PurchasesNeedTheWholePrice) {
  struct Case {
    const char* buy;
    int coins;
    bool bought;
    const char* owned;
    const char* done;
    const char* car;
  };
  // Each car is tried one coin short of its price and at exactly its price: 2499 and 2500, then
  // 9999 and 10000.
  const Case cases[] = {
      {"Car1/Buy", 2499, false, "dog1", "Dog1Buybtn", "Car1"},
      {"Car1/Buy", 2500, true, "dog1", "Dog1Buybtn", "Car1"},
      {"Car3/Buy", 9999, false, "dog3", "UnlockDog3Buybtn", "Car3"},
      {"Car3/Buy", 10000, true, "dog3", "UnlockDog3Buybtn", "Car3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buy) + " with " + std::to_string(c.coins));
    CareerScreen s("", false);
    gl::Prefs::SetInt("Coins", c.coins);
    s.Load("challengeModeSelection");
    s.Get<gl::ScreenStates>()->Apply("Cars");
    auto* cs = s.Get<CarSelection>();
    // One step left from the first car wraps round to the third, so its card is the one showing
    // when Buy is pressed.
    if (std::string(c.car) == "Car3") cs->OnLeftClick();
    s.h.Frames(1);
    const std::string car = std::string("Canvas/CarPanel/") + c.car;
    s.Click("Canvas/CarPanel/" + std::string(c.buy));
    // Paying exactly the price leaves nothing, and a refused purchase must leave every coin.
    EXPECT_EQ(gl::Prefs::GetInt("Coins"), c.bought ? 0 : c.coins);
    EXPECT_EQ(gl::Prefs::GetInt(c.owned), c.bought);
    EXPECT_EQ(gl::Prefs::GetInt(c.done), c.bought);
    EXPECT_EQ(s.Shown(car + "/Buy"), !c.bought);
    EXPECT_EQ(s.Shown(car + "/WatchVideo"), !c.bought);
    // The next visit rebuilds the buttons from what is owned.
    s.Load("challengeModeSelection");
    // Shown looks at the button's own flag, so the cars need not be opened again for this.
    EXPECT_EQ(s.Shown(car + "/Buy"), !c.bought);
    EXPECT_TRUE(s.Shown("Canvas/CarPanel/Play")) << "play is there even with nothing owned";
  }
}

// The career's cars are its own, owned and priced apart from the garage's: none is called by a
// garage car's name (an owner of the garage's car would be asked to buy it again), and each card
// shows its car, a model in the career's livery rather than a garage car's paint or a swatch.
TEST(CareerGarage, TheCarsAreShownAndNamedAsTheCareersOwn) {
  std::vector<std::string> garage;
  for (const gl::Json& car : content::Records("cars")) {
    std::string n = car["name"].get<std::string>();
    // Put in capitals to compare with the names on the cards; otherwise a shared name in another
    // case would slip through.
    std::transform(n.begin(), n.end(), n.begin(), ::toupper);
    garage.push_back(n);
  }
  CareerScreen s("challengeModeSelection");
  s.Click("Canvas/Content/Next");
  s.h.Frames(1);
  std::vector<std::string> names;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    std::string name = s.At("Canvas/CarPanel/Spec" + n + "/Name")->GetComponent<gl::Text>()->text();
    EXPECT_EQ(std::count(garage.begin(), garage.end(), name), 0) << name;
    names.push_back(name);
    auto renderers =
        s.At("Canvas/CarPanel/Car" + n)->GetComponentsInChildren<gl::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty()) << "no car on the card";
    int livery = 0;
    for (gl::MeshRenderer* r : renderers)
      for (const auto& m : r->sharedMaterials()) {
        ASSERT_TRUE(m);
        // rfind from position 0 gives 0 only when the name begins with "Paint", so the word
        // further along in a name is allowed.
        EXPECT_NE(m->name.rfind("Paint", 0), 0u) << m->name;
        // Counts the materials carrying this car's own livery, such as CareerLivery2 for the
        // second. One is enough, as other parts may use other materials.
        livery += m->name == "CareerLivery" + n;
      }
    EXPECT_GT(livery, 0);
    // Moves on to the next card for the following pass; the third press wraps round to the first.
    s.Click("Canvas/CarPanel/Right");
    s.h.Frames(1);
  }
  std::sort(names.begin(), names.end());
  // unique only finds equal neighbours, which is why the names are sorted first. It returns the
  // end only when no two are the same.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(CareerGarage, ArrowsStepThroughTheCars) {
  CareerScreen s("challengeModeSelection");
  s.Click("Canvas/Content/Next");
  auto* cs = s.Get<CarSelection>();
  // Finds the one card on show and checks that its spec, the component and the saved choice all
  // agree on it, then returns its index from 0.
  auto showing = [&] {
    int n = 0, at = -1;
    for (int i = 0; i < 3; ++i)
      if (s.Shown("Canvas/CarPanel/Car" + std::to_string(i + 1))) {
        ++n;
        at = i;
        EXPECT_TRUE(s.Shown("Canvas/CarPanel/Spec" + std::to_string(i + 1)));
      }
    EXPECT_EQ(n, 1);
    EXPECT_EQ(at, cs->shownCar());
    EXPECT_EQ(save_data::instance().CurrentPlayer, at);
    return at;
  };
  EXPECT_EQ(showing(), 0);
  EXPECT_FALSE(s.Shown("Canvas/CarPanel/Left"));
  EXPECT_TRUE(s.Shown("Canvas/CarPanel/Right"));
  const int rightSteps[] = {1, 2, 0};
  for (int want : rightSteps) {
    s.Click("Canvas/CarPanel/Right");
    s.h.Frames(1);
    EXPECT_EQ(showing(), want);
    EXPECT_TRUE(s.Shown("Canvas/CarPanel/Right")) << "it wraps round from the last car";
    EXPECT_EQ(s.Shown("Canvas/CarPanel/Left"), want != 0);
  }
  // Called directly because the Left button is hidden on the first car. This way of stepping wraps
  // round to the last car.
  cs->OnLeftClick();
  EXPECT_EQ(showing(), 2);
  EXPECT_TRUE(s.Shown("Canvas/CarPanel/VideoHint"));
  cs->OnLeftClick();
  EXPECT_EQ(showing(), 1);
  EXPECT_FALSE(s.Shown("Canvas/CarPanel/VideoHint"));
  s.h.Frames(1);
  s.Click("Canvas/CarPanel/Left");
  EXPECT_EQ(showing(), 0);
  // A step left from the first car stays on it.
  cs->Lefti();
  // Unlike OnLeftClick, which wrapped from here to the third car, Lefti stops at the first.
  EXPECT_EQ(showing(), 0);
}

// From the terrain screen to the level scene: snow, a challenge, the second car, the first level.
TEST(CareerRoad, SnowAChallengeACarAndALevel) {
  CareerScreen s("ModeSelection");
  s.Click("Canvas/Content/Snow");
  s.Click("Canvas/Content/Next");
  s.h.Frames(3);
  // The paths below belong to this scene, so there is no point in going on from another one.
  ASSERT_EQ(s.ActiveScene(), "challengeModeSelection");
  s.Click("Canvas/Content/PRO");
  s.Click("Canvas/Content/Next");
  EXPECT_TRUE(s.Shown("Canvas/CarPanel"));
  s.h.Frames(1);
  s.Click("Canvas/CarPanel/Right");
  s.Click("Canvas/CarPanel/Play");
  EXPECT_TRUE(s.Shown("Canvas/Loading"));
  s.h.Frames(3);
  ASSERT_EQ(s.ActiveScene(), "LevelSelection");
  // Play was pressed without buying anything, and the second car, index 1, is still carried to the
  // level grid, where its picture is the one shown.
  EXPECT_EQ(save_data::instance().CurrentPlayer, 1);
  EXPECT_TRUE(s.Shown("Canvas/Content/CarRaider"));
  EXPECT_FALSE(s.Shown("Canvas/Content/CarScrapper"));
  s.Click("Canvas/Content/Grid/Level1");
  EXPECT_EQ(save_data::instance().CurrentLevel, 0);
  EXPECT_EQ(s.Get<LevelManager>()->operation->sceneName, "GamePlay");
  // The snow choice from the first screen is still stored after the challenge, car and level
  // choices.
  EXPECT_EQ(gl::Prefs::GetInt("Mode"), 1);
}

}  // namespace
