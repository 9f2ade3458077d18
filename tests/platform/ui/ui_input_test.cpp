#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

// A 1280x720 canvas drawn on a 640x360 screen: everything lays out at half scale.
class UiInput : public ::testing::Test {
 protected:
  UiInput() {
    canvas_ = engine_.CreateGameObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // Anchors and pivot sit at the parent's minimum corner, so `pos` is the widget's own minimum
  // corner. A widget at (600, 600) sized (300, 60) covers 300 to 450 by 300 to 330 on screen.
  template <class W>
  W* Widget(const char* name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* g = engine_.CreateGameObject(name, parent ? parent : canvas_);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g->AddComponent<W>();
  }
  void Click(glm::vec2 p) {
    ui_.Layout(engine_, {640, 360});
    ui_.Pointer(0, p, PointerPhase::Began);
    ui_.Pointer(0, p, PointerPhase::Ended);
  }
  Engine engine_;
  GameObject* canvas_;
  UiSystem ui_;
};

TEST_F(UiInput, LayoutScalesAnchorsAndPivot) {
  GameObject* g = engine_.CreateGameObject("Panel", canvas_);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {-100, -100};  // stretched, 50 reference pixels in from each edge
  GameObject* c = engine_.CreateGameObject("Corner", g);
  auto* crt = c->AddComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = {1, 1};
  crt->pivot = {1, 1};
  crt->sizeDelta = {200, 100};
  // The panel spans 50 to 1230 by 50 to 670 in reference units, so its screen edges are 25, 615
  // and 335. The corner box hangs from the panel's maximum corner: 1230 - 200 = 1030 gives 515,
  // and 670 - 100 = 570 gives 285.
  ui_.Layout(engine_, {640, 360});
  const auto* pn = ui_.NodeOf(g);
  const auto* cn = ui_.NodeOf(c);
  ASSERT_TRUE(pn && cn);
  EXPECT_FLOAT_EQ(pn->rect.min.x, 25);
  EXPECT_FLOAT_EQ(pn->rect.max.y, 335);
  EXPECT_FLOAT_EQ(cn->rect.max.x, 615);
  EXPECT_FLOAT_EQ(cn->rect.min.x, 515);
  EXPECT_FLOAT_EQ(cn->rect.min.y, 285);
}

TEST_F(UiInput, TopmostWidgetTakesTheClickAndPanelsBlock) {
  int under = 0, over = 0;
  auto* a = Widget<Button>("Under", {0, 0}, {400, 400});
  a->onClick.AddListener([&] { ++under; });
  // Created later under the same parent, so it lies above the first button where they overlap.
  auto* b = Widget<Button>("Over", {100, 100}, {100, 100});
  b->onClick.AddListener([&] { ++over; });
  Click({75, 75});  // reference (150, 150): inside both
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  // Reference (50, 50), which only the lower button covers.
  Click({25, 25});
  EXPECT_EQ(under, 1);
  // A label's child of the button passes the click to it.
  Widget<Image>("Label", {0, 0}, {50, 50}, b->gameObject());
  // Reference (110, 110), inside the label, whose position counts from the button's corner at
  // (100, 100).
  Click({55, 55});
  EXPECT_EQ(over, 2);
  // A panel drawn above blocks what is beneath; a disabled button takes nothing.
  Widget<Image>("Panel", {0, 0}, {1280, 720});
  Click({25, 25});
  EXPECT_EQ(under, 1);
  engine_.Destroy(engine_.FindPath("Canvas/Panel"));
  // The frame lets the destruction take effect, so the next click tests the disabled button and
  // not the panel.
  engine_.Frame(1.0 / 60, 1.0 / 60);
  a->interactable = false;
  Click({25, 25});
  EXPECT_EQ(under, 1);
  // Release outside the pressed button: no click.
  ui_.Layout(engine_, {640, 360});
  ui_.Pointer(0, {75, 75}, PointerPhase::Began);
  EXPECT_EQ(ui_.StateOf(b), WidgetState::Pressed);
  // Reference (600, 600), clear of both buttons.
  ui_.Pointer(0, {300, 300}, PointerPhase::Ended);
  EXPECT_EQ(over, 2);
}

TEST_F(UiInput, ToggleSliderDropdownAndInputField) {
  auto* t = Widget<Toggle>("Toggle", {0, 0}, {40, 40});
  std::vector<bool> toggles;
  t->onValueChanged.AddListener([&](bool v) { toggles.push_back(v); });
  Click({10, 10});
  Click({10, 10});
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));

  auto* s = Widget<Slider>("Slider", {100, 0}, {400, 40});
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  // The pointer is driven directly from here, without Click, so the new slider has to be laid out
  // by hand. On screen it runs from 50 to 250, which puts 150 at half of the range of 10.
  ui_.Layout(engine_, {640, 360});
  ui_.Pointer(0, {50, 10}, PointerPhase::Began);  // left end
  EXPECT_EQ(s->value(), 0);
  ui_.Pointer(0, {150, 10}, PointerPhase::Moved);  // half way
  EXPECT_EQ(s->value(), 5);
  // Beyond the slider and even the 640-pixel screen: the drag stays with the widget it began on.
  ui_.Pointer(0, {900, 10}, PointerPhase::Moved);  // dragged past the end: clamped
  EXPECT_EQ(s->value(), 10);
  ui_.Pointer(0, {900, 10}, PointerPhase::Ended);

  auto* d = Widget<Dropdown>("Dropdown", {600, 600}, {300, 60});
  d->options = {"Easy", "Medium", "Hard"};
  std::vector<int> picks;
  d->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
  Click({375, 315});
  ASSERT_EQ(ui_.openDropdown(), d);
  auto items = ui_.DropdownItems();
  ASSERT_EQ(items.size(), 3u);
  // Item rectangles are in screen pixels, so a centre can be clicked as it is.
  Click(items[2].centre());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(ui_.openDropdown(), nullptr);
  Click({375, 315});
  Click({10, 300});  // outside the list: closes, picks nothing
  EXPECT_EQ(ui_.openDropdown(), nullptr);
  // One entry in total: neither opening the list nor dismissing it reports a change.
  EXPECT_EQ(picks, std::vector<int>{2});

  auto* f = Widget<InputField>("Name", {0, 500}, {400, 60});
  f->characterLimit = 5;
  std::vector<std::string> ended;
  f->onEndEdit.AddListener([&](std::string v) { ended.push_back(v); });
  // The field covers 0 to 200 by 250 to 280 on screen.
  Click({50, 265});
  ASSERT_EQ(ui_.editing(), f);
  ui_.TextInput("Gr");
  ui_.TextInput("ä");
  ui_.TextInput("vel!");
  // Compares only the two ASCII characters at the start, so the check does not depend on how many
  // bytes the ä takes.
  EXPECT_EQ(f->text().substr(0, 2), "Gr");
  EXPECT_TRUE(ui_.Key("Backspace"));
  ui_.TextInput("x");
  EXPECT_TRUE(ui_.Key("Return"));
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], f->text());
  EXPECT_FALSE(ui_.Key("Up"));  // no field: the game gets its keys
  // Clicking elsewhere while editing ends the edit too.
  Click({50, 265});
  // Reference (1200, 400), where there is no widget at all.
  Click({600, 200});
  EXPECT_EQ(ended.size(), 2u);
}

// Enter (or a pad's A) keeps what was typed and hands it on; Escape (or B, or the pad's back
// button) leaves the field as it was and hands nothing on. Either way the keys are the game's
// again, and while the field is edited it takes every key, a pad's d-pad too.
TEST_F(UiInput, LeavingATextFieldKeepsOrRestoresItsText) {
  auto* f = Widget<InputField>("Name", {0, 500}, {400, 60});
  struct Case {
    const char* key;
    bool keeps;
  } cases[] = {{"Return", true},  {"Keypad Enter", true}, {pad::A, true},
               {"Escape", false}, {pad::B, false},        {pad::Back, false}};
  for (const Case& c : cases) {
    f->setText("Rex");
    std::vector<std::string> ended;
    f->onEndEdit.RemoveAllListeners();
    f->onEndEdit.AddListener([&](std::string v) { ended.push_back(v); });
    ui_.BeginEditing(f);
    ui_.TextInput("Zed");
    EXPECT_TRUE(ui_.Key(pad::Down)) << c.key;
    EXPECT_TRUE(ui_.Key(c.key)) << c.key;
    EXPECT_EQ(ui_.editing(), nullptr) << c.key;
    EXPECT_EQ(f->text(), c.keeps ? "RexZed" : "Rex") << c.key;
    EXPECT_EQ(ended, c.keeps ? std::vector<std::string>{"RexZed"} : std::vector<std::string>{})
        << c.key;
    EXPECT_FALSE(ui_.Key(c.key)) << c.key << ": the game's again";
  }
  // A field started by a tap keeps the text it had then, too.
  f->setText("Rex");
  Click({50, 265});
  ASSERT_EQ(ui_.editing(), f);
  ui_.TextInput("Zed");
  ui_.Key("Escape");
  EXPECT_EQ(f->text(), "Rex");
}

// An open list reads top to bottom in option order, hangs below its control when it fits, rises
// above when only that fits, and never reaches into the band a banner holds at the top or off
// the screen: there it slides over its own control.
TEST_F(UiInput, DropdownListKeepsOffTheBannerBand) {
  GameObject* banner = engine_.CreateGameObject("Banner", canvas_);
  auto* brt = banner->AddComponent<RectTransform>();
  brt->anchorMin = {0, 1};
  brt->anchorMax = {1, 1};
  brt->pivot = {0.5f, 1};
  brt->sizeDelta = {0, 180};  // 90 screen pixels: the list may use y up to 270
  banner->AddComponent<ScreenInset>();
  struct Case {
    float y;  // the control's bottom, reference pixels
    int options;
    float wantBottom, wantTop;  // the list's extent, screen pixels
  };
  const Case cases[] = {
      {400, 3, 110, 200},  // room below
      {40, 3, 50, 140},    // at the bottom: above
      {300, 6, 90, 270},   // neither: slid down from the band, over the control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    auto* d = Widget<Dropdown>("Dropdown", {600, c.y}, {300, 60});
    for (int i = 0; i < c.options; ++i) d->options.push_back("Level " + std::to_string(i));
    Click({375, c.y / 2 + 15});
    ASSERT_EQ(ui_.openDropdown(), d);
    auto items = ui_.DropdownItems();
    ASSERT_EQ(items.size(), static_cast<size_t>(c.options));
    for (size_t i = 1; i < items.size(); ++i) EXPECT_FLOAT_EQ(items[i].max.y, items[i - 1].min.y);
    EXPECT_FLOAT_EQ(items.back().min.y, c.wantBottom);
    EXPECT_FLOAT_EQ(items.front().max.y, c.wantTop);
    Click({10, 355});  // outside the list: closes it
    d->gameObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace gl
