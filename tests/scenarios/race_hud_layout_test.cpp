#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

// The race HUD's panels fit the screen at the phone and desktop shapes a player may have: every
// button lies wholly on screen and no two buttons of a panel overlap.
TEST(RaceHudLayout, ButtonsStayOnScreenAndApart) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  h.Frames(1);
  const char* panels[] = {"StartingGridPanel", "RacingPanel", "PausedPanel", "KnockedOutPanel", "CompletePanel",
                          "ReplayPanel"};
  const glm::ivec2 screens[] = {{1280, 720}, {800, 600}, {1920, 1080}, {2560, 1080}, {1024, 768}};
  for (const char* name : panels) {
    for (const char* other : panels) h.engine->FindPath(std::string("Canvas/") + other)->SetActive(other == name);
    gl::GameObject* panel = h.engine->FindPath(std::string("Canvas/") + name);
    std::vector<gl::Button*> buttons = panel->GetComponentsInChildren<gl::Button>();
    ASSERT_FALSE(buttons.empty()) << name;
    for (glm::ivec2 s : screens) {
      std::string where = std::string(name) + " at " + std::to_string(s.x) + "x" + std::to_string(s.y);
      std::vector<gl::UiRect> rects;
      for (gl::Button* b : buttons) {
        auto r = gl::ScreenRectOf(b->gameObject(), s);
        ASSERT_TRUE(r) << where;
        EXPECT_TRUE(r->min.x >= 0 && r->min.y >= 0 && r->max.x <= s.x && r->max.y <= s.y)
            << where << ": " << b->gameObject()->path() << " reaches off the screen (" << r->min.x << ","
            << r->min.y << " .. " << r->max.x << "," << r->max.y << ")";
        for (const gl::UiRect& o : rects)
          EXPECT_FALSE(r->min.x < o.max.x && o.min.x < r->max.x && r->min.y < o.max.y && o.min.y < r->max.y)
              << where << ": " << b->gameObject()->path() << " overlaps another button";
        rects.push_back(*r);
      }
    }
  }
}
