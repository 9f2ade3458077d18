#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/ScreenStates.h"
#include "support/EngineHarness.h"
#include "support/ScreenLayoutCheck.h"

namespace {

std::string FontNote(const TextMeter& m) {
  return m.realFont() ? "text measured with " + m.fontFile()
                      : "no DejaVu font: text widths are estimated";
}

// Every screen the game ships fits every phone and desktop shape in each of its states: controls
// stay on screen, apart and big enough for a finger, and labels fit their boxes. A scene without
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
    for (gl::ScreenStates* s : screens)
      for (const std::string& p : CheckScreenStates(*h.engine, *s, meter))
        ADD_FAILURE() << scene << ", " << p;
  }
}

// The checks find each kind of fault they exist for, at every shape, and nothing on a sound
// screen (a row of buttons, a greyed-out small button, a paragraph that wraps inside its box, a
// scroll list whose rows lie beyond it).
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

}  // namespace
