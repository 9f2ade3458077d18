#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/ScreenStates.h"
#include "support/EngineHarness.h"
#include "support/ScreenLayoutCheck.h"

namespace {

std::string FontNote(const TextMeter& m) {
  return m.realFont() ? "text measured with " + m.fontFile()
                      : "no font found: text widths are estimated";
}

// Shows the advertising banner at the top and nothing else of the house ads, as the garage leaves
// it for the screens after it; a scene started on its own gets the facade the garage brings.
void ShowTopBannerAlone(gl::Engine& engine) {
  if (engine.FindObjectsOfType<gl::AdService>(true).empty())
    engine.CreateGameObject("Ads")->AddComponent<gl::AdService>();
  gl::AdService* ads = engine.FindObjectsOfType<gl::AdService>(true).front();
  gl::GameObject* canvas = engine.FindPath(ads->gameObject()->path() + "/AdCanvas");
  ASSERT_TRUE(canvas);
  for (auto& panel : canvas->children()) panel->SetActive(panel->name == "TopBanner");
  ASSERT_TRUE(canvas->transform().Find("TopBanner"));
}

bool HoldsInset(gl::ScreenStates* s) {
  return !s->gameObject()->GetComponentsInChildren<gl::ScreenInset>(true).empty();
}

// Every screen the game ships fits every phone and desktop shape in each of its states: controls
// stay on screen, apart and big enough for a finger, labels fit their boxes, and nothing lies
// under the top banner, which the garage leaves up over every screen after it. A scene without
// ScreenStates has nothing to check; the log says which scenes had states.
TEST(ScreenLayout, EveryStateOfEveryScreenFitsEveryShape) {
  std::vector<std::string> scenes;
  {
    EngineHarness list({}, true);
    for (const auto& b : list.engine->buildList()) scenes.push_back(b.name);
  }
  ASSERT_FALSE(scenes.empty());
  TextMeter meter;
  std::cout << "[screen layout] " << FontNote(meter) << std::endl;
  for (const std::string& scene : scenes) {
    EngineHarness h({}, true);
    ASSERT_TRUE(h.engine->LoadFirstScene(scene)) << scene;
    h.Frames(5);
    std::vector<gl::ScreenStates*> screens = h.engine->FindObjectsOfType<gl::ScreenStates>(true);
    std::cout << "[screen layout] " << scene << ":";
    if (screens.empty()) std::cout << " no ScreenStates";
    for (gl::ScreenStates* s : screens) {
      std::cout << " " << s->gameObject()->path() << " (";
      for (size_t i = 0; i < s->states.size(); ++i)
        std::cout << (i ? ", " : "") << s->states[i].name;
      std::cout << ")";
    }
    std::cout << std::endl;
    // The house ads' own states first (the banner among them), then every other screen with the
    // banner up.
    std::stable_partition(screens.begin(), screens.end(), HoldsInset);
    bool bannerUp = false;
    for (gl::ScreenStates* s : screens) {
      if (!bannerUp && !HoldsInset(s)) {
        ShowTopBannerAlone(*h.engine);
        bannerUp = true;
      }
      for (const std::string& p : CheckScreenStates(*h.engine, *s, meter))
        ADD_FAILURE() << scene << ", " << p;
    }
  }
}

// The checks find each kind of fault they exist for, at every shape, and nothing on a sound
// screen (a row of buttons, a greyed-out small button, a paragraph that wraps inside its box, a
// scroll list whose rows lie beyond it, a shade that closes its panel).
TEST(ScreenLayout, ChecksCatchEachFault) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene(std::string(GRITLINE_TEST_FIXTURES) +
                                       "/screen_layout_faults.scene.json"));
  h.Frames(1);
  auto* states = h.engine->FindObjectOfType<gl::ScreenStates>();
  ASSERT_TRUE(states);
  TextMeter meter;
  std::vector<std::string> problems = CheckScreenStates(*h.engine, *states, meter);
  struct Want {
    const char* state;
    const char* finds;
  };
  const Want wants[] = {
      {"Fine", nullptr},
      {"Overlap", "Canvas/Overlap/Shop: overlaps Canvas/Overlap/Play"},
      {"OffScreen", "Canvas/OffScreen/Next: reaches off the screen"},
      {"TooSmall", "Canvas/TooSmall/Volume: a touch target"},
      {"TextTooWide", "Canvas/TextTooWide/Title: text \"CHAMPIONSHIP\" has a word"},
      {"TextSpills", "Canvas/TextSpills/Tip: text \"Hold the handbrake"},
      // A readout's figure fits its box only flush to the edge of its own face.
      {"TextOnFace", "Canvas/TextOnFace/Balance: text \"0\" has a word"},
      // Rows of a list run past the screen's bottom and over a button, but only inside the list
      // are they seen; a button over the rows in view still overlaps them.
      {"Scrolled", nullptr},
      {"ScrolledOverlap",
       "Canvas/ScrolledOverlap/Close: overlaps Canvas/ScrolledOverlap/List/Content/Row0"}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.state);
    std::vector<std::string> mine;
    for (const std::string& p : problems)
      if (p.rfind(std::string(w.state) + " at ", 0) == 0) mine.push_back(p);
    if (!w.finds) {
      for (const std::string& p : mine) ADD_FAILURE() << "a sound screen is faulted: " << p;
      continue;
    }
    ASSERT_EQ(mine.size(), PlayerScreenShapes().size())
        << FontNote(meter) << "; first: " << (mine.empty() ? "" : mine[0]);
    for (const std::string& p : mine) EXPECT_NE(p.find(w.finds), std::string::npos) << p;
  }
}

// A control or label under another canvas's banner band is a fault at every shape; one below the
// band, and one on a canvas that keeps clear of the band, are not; the banner's own canvas is not
// checked against itself.
TEST(ScreenLayout, ChecksFindWhatLiesUnderTheTopBanner) {
  EngineHarness h({}, true);
  const std::string top = R"("anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1])";
  auto button = [&](const char* name, int y) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform", )" +
           top + R"(, "anchoredPosition": [0, )" + std::to_string(-y) +
           R"(], "sizeDelta": [240, 100]}, {"type": "Image"}, {"type": "Button"},
           {"type": "Text", "text": "BACK", "fontSize": 30}]})";
  };
  auto screen = [&](const char* name, bool clear, const std::string& children) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "Canvas", "clearOfTopInset": )" +
           (clear ? "true" : "false") +
           R"(}, {"type": "ScreenStates", "states": [{"name": "Shown", "show": []}]}],
           "children": [)" +
           children + "]}";
  };
  ASSERT_TRUE(h.LoadSceneText(
      R"({"name": "BannerFaults", "objects": [)" + screen("Covered", false, button("Back", 10)) +
      "," + screen("Below", false, button("Back", 110)) + "," +
      screen("Kept", true, button("Back", 0)) + "," +
      R"({"name": "Ads", "components": [{"type": "Canvas", "sortingOrder": 100},
          {"type": "ScreenStates", "states": [{"name": "Banner", "show": []}]}],
          "children": [{"name": "TopBanner", "components": [{"type": "RectTransform",
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 90]},
            {"type": "Image"}, {"type": "ScreenInset"}]}]}]})"));
  h.Frames(1);
  TextMeter meter;
  for (const char* name : {"Covered", "Below", "Kept", "Ads"}) {
    SCOPED_TRACE(name);
    auto* states = h.engine->FindPath(name)->GetComponent<gl::ScreenStates>();
    ASSERT_TRUE(states);
    std::vector<std::string> problems = CheckScreenStates(*h.engine, *states, meter);
    if (std::string(name) != "Covered") {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // The button and its label, at each shape.
    ASSERT_EQ(problems.size(), 2 * PlayerScreenShapes().size()) << problems.front();
    for (const std::string& p : problems)
      EXPECT_NE(p.find("lies under the top banner"), std::string::npos) << p;
  }
}

}  // namespace
