#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/ScreenStates.h"
#include "support/EngineHarness.h"

namespace {

// States read from the file as records with their lists of paths, and putting the screen in a
// state (by the reflected operation, as a button or a script would) hides what the other states
// show and shows its own, the holder itself included when a state names "".
TEST(ScreenStates, ReadFromTheFileAndShowOneStateAtATime) {
  EngineHarness h;
  gl::LogCapture log;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "S", "objects": [{"name": "Canvas",
    "components": [{"type": "ScreenStates", "states": [
      {"name": "Racing", "show": ["Hud", "Hud/Map"]},
      {"name": "Paused", "show": ["Pause", ""]}]}],
    "children": [{"name": "Hud", "active": false, "children": [{"name": "Map", "active": false}]},
                 {"name": "Pause"}]}]})"));
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().msg;
  gl::GameObject* canvas = h.engine->FindPath("Canvas");
  auto* s = canvas->GetComponent<gl::ScreenStates>();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->states.size(), 2u);
  EXPECT_EQ(s->states[0].show, (std::vector<std::string>{"Hud", "Hud/Map"}));

  gl::Json racing = "Racing";
  ASSERT_TRUE(gl::CallMethod(s, "ShowState", &racing));
  EXPECT_TRUE(h.engine->FindPath("Canvas/Hud/Map")->activeSelf());
  EXPECT_FALSE(h.engine->FindPath("Canvas/Pause")->activeSelf());
  // Hiding the holder itself belongs to the other state; it comes back with Paused.
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_TRUE(s->Apply("Paused"));
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_TRUE(h.engine->FindPath("Canvas/Pause")->activeSelf());
  EXPECT_FALSE(h.engine->FindPath("Canvas/Hud")->activeSelf());

  // An unknown state changes nothing and says so.
  EXPECT_FALSE(s->Apply("Garage"));
  EXPECT_TRUE(log.Contains("ScreenStates on \"Canvas\" has no state \"Garage\""));
  EXPECT_TRUE(h.engine->FindPath("Canvas/Pause")->activeSelf());
}

}  // namespace
