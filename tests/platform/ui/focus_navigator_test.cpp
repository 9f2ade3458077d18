#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transcript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CounterRow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

// A 1280x720 screen of controls: a row of three buttons at the bottom, above them a slider, a
// drop-down and a toggle, and a lone button at the top right (a side switch, as the garage's).
class Focus : public ::testing::Test {
 protected:
  Focus() {
    EngineOptions o;
    o.captureTranscript = true;
    engine_ = std::make_unique<Engine>(o);
    nav_ = &FocusNavigatorOf(*engine_);
    canvas_ = engine_->CreateGameObject("Canvas");
    canvas_->AddComponent<Canvas>();
    GameObject* side = Place("Side", canvas_, {1100, 620}, {150, 80});
    corner_ = side->AddComponent<Button>();
    panel_ = Place("Panel", canvas_, {0, 0}, {1280, 500});
    for (int i = 0; i < 3; ++i) {
      row_[i] = Place("B" + std::to_string(i), panel_, {100 + 400.f * i, 50}, {200, 90})
                    ->AddComponent<Button>();
      row_[i]->onClick.AddListener([this, i] { ++pressed_[i]; });
    }
    slider_ = Place("Slider", panel_, {100, 250}, {200, 90})->AddComponent<Slider>();
    dropdown_ = Place("Dropdown", panel_, {500, 250}, {200, 90})->AddComponent<Dropdown>();
    dropdown_->options = {"A", "B", "C"};
    toggle_ = Place("Toggle", panel_, {900, 250}, {90, 90})->AddComponent<Toggle>();
    engine_->Frame(1.0 / 60, 1.0 / 60);
  }
  GameObject* Place(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* g = engine_->CreateGameObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
  }
  void Key(const std::string& k) {
    engine_->input().SetKey(k, true);
    engine_->Frame(1.0 / 60, 1.0 / 60);
    engine_->input().SetKey(k, false);
    engine_->Frame(1.0 / 60, 1.0 / 60);
  }
  std::string Focused() const {
    return nav_->focused() ? nav_->focused()->gameObject()->name : "(none)";
  }
  std::unique_ptr<Engine> engine_;
  FocusNavigator* nav_;
  GameObject *canvas_, *panel_;
  Button* corner_;
  Button* row_[3];
  int pressed_[3] = {0, 0, 0};
  Slider* slider_;
  Dropdown* dropdown_;
  Toggle* toggle_;
};

// The first key shows the focus on the panel's first control rather than the side switch and
// moves nothing; then each arrow goes to the nearest control that way, straight ahead before
// off to the side, and stops at the edge.
TEST_F(Focus, ArrowsWalkTheScreenByWhereControlsLie) {
  EXPECT_FALSE(nav_->shown());
  Key("Down");
  EXPECT_TRUE(nav_->shown());
  EXPECT_EQ(Focused(), "B0");
  struct Step {
    const char* key;
    const char* to;
  } steps[] = {{"Right", "B1"},   {"Right", "B2"}, {"Up", "Toggle"}, {"Up", "Side"},
               {"Right", "Side"}, {"Down", "B2"},  {"Left", "B1"},   {"Up", "Dropdown"}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << "after " << s.key;
  }
  Key("Down");
  Key("Return");
  EXPECT_EQ(pressed_[1], 1);
  int moves = 0;
  for (auto& e : Transcript::Captured()) moves += e["ev"] == "ui_focus";
  EXPECT_EQ(moves, 9) << "each move is in the transcript once";
}

// A game controller alone does the same with its d-pad, stick and A.
TEST_F(Focus, APadAloneMovesAndPresses) {
  Key(pad::Down);
  Key(pad::StickRight);
  Key(pad::Right);
  EXPECT_EQ(Focused(), "B2");
  Key(pad::A);
  EXPECT_EQ(pressed_[2], 1);
  EXPECT_EQ(engine_->input().lastDevice(), InputDevice::Pad);
}

// Left and right set a slider and a drop-down in place; Enter flips a toggle and steps a
// drop-down round its options.
TEST_F(Focus, LeftAndRightAdjustWhatTheyCan) {
  Key("Down");
  Key("Up");
  ASSERT_EQ(Focused(), "Slider");
  Key("Right");
  Key("Right");
  EXPECT_NEAR(slider_->value(), 0.2f, 1e-5);
  Key("Left");
  EXPECT_NEAR(slider_->value(), 0.1f, 1e-5);
  EXPECT_EQ(Focused(), "Slider");
  Key("Return");  // nothing to press on a slider
  EXPECT_EQ(Focused(), "Slider");
  slider_->interactable = false;
  Key("Down");
  Key("Up");
  EXPECT_EQ(Focused(), "Dropdown") << "a control that cannot be used is passed over";
  Key("Left");
  EXPECT_EQ(dropdown_->value(), 0);
  Key("Right");
  Key("Right");
  Key("Right");
  EXPECT_EQ(dropdown_->value(), 2);
  Key("Return");
  EXPECT_EQ(dropdown_->value(), 0);
  Key("Right");
  Key("Down");
  Key("Up");
  EXPECT_EQ(Focused(), "Dropdown");
  toggle_->SetIsOnWithoutNotify(false);
  dropdown_->gameObject()->SetActive(false);
  engine_->Frame(1.0 / 60, 1.0 / 60);
  EXPECT_EQ(Focused(), "B0") << "a hidden control hands the focus to the screen's first";
  Key("Right");
  Key("Right");
  Key("Up");
  ASSERT_EQ(Focused(), "Toggle");
  Key("Return");
  EXPECT_TRUE(toggle_->isOn());
}

// What lies under another screen is out of reach, as for a finger; the mouse hides the frame,
// and the next key only shows it again; while a car is being driven the keys are the car's.
TEST_F(Focus, CoveredControlsThePointerAndDriving) {
  GameObject* shade = Place("Shade", canvas_, {0, 0}, {1280, 200});
  shade->AddComponent<Image>();
  Key("Up");
  EXPECT_EQ(Focused(), "Slider") << "the buttons under the shade cannot be reached";
  Key("Down");
  EXPECT_EQ(Focused(), "Slider");
  shade->SetActive(false);
  engine_->input().SetPointer({5, 5}, true);
  engine_->Frame(1.0 / 60, 1.0 / 60);
  engine_->input().SetPointer({5, 5}, false);
  engine_->Frame(1.0 / 60, 1.0 / 60);
  EXPECT_FALSE(nav_->shown());
  Key("Down");
  EXPECT_TRUE(nav_->shown());
  EXPECT_EQ(Focused(), "Slider") << "the key after the mouse only shows where the focus is";
  Key("Down");
  EXPECT_EQ(Focused(), "B0");
  // The car's code says it drives every frame; arrows and Enter are then the car's.
  auto driving = [&](const std::string& k) {
    engine_->input().ClaimForDriving();
    engine_->Frame(1.0 / 60, 1.0 / 60);
    engine_->input().SetKey(k, true);
    engine_->input().ClaimForDriving();
    engine_->Frame(1.0 / 60, 1.0 / 60);
    engine_->input().SetKey(k, false);
  };
  driving("Right");
  driving("Return");
  EXPECT_FALSE(nav_->shown());
  EXPECT_EQ(Focused(), "B0");
  EXPECT_EQ(pressed_[0], 0);
}

// The pad's B is the back key on screens, and the nitro while driving; its back button is
// always the back key.
TEST_F(Focus, PadBIsTheBackKeyOnlyOffTheRoad) {
  InputState& in = engine_->input();
  auto pressed = [&](const char* k, bool driving) {
    if (driving) in.ClaimForDriving();
    in.SetKey(k, true);
    engine_->Frame(1.0 / 60, 1.0 / 60);
    bool back = in.BackPressed();
    in.SetKey(k, false);
    engine_->Frame(1.0 / 60, 1.0 / 60);
    return back;
  };
  EXPECT_TRUE(pressed(pad::B, false));
  EXPECT_FALSE(pressed(pad::B, true));
  EXPECT_TRUE(pressed(pad::Back, true));
  EXPECT_TRUE(pressed(kBackKey, true));
}

// The track panel's shape: four counter rows two across (a value between - and +, from 0 to 3),
// and a button under the right-hand column. The rest of the screen is put away.
class CounterRows : public Focus {
 protected:
  CounterRows() {
    panel_->SetActive(false);
    GameObject* group = Place("Rows", canvas_, {100, 100}, {800, 500});
    for (int i = 0; i < 4; ++i) {
      GameObject* row = Place("Row" + std::to_string(i), group,
                              {20 + 400.f * (i % 2), 300 - 150.f * (i / 2)}, {360, 100});
      row->AddComponent<Image>();
      rows_[i] = row->AddComponent<CounterRow>();
      rows_[i]->minus = Place("Minus", row, {0, 0}, {100, 100})->AddComponent<Button>();
      rows_[i]->plus = Place("Plus", row, {260, 0}, {100, 100})->AddComponent<Button>();
      rows_[i]->minus->onClick.AddListener([this, i] { Step(i, -1); });
      rows_[i]->plus->onClick.AddListener([this, i] { Step(i, 1); });
    }
    go_ = Place("Go", group, {420, 0}, {360, 90})->AddComponent<Button>();
    engine_->Frame(1.0 / 60, 1.0 / 60);
  }
  // As the garage does, a button that would go past the end cannot be pressed.
  void Step(int i, int by) {
    value_[i] = std::clamp(value_[i] + by, 0, 3);
    rows_[i]->minus->interactable = value_[i] > 0;
    rows_[i]->plus->interactable = value_[i] < 3;
  }
  CounterRow* rows_[4];
  Button* go_;
  int value_[4] = {1, 1, 1, 1};
};

// Left and right change the focused row's value and Enter steps it up, the pad's d-pad and A
// alike; up and down walk the rows in reading order, then on to what lies beyond; a row at its
// limit keeps the focus, and the rows' own buttons are never focused.
TEST_F(CounterRows, SideKeysSetTheValueAndUpDownWalkTheRows) {
  Key("Down");
  ASSERT_EQ(Focused(), "Row0");
  struct Step {
    const char* key;
    const char* to;
    int values[4];
  } steps[] = {
      {"Right", "Row0", {2, 1, 1, 1}},        {"Right", "Row0", {3, 1, 1, 1}},
      {"Right", "Row0", {3, 1, 1, 1}},  // at its end: nothing, and the focus stays
      {"Return", "Row0", {3, 1, 1, 1}},       {"Left", "Row0", {2, 1, 1, 1}},
      {"Down", "Row1", {2, 1, 1, 1}},         {pad::Left, "Row1", {2, 0, 1, 1}},
      {pad::StickLeft, "Row1", {2, 0, 1, 1}},  // at its start
      {"Down", "Row2", {2, 0, 1, 1}},         {pad::A, "Row2", {2, 0, 2, 1}},
      {"Down", "Row3", {2, 0, 2, 1}},         {pad::Right, "Row3", {2, 0, 2, 2}},
      {"Down", "Go", {2, 0, 2, 2}},           {"Up", "Row3", {2, 0, 2, 2}},
      {pad::Up, "Row2", {2, 0, 2, 2}},        {"Up", "Row1", {2, 0, 2, 2}},
      {"Up", "Row0", {2, 0, 2, 2}},           {"Up", "Side", {2, 0, 2, 2}},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << "after " << s.key;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(value_[i], s.values[i]) << "row " << i << " after " << s.key;
  }
  for (Component* c : nav_->Focusable({1280, 720}))
    EXPECT_TRUE(c->gameObject()->name != "Minus" && c->gameObject()->name != "Plus");
  // A row neither of whose buttons can be pressed is passed over.
  rows_[2]->minus->interactable = rows_[2]->plus->interactable = false;
  Key("Down");
  ASSERT_EQ(Focused(), "Row3");
  Key("Up");
  EXPECT_EQ(Focused(), "Row1");
}

// Enter on a text field starts the system's text entry; a pad alone gets out of it again with B
// (the old text back) or A (the typed text kept), and its focus then moves on as before.
TEST_F(Focus, APadAloneLeavesATextField) {
  panel_->SetActive(false);
  GameObject* form = Place("Form", canvas_, {0, 0}, {1280, 500});
  auto* field = Place("Name", form, {100, 300}, {400, 90})->AddComponent<InputField>();
  Place("Below", form, {100, 100}, {400, 90})->AddComponent<Button>();
  field->setText("Rex");
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  UiSystem ui;
  nav_->beginEditing = [&ui](InputField* f) { ui.BeginEditing(f); };
  // The window host hands its keys to the widgets first, as it does with the pad's buttons.
  auto press = [&](const char* k) {
    if (!ui.Key(k)) Key(k);
  };
  press(pad::Down);
  ASSERT_EQ(Focused(), "Name");
  press(pad::A);
  ASSERT_EQ(ui.editing(), field);
  ui.TextInput("Zed");
  press(pad::Down);  // taken by the field: the focus does not wander off while it is edited
  EXPECT_EQ(Focused(), "Name");
  press(pad::B);
  EXPECT_EQ(ui.editing(), nullptr);
  EXPECT_EQ(field->text(), "Rex");
  EXPECT_TRUE(ended.empty()) << "nothing was entered";
  press(pad::A);
  ui.TextInput("Zed");
  press(pad::A);
  EXPECT_EQ(ui.editing(), nullptr);
  EXPECT_EQ(field->text(), "RexZed");
  EXPECT_EQ(ended, std::vector<std::string>{"RexZed"});
  press(pad::Down);
  EXPECT_EQ(Focused(), "Below");
  EXPECT_FALSE(engine_->input().BackPressed());
}

}  // namespace
}  // namespace gl
