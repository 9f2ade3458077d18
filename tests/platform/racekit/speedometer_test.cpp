#include "platform/racekit/Speedometer.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/SpeedUnit.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

namespace gl {
namespace {

TEST(Speedometer, SpeedInEachUnitIsAWholeNumber) {
  struct Case {
    float metresPerSecond;
    Speedometer::Unit unit;
    int shown;
  };
  for (Case c : {Case{0, Speedometer::Unit::Kmh, 0}, Case{10, Speedometer::Unit::Kmh, 36},
                 Case{27.78f, Speedometer::Unit::Kmh, 100}, Case{10, Speedometer::Unit::Mph, 22},
                 Case{44.704f, Speedometer::Unit::Mph, 100},
                 // Reversing reads as a speed, not a negative number.
                 Case{-5, Speedometer::Unit::Kmh, 18}, Case{0.13f, Speedometer::Unit::Kmh, 0}})
    EXPECT_EQ(Speedometer::InUnit(c.metresPerSecond, c.unit), c.shown)
        << c.metresPerSecond << " m/s in " << int(c.unit);
}

// A player's body gliding at 25 m/s (no gravity, nothing in the way) and the read-out.
const char* kScene = R"({"name": "Test", "objects": [
  {"name": "Car", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [2, 1, 4]},
     {"type": "Rigidbody", "useGravity": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Speedo", "components": [
       {"type": "RectTransform", "sizeDelta": [230, 86]},
       {"type": "Speedometer", "speedText": {"ref": "Canvas/Speedo/Speed", "component": "Text"},
        "unitText": {"ref": "Canvas/Speedo/Unit", "component": "Text"},
        "kmhText": "km/h", "mphText": "mph", "fullScaleKmh": 180, "barInset": 0.1,
        "barHeight": 0.2, "barColor": "#808080", "fillColor": "#ffd24a"}],
     "children": [{"name": "Speed", "components": [{"type": "Text"}]},
                  {"name": "Unit", "components": [{"type": "Text"}]}]}]}]})";

// The read-out follows the player's body: the number and unit, a bar lit to the share of full
// scale, the unit switched by its one field, and a text event only when the number changes.
TEST(Speedometer, ReadsThePlayersBody) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(1);
  auto* speedo = h.engine->FindPath("Canvas/Speedo")->GetComponent<Speedometer>();
  auto text = [&](const char* name) {
    return h.engine->FindPath(std::string("Canvas/Speedo/") + name)->GetComponent<Text>()->text();
  };
  EXPECT_EQ(text("Speed"), "0");
  h.engine->FindPath("Car")->GetComponent<Rigidbody>()->setVelocity({0, 0, 25});
  h.Frames(2);
  EXPECT_EQ(text("Speed"), "90");
  EXPECT_EQ(text("Unit"), "km/h");
  auto* drawing = speedo->gameObject()->GetComponent<LineDrawing>();
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->strokes.size(), 2u);  // the bar, then its lit part
  EXPECT_EQ(drawing->strokes[0].points.front(), glm::vec2(0.1f, 0.2f));
  EXPECT_EQ(drawing->strokes[0].points.back(), glm::vec2(0.9f, 0.2f));
  EXPECT_NEAR(drawing->strokes[1].points.back().x, 0.1f + 0.8f * 0.5f, 1e-4);  // 90 of 180
  EXPECT_EQ(drawing->strokes[1].color, speedo->fillColor);

  auto speedEvents = [&] {
    int n = 0;
    for (auto& e : Transcript::Captured())
      n += e["ev"] == "text" && e["path"] == "Canvas/Speedo/Speed";
    return n;
  };
  int before = speedEvents();
  h.Frames(30);
  EXPECT_EQ(speedEvents(), before) << "a steady speed writes no new text";

  // The player's choice in the settings switches it.
  SetSpeedUnit(SpeedUnit::Mph);
  h.Frames(1);
  EXPECT_EQ(text("Speed"), "56");
  EXPECT_EQ(text("Unit"), "mph");
}

// With no player (before the grid spawns it, say) the read-out stands at 0 on an unlit bar.
TEST(Speedometer, NoPlayerReadsZero) {
  EngineHarness h;
  std::string scene = kScene;
  scene.replace(scene.find("\"Player\""), 8, "\"Untagged\"");
  ASSERT_TRUE(h.LoadSceneText(scene));
  h.engine->FindPath("Car")->GetComponent<Rigidbody>()->setVelocity({0, 0, 25});
  h.Frames(3);
  EXPECT_EQ(h.engine->FindPath("Canvas/Speedo/Speed")->GetComponent<Text>()->text(), "0");
  auto* drawing = h.engine->FindPath("Canvas/Speedo")->GetComponent<LineDrawing>();
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->strokes.size(), 1u);
}

}  // namespace
}  // namespace gl
