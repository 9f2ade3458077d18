#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"
#include "support/ScreenLayoutCheck.h"

// The race HUD's panels fit the screen at the phone and desktop shapes a player may have: every
// button and backed read-out lies wholly on screen and none overlaps another of its panel (the
// always-shown read-outs and the minimap count with every panel).
TEST(RaceHudLayout, ButtonsStayOnScreenAndApart) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  h.Frames(1);
  const char* panels[] = {"StartingGridPanel", "RacingPanel",   "PausedPanel",
                          "KnockedOutPanel",   "CompletePanel", "ReplayPanel"};
  // The race's clock shows the time left or the next elimination, never both.
  h.engine->FindPath("Canvas/RacePanel/Elimination")->SetActive(false);
  h.engine->FindPath("Canvas/RacePanel/TimeLeft")->SetActive(true);
  // At the finish the finished text and a race message ("New best time!") show together.
  for (glm::ivec2 s : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(2560, 1080)}) {
    h.engine->FindPath("Canvas/RacingPanel")->SetActive(true);
    auto finished = gl::ScreenRectOf(h.engine->FindPath("Canvas/RacingPanel/FinishedText"), s);
    auto message = gl::ScreenRectOf(h.engine->FindPath("Canvas/MessageText"), s);
    ASSERT_TRUE(finished && message);
    EXPECT_LE(finished->max.y, message->min.y) << s.x << "x" << s.y;
  }
  ASSERT_TRUE(h.engine->FindPath("Canvas/RacePanel/Minimap")->GetComponent<gl::Image>());
  // An image drawn on another's face (a button's icon, a pedal's strip) is part of that widget.
  auto onAFace = [](gl::Image* i) {
    gl::Transform* up = i->gameObject()->transform().parent();
    return up && up->gameObject()->GetComponent<gl::Image>();
  };
  std::vector<gl::GameObject*> readouts;
  for (gl::Image* i : h.engine->FindPath("Canvas/RacePanel")->GetComponentsInChildren<gl::Image>())
    if (!onAFace(i)) readouts.push_back(i->gameObject());
  std::vector<glm::ivec2> screens = {{800, 600}, {1920, 1080}, {2560, 1080}, {1024, 768}};
  for (glm::ivec2 s : PlayerScreenShapes()) screens.push_back(s);
  for (const char* name : panels) {
    for (const char* other : panels)
      h.engine->FindPath(std::string("Canvas/") + other)->SetActive(other == name);
    gl::GameObject* panel = h.engine->FindPath(std::string("Canvas/") + name);
    std::vector<gl::Button*> buttons = panel->GetComponentsInChildren<gl::Button>();
    ASSERT_FALSE(buttons.empty()) << name;
    // The results come up once the player's race is over, when the race panel's read-outs have
    // been hidden; they show with every row of a full field and every reward line.
    bool afterTheRace = std::string(name) == "CompletePanel" || std::string(name) == "ReplayPanel";
    if (std::string(name) == "CompletePanel") {
      std::function<void(gl::GameObject*)> showAll = [&](gl::GameObject* go) {
        for (auto& ch : go->children()) {
          ch->SetActive(true);
          showAll(ch.get());
        }
      };
      showAll(panel);
    }
    std::vector<gl::GameObject*> widgets;
    if (!afterTheRace) widgets = readouts;
    for (gl::Button* b : buttons) widgets.push_back(b->gameObject());
    for (gl::Image* i : panel->GetComponentsInChildren<gl::Image>())
      if (!i->gameObject()->GetComponent<gl::Button>() && i->gameObject()->name != "Shade" &&
          !onAFace(i))
        widgets.push_back(i->gameObject());
    for (glm::ivec2 s : screens) {
      std::string where =
          std::string(name) + " at " + std::to_string(s.x) + "x" + std::to_string(s.y);
      std::vector<gl::UiRect> rects;
      std::vector<std::string> names;
      for (gl::GameObject* w : widgets) {
        auto r = gl::ScreenRectOf(w, s);
        if (!r) continue;  // hidden in this race
        EXPECT_TRUE(r->min.x >= 0 && r->min.y >= 0 && r->max.x <= s.x && r->max.y <= s.y)
            << where << ": " << w->path() << " reaches off the screen (" << r->min.x << ","
            << r->min.y << " .. " << r->max.x << "," << r->max.y << ")";
        for (size_t i = 0; i < rects.size(); ++i) {
          const gl::UiRect& o = rects[i];
          // Rows that abut may share a fraction of a pixel.
          const float e = 0.5f;
          EXPECT_FALSE(r->min.x + e < o.max.x && o.min.x + e < r->max.x && r->min.y + e < o.max.y &&
                       o.min.y + e < r->max.y)
              << where << ": " << w->path() << " overlaps " << names[i];
        }
        rects.push_back(*r);
        names.push_back(w->path());
      }
    }
  }
}

// The controls told on the first race's grid sit on screen with the race: clear of the steering
// pads, the pedals and the pause control, the read-outs and the minimap, and the countdown.
TEST(RaceHudLayout, ControlsHintKeepsClearOfTheDrivingControls) {
  EngineHarness h({}, true);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  h.Frames(1);
  h.engine->FindPath("Canvas/RacingPanel")->SetActive(true);
  std::vector<gl::GameObject*> others = {h.engine->FindPath("Canvas/CountdownText")};
  for (const char* group : {"Canvas/RacingPanel", "Canvas/RacePanel"})
    for (gl::Image* i : h.engine->FindPath(group)->GetComponentsInChildren<gl::Image>())
      others.push_back(i->gameObject());
  std::vector<glm::ivec2> screens = {{800, 600}, {1280, 720}, {2560, 1080}, {1024, 768}};
  for (glm::ivec2 s : PlayerScreenShapes()) screens.push_back(s);
  for (const char* hint :
       {"Canvas/ControlsHint/Keys", "Canvas/ControlsHint/Pad", "Canvas/ControlsHint/Touch"}) {
    h.engine->FindPath(hint)->SetActive(true);
    for (glm::ivec2 s : screens) {
      std::string where =
          std::string(hint) + " at " + std::to_string(s.x) + "x" + std::to_string(s.y);
      auto r = gl::ScreenRectOf(h.engine->FindPath(hint), s);
      ASSERT_TRUE(r) << where;
      EXPECT_TRUE(r->min.x >= 0 && r->min.y >= 0 && r->max.x <= s.x && r->max.y <= s.y) << where;
      for (gl::GameObject* o : others) {
        auto other = gl::ScreenRectOf(o, s);
        if (!other) continue;
        EXPECT_FALSE(r->min.x < other->max.x && other->min.x < r->max.x &&
                     r->min.y < other->max.y && other->min.y < r->max.y)
            << where << ": overlaps " << o->path();
      }
    }
  }
}

// The speed read-out sits between the standings and the pedals: a full field's standings, on
// their plate, end above it on every shape, and it stays clear of the pedals below.
TEST(RaceHudLayout, SpeedometerKeepsClearOfAFullFieldsStandings) {
  EngineHarness h({}, true);
  // A phone's screen, where the pedals show.
  h.engine->input().SetTouchScreen(true);
  ASSERT_TRUE(h.engine->LoadFirstScene("DirtCircuit"));
  h.Frames(1);
  h.engine->FindPath("Canvas/RacingPanel")->SetActive(true);
  h.engine->FindPath("Canvas/RacingPanel/TouchControls")->SetActive(true);
  gl::GameObject* standings = h.engine->FindPath("Canvas/RacePanel/Standings");
  auto* text = standings->GetComponent<gl::Text>();
  ASSERT_TRUE(text);
  text->setText("1  Petra\n2  Zora\n3  Flint\n4  You\n5  Duke\n6  Hank");
  TextMeter meter;
  std::vector<glm::ivec2> screens = {{800, 600}, {2560, 1080}, {1024, 768}};
  for (glm::ivec2 s : PlayerScreenShapes()) screens.push_back(s);
  for (glm::ivec2 s : screens) {
    std::string where = std::to_string(s.x) + "x" + std::to_string(s.y);
    auto box = gl::ScreenRectOf(standings, s);
    auto speedo = gl::ScreenRectOf(h.engine->FindPath("Canvas/RacePanel/Speedometer"), s);
    auto brake = gl::ScreenRectOf(h.engine->FindPath("Canvas/RacingPanel/TouchControls/Brake"), s);
    auto gas = gl::ScreenRectOf(h.engine->FindPath("Canvas/RacingPanel/TouchControls/Gas"), s);
    ASSERT_TRUE(box && speedo && brake && gas) << where;
    float scale = box->size().x / standings->GetComponent<gl::RectTransform>()->sizeDelta.x;
    int px = static_cast<int>(std::round(text->fontSize * scale));
    float plateBottom = box->max.y - meter.WrappedHeight(text->text(), px, int(box->size().x)) -
                        (text->backingPadding + text->outlineWidth) * scale;
    EXPECT_GE(plateBottom, speedo->max.y) << where << ": the standings reach the speedometer";
    EXPECT_GE(speedo->min.y, std::max(brake->max.y, gas->max.y)) << where;
  }
}
