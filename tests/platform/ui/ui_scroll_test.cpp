#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

// A 1280x720 canvas on a 640x360 screen (half scale, so reference and screen pixels differ).
// The list is a 400x300 viewport at reference (100, 100); its content is a column with padding
// 5 and spacing 10 holding ten 50-tall button rows: 5 + 10*50 + 9*10 + 5 = 600 tall, so the
// list scrolls 0..300. Row k's top is 5 + 60k below the content's top.
class UiScroll : public ::testing::Test {
 protected:
  UiScroll() {
    canvas_ = engine_.CreateGameObject("Canvas");
    canvas_->AddComponent<Canvas>();
    // A button behind the list, under where its lower rows lie when they are scrolled out.
    behind_ = Place(engine_.CreateGameObject("Behind", canvas_), {100, 0}, {400, 100})
                  ->gameObject()
                  ->AddComponent<Button>();
    behind_->onClick.AddListener([this] { ++behindClicks_; });
    GameObject* list = engine_.CreateGameObject("List", canvas_);
    Place(list, {100, 100}, {400, 300});
    list->AddComponent<Image>();
    GameObject* content = engine_.CreateGameObject("Content", list);
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    crt->sizeDelta = {0, 0};
    auto* col = content->AddComponent<ColumnLayout>();
    col->padding = 5;
    col->spacing = 10;
    col->childAlignment = LayoutAlignment::Start;
    scroll_ = list->AddComponent<ScrollRect>();
    scroll_->content = content;
    for (int k = 0; k < 10; ++k) {
      GameObject* row = engine_.CreateGameObject("Row" + std::to_string(k), content);
      row->AddComponent<RectTransform>()->sizeDelta = {0, 50};
      row->AddComponent<Image>();
      auto* b = row->AddComponent<Button>();
      b->onClick.AddListener([this, k] { clicks_.push_back(k); });
      rows_.push_back(row);
    }
  }
  RectTransform* Place(GameObject* g, glm::vec2 pos, glm::vec2 size) {
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  void Layout() { ui_.Layout(engine_, {640, 360}); }
  UiRect RectOf(const GameObject* g) { return ui_.NodeOf(g)->rect; }
  // The middle of row k where the list now shows it, in screen pixels.
  glm::vec2 Middle(int k) {
    Layout();
    return RectOf(rows_[k]).centre();
  }
  void Press(int id, std::vector<glm::vec2> path) {
    Layout();
    ui_.Pointer(id, path.front(), PointerPhase::Began);
    for (size_t i = 1; i < path.size(); ++i) ui_.Pointer(id, path[i], PointerPhase::Moved);
    ui_.Pointer(id, path.back(), PointerPhase::Ended);
  }
  Engine engine_;
  GameObject* canvas_;
  Button* behind_;
  ScrollRect* scroll_;
  std::vector<GameObject*> rows_;
  std::vector<int> clicks_;
  int behindClicks_ = 0;
  UiSystem ui_;
};

// The viewport's top is reference 400, screen 200. A row's screen top is half of
// 400 + scroll - (5 + 60k): the first row sits at the top, and the position clamps both ways.
TEST_F(UiScroll, RowsHangFromTheTopMovedByTheClampedScrollPosition) {
  struct Case {
    float set, shown;
  } cases[] = {{0, 0}, {120, 120}, {-50, 0}, {300, 300}, {1000, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    scroll_->scrollPosition = c.set;
    Layout();
    EXPECT_FLOAT_EQ(scroll_->scrollPosition, c.shown);
    EXPECT_FLOAT_EQ(scroll_->maxScroll(), 300);
    for (int k : {0, 4, 9}) {
      UiRect r = RectOf(rows_[k]);
      EXPECT_FLOAT_EQ(r.max.y, (400 + c.shown - 5 - 60 * k) * 0.5f) << "row " << k;
      EXPECT_FLOAT_EQ(r.size().y, 25);
      EXPECT_FLOAT_EQ(r.min.x, 52.5f);  // the column's padding inside the viewport's left edge
      // What the window lays out is what a component reading touches is told.
      auto seen = ScreenRectOf(rows_[k], {640, 360});
      ASSERT_TRUE(seen);
      EXPECT_FLOAT_EQ(seen->max.y, r.max.y);
      EXPECT_FLOAT_EQ(seen->min.y, r.min.y);
    }
    // Every row of the list is clipped to the viewport; the viewport itself is not.
    EXPECT_FALSE(ui_.NodeOf(scroll_->gameObject())->clip);
    ASSERT_TRUE(ui_.NodeOf(rows_[3])->clip);
    EXPECT_FLOAT_EQ(ui_.NodeOf(rows_[3])->clip->max.y, 200);
    EXPECT_FLOAT_EQ(ui_.NodeOf(rows_[3])->clip->min.y, 50);
  }
  // A hidden row takes no room: the rows below it move up and the list is one row shorter.
  rows_[2]->SetActive(false);
  scroll_->scrollPosition = 1000;
  Layout();
  EXPECT_FLOAT_EQ(scroll_->maxScroll(), 240);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 240);
  EXPECT_FLOAT_EQ(RectOf(rows_[3]).max.y, (400 + 240 - 5 - 60 * 2) * 0.5f);
  // A list shorter than its viewport does not scroll at all.
  for (int k = 3; k < 10; ++k) rows_[k]->SetActive(false);
  Layout();
  EXPECT_FLOAT_EQ(scroll_->maxScroll(), 0);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  EXPECT_FLOAT_EQ(RectOf(rows_[0]).max.y, (400 - 5) * 0.5f);
}

// Row 6 lies at reference 365..415 below the content's top, beneath the 300-tall viewport: its
// rect is over the button behind the list, which takes the click until the row scrolls in.
TEST_F(UiScroll, ARowScrolledOutOfViewTakesNoClick) {
  Layout();
  glm::vec2 hidden = Middle(6);
  ASSERT_LT(hidden.y, 50);  // under the viewport's bottom (screen 50)
  EXPECT_EQ(ui_.HitTest(hidden), behind_);
  Press(0, {hidden});
  EXPECT_EQ(behindClicks_, 1);
  EXPECT_TRUE(clicks_.empty());
  scroll_->ScrollTo(300);
  Press(0, {Middle(6)});
  EXPECT_EQ(clicks_, std::vector<int>{6});
  // Row 0 is now above the viewport, where nothing else lies: nothing takes the click.
  EXPECT_EQ(ui_.HitTest(Middle(0)), nullptr);
}

// Moving a few pixels is still a tap; further, the list follows the pointer and the row the
// press began on is not clicked. Touches and the mouse alike; the list stays inside its range.
TEST_F(UiScroll, DragScrollsWithoutClickingWhileATapClicks) {
  Layout();
  glm::vec2 p = Middle(1);
  Press(0, {p, p + glm::vec2(2, 3)});  // 6 screen pixels start a drag at half scale
  EXPECT_EQ(clicks_, std::vector<int>{1});
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);

  Layout();
  ui_.Pointer(2, p, PointerPhase::Began);
  EXPECT_EQ(ui_.StateOf(rows_[1]->GetComponent<Button>()), WidgetState::Pressed);
  ui_.Pointer(2, p + glm::vec2(0, 30), PointerPhase::Moved);  // up 30 screen px: 60 reference
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 60);
  EXPECT_NE(ui_.StateOf(rows_[1]->GetComponent<Button>()), WidgetState::Pressed);
  ui_.Pointer(2, p + glm::vec2(0, 50), PointerPhase::Moved);
  ui_.Pointer(2, p + glm::vec2(0, 50), PointerPhase::Ended);
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 100);
  EXPECT_EQ(clicks_, std::vector<int>{1});

  // Dragged far past either end the list stops there.
  Press(0, {Middle(3), Middle(3) + glm::vec2(0, 900)});
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 300);
  Press(0, {Middle(8), Middle(8) - glm::vec2(0, 900)});
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  EXPECT_EQ(clicks_, std::vector<int>{1});

  // A list the player may not move only takes taps; a slider in a list slides, not scrolls.
  scroll_->vertical = false;
  Press(0, {Middle(2), Middle(2) + glm::vec2(0, 40)});
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  scroll_->vertical = true;
  auto* s = rows_[0]->AddComponent<Slider>();
  rows_[0]->GetComponent<Button>()->setEnabled(false);
  Press(0, {Middle(0) - glm::vec2(50, 0), Middle(0) + glm::vec2(50, 5)});
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  EXPECT_GT(s->value(), 0.5f);
}

TEST_F(UiScroll, WheelOverTheListScrollsIt) {
  scroll_->scrollSensitivity = 40;
  Layout();
  glm::vec2 over = RectOf(scroll_->gameObject()).centre();
  EXPECT_TRUE(ui_.Wheel(over, -2));  // two notches toward the player: down the list
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 80);
  EXPECT_TRUE(ui_.Wheel(over, 1.5f));
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 20);
  EXPECT_TRUE(ui_.Wheel(over, 5));
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  EXPECT_FALSE(ui_.Wheel(over, 1));         // already at the top
  EXPECT_FALSE(ui_.Wheel({600, 300}, -1));  // away from the list
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 0);
  Layout();
  EXPECT_TRUE(ui_.Wheel(over, -100));
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 300);
}

// Scripts bring a row into view with as little scrolling as shows it whole.
TEST_F(UiScroll, ScrollToChildShowsTheWholeRow) {
  Layout();
  scroll_->ScrollToChild(rows_[8]);  // 485..535: its bottom at the viewport's bottom
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 235);
  scroll_->ScrollToChild(rows_[5]);  // 305..355: already in view
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 235);
  scroll_->ScrollToChild(rows_[1]);  // 65..115: its top at the viewport's top
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 65);
  scroll_->ScrollToChild(canvas_);  // not in the list: stays
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 65);
  // Both are operations a listener in a scene file can name.
  Json to = 1000;
  EXPECT_TRUE(CallMethod(scroll_, "ScrollTo", &to));
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 300);
  EXPECT_TRUE(CallMethod(scroll_, "ScrollToChild", nullptr, rows_[0]));
  EXPECT_FLOAT_EQ(scroll_->scrollPosition, 5);
}

}  // namespace
}  // namespace gl
