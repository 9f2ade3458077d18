#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

namespace gl {
namespace {

// A hidden panel that eases in over 0.2 s, with a button in its middle.
const char* kScene = R"({"name": "Test", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "PanelTransition", "duration": 0.2, "rise": 24}],
     "children": [
       {"name": "Go", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
          {"type": "Button"}]}]}]}]})";

// The panel eases in over its duration of real time, fast at first, from nothing each time it is
// shown, and goes on easing while the game stands still (a pause panel at time scale 0).
TEST(PanelTransition, EasesInOverRealTimeEachTimeItShows) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(2);
  GameObject* panel = h.engine->FindPath("Canvas/Panel");
  auto* pt = panel->GetComponent<PanelTransition>();
  ASSERT_TRUE(pt);
  for (float scale : {1.f, 0.f}) {
    SCOPED_TRACE(scale);
    Time::setTimeScale(scale);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(pt->Progress(), 0.f);
    h.Frames(3);  // 0.05 s, a quarter of the way in time
    EXPECT_GT(pt->Progress(), 0.4f) << "eased out: most of the way early";
    EXPECT_LT(pt->Progress(), 1.f);
    h.Frames(9);  // 0.2 s
    EXPECT_FLOAT_EQ(pt->Progress(), 1.f);
    panel->SetActive(false);
    h.Frames(1);
  }
  Time::setTimeScale(1);
  pt->duration = 0;
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(pt->Progress(), 1.f) << "no duration: in place at once";
}

// Only the drawing eases: a press on the frame the panel shows reaches its button where the
// button ends up.
TEST(PanelTransition, ControlsTakeInputFromTheFirstFrame) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(1);
  GameObject* panel = h.engine->FindPath("Canvas/Panel");
  int clicks = 0;
  h.engine->FindPath("Canvas/Panel/Go")->GetComponent<Button>()->onClick.AddListener([&] {
    ++clicks;
  });
  panel->SetActive(true);
  ASSERT_LT(panel->GetComponent<PanelTransition>()->Progress(), 1.f);
  UiSystem ui;
  ui.Layout(*h.engine, {1280, 720});
  ui.Pointer(0, {640, 360}, PointerPhase::Began);
  ui.Pointer(0, {640, 360}, PointerPhase::Ended);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace gl
