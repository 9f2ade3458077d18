#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

namespace {

// The headings a player reads on the garage at 1280x720: the logo, and the screen title unless
// an opaque block drawn after it hides it whole.
std::vector<std::string> ReadableHeadings(gl::Engine& engine) {
  gl::UiSystem ui;
  ui.Layout(engine, {1280, 720});
  std::vector<std::string> seen;
  const auto& nodes = ui.nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const std::string path = nodes[i].object->path();
    if (!nodes[i].object->activeInHierarchy()) continue;
    if (nodes[i].object->name == "Logo") seen.push_back("logo");
    if (path != "Canvas/TopBar/Title") continue;
    auto* text = nodes[i].object->GetComponent<gl::Text>();
    if (!text || text->text().empty()) continue;
    const gl::UiRect& r = nodes[i].rect;
    bool hidden = false;
    for (size_t j = i + 1; j < nodes.size() && !hidden; ++j) {
      auto* img = nodes[j].object->GetComponent<gl::Image>();
      const gl::UiRect& o = nodes[j].rect;
      hidden = img && img->enabled() && nodes[j].object->activeInHierarchy() &&
               img->color.a >= 1.f && o.min.x <= r.min.x && o.min.y <= r.min.y &&
               o.max.x >= r.max.x && o.max.y >= r.max.y;
    }
    if (!hidden) seen.push_back("\"" + text->text() + "\"");
  }
  return seen;
}

// Every road through the garage's screens ends with one heading to read: the logo on the main
// panel (after the showroom's BACK, the back key from the track panel, SELECT), else the title
// of the screen on show.
TEST(MenuTitles, OneHeadingReadsAfterEveryRoad) {
  struct Road {
    const char* name;
    std::vector<const char*> steps;  // buttons to press, or "key:NAME"
    const char* heading;
  };
  const Road roads[] = {
      {"first start", {}, "logo"},
      {"showroom", {"Canvas/MainPanel/Buttons/Garage"}, "\"VEHICLE SELECT\""},
      {"showroom BACK",
       {"Canvas/MainPanel/Buttons/Garage", "Canvas/VehicleSelectPanel/Carspanel/Back"},
       "logo"},
      {"showroom back key", {"Canvas/MainPanel/Buttons/Garage", "key:Escape"}, "logo"},
      {"showroom SELECT",
       {"Canvas/MainPanel/Buttons/Garage", "Canvas/VehicleSelectPanel/Carspanel/Choice/Select"},
       "logo"},
      {"track panel", {"Canvas/MainPanel/Buttons/Race"}, "\"TRACK SELECT\""},
      {"track panel back key", {"Canvas/MainPanel/Buttons/Race", "key:Escape"}, "logo"},
      {"track panel BACK",
       {"Canvas/MainPanel/Buttons/Race", "Canvas/TrackSelectPanel/Actions/Back"},
       "logo"},
      {"settings from the track panel",
       {"Canvas/MainPanel/Buttons/Race", "Canvas/TopBar/Settings"},
       "\"SETTINGS\""},
      {"paint shop",
       {"Canvas/MainPanel/Buttons/Garage", "Canvas/VehicleSelectPanel/Carspanel/Customize"},
       "\"CUSTOMIZE\""},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    EngineHarness h({}, true);
    ASSERT_TRUE(h.engine->LoadFirstScene("MainMenu"));
    h.Frames(2);
    for (const std::string step : road.steps) {
      if (step.rfind("key:", 0) == 0) {
        h.engine->input().SetKey(step.substr(4), true);
        h.Frames(1);
        h.engine->input().SetKey(step.substr(4), false);
      } else {
        gl::GameObject* go = h.engine->FindPath(step);
        ASSERT_TRUE(go && go->GetComponent<gl::Button>()) << step;
        ASSERT_TRUE(go->GetComponent<gl::Button>()->Press()) << step;
      }
      h.Frames(2);
    }
    EXPECT_EQ(ReadableHeadings(*h.engine), std::vector<std::string>{road.heading});
  }
}

}  // namespace
