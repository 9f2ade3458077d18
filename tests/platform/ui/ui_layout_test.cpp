/*
 * Checks where RowLayout, ColumnLayout and GridLayout put their children, and how a canvas marked
 * clearOfTopInset makes room for a banner. The tests build GameObjects with Box, run ui_.Layout on
 * the engine with a screen size, then read screen rects back through RectOf. Those rects come from
 * the last Layout, so objects and fields are set up before it. Y grows upward, which is why a
 * column's first child has the largest y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

// A 400x200 panel at the bottom left of a 1280x720 canvas on a 1280x720 screen, so reference
// pixels are screen pixels and expected rects read as plain numbers.
class UiLayoutTest : public ::testing::Test {
 protected:
  UiLayoutTest() {
    canvas_ = engine_.CreateGameObject("Canvas");
    canvas_->AddComponent<Canvas>();
    panel_ = Box("Panel", canvas_, {400, 200});
  }
  // Anchors and pivot at the bottom left make the rect start at the parent's corner plus
  // anchoredPosition, with sizeDelta as its plain size. With no position set, a 400x200 box under
  // the canvas spans 0, 0 to 400, 200.
  GameObject* Box(const char* name, GameObject* parent, glm::vec2 size) {
    GameObject* g = engine_.CreateGameObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = size;
    return g;
  }
  // An object without a node gives a rect of -1s, which matches none of the expected rects, so the
  // check fails with numbers instead of reading through null.
  UiRect RectOf(const GameObject* g) {
    const UiSystem::Node* n = ui_.NodeOf(g);
    return n ? n->rect : UiRect{{-1, -1}, {-1, -1}};
  }
  // Declared before ui_, so it is destroyed after it.
  Engine engine_;
  GameObject* canvas_;
  GameObject* panel_;
  UiSystem ui_;
};

struct Child {
  glm::vec2 size;
  // True unless given, so a child in the table needs just its size, as in {{100, 50}}.
  bool active = true;
};
struct Case {
  const char* name;
  // Captureless lambdas convert to this pointer. It is called before the panel has children.
  void (*configure)(GameObject* panel);
  std::vector<Child> children;
  std::vector<glm::vec4> expected;  // min x, min y, max x, max y of each active child, in order
};

void ExpectRect(const UiRect& r, glm::vec4 want, const std::string& what) {
  EXPECT_NEAR(r.min.x, want.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, want.y, 1e-3) << what;
  EXPECT_NEAR(r.max.x, want.z, 1e-3) << what;
  EXPECT_NEAR(r.max.y, want.w, 1e-3) << what;
}

TEST_F(UiLayoutTest, RowsColumnsAndGridsPlaceTheirChildren) {
  const Case cases[] = {
      {"row, centred, filling the height",
       [](GameObject* p) { p->AddComponent<RowLayout>()->spacing = 10; },
       {{{100, 50}}, {{60, 50}}},
       {{115, 0, 215, 200}, {225, 0, 285, 200}}},
      {"row from the start, padded, keeping own heights centred",
       [](GameObject* p) {
         // Spacing is left at its default of 8: the first child spans 20 to 120 and the next
         // starts at 128. Heights sit about the panel's middle at 100, so 50 gives 75 to 125.
         auto* l = p->AddComponent<RowLayout>();
         l->padding = 20;
         l->childAlignment = LayoutAlignment::Start;
         l->expandCross = false;
       },
       {{{100, 50}}, {{80, 30}}},
       {{20, 75, 120, 125}, {128, 85, 208, 115}}},
      {"row at the end: an inactive child takes no space",
       [](GameObject* p) { p->AddComponent<RowLayout>()->childAlignment = LayoutAlignment::End; },
       {{{100, 10}}, {{50, 10}, false}, {{60, 10}}},
       {{232, 0, 332, 200}, {340, 0, 400, 200}}},
      {"row sharing the width equally",
       [](GameObject* p) {
         auto* l = p->AddComponent<RowLayout>();
         l->spacing = 10;
         l->padding = 10;
         // The children's own widths are dropped: 400 less two paddings of 10 and two gaps of 10
         // leaves 360, so 120 each, whether a child asked for 500 or 0.
         l->expandMain = true;
       },
       {{{30, 5}}, {{500, 5}}, {{0, 5}}},
       {{10, 10, 130, 190}, {140, 10, 260, 190}, {270, 10, 390, 190}}},
      {"column from the top",
       [](GameObject* p) {
         // The first child hangs from the top edge and covers 150 to 200; the gap of 10 puts the
         // next one's top at 140.
         auto* l = p->AddComponent<ColumnLayout>();
         l->spacing = 10;
         l->childAlignment = LayoutAlignment::Start;
       },
       {{{100, 50}}, {{100, 30}}},
       {{0, 150, 400, 200}, {0, 110, 400, 140}}},
      {"column centred, keeping own widths centred",
       [](GameObject* p) { p->AddComponent<ColumnLayout>()->expandCross = false; },
       {{{100, 50}}, {{60, 30}}},
       {{150, 94, 250, 144}, {170, 56, 230, 86}}},
      {"column at the bottom",
       [](GameObject* p) {
         auto* l = p->AddComponent<ColumnLayout>();
         // With no gap the heights total 80, so the stack fills 0 to 80 with the first child still
         // on top.
         l->spacing = 0;
         l->childAlignment = LayoutAlignment::End;
       },
       {{{10, 50}}, {{10, 30}}},
       {{0, 30, 400, 80}, {0, 0, 400, 30}}},
      {"grid with as many columns as fit, centred",
       [](GameObject* p) {
         auto* g = p->AddComponent<GridLayout>();
         // Three cells need 3*100 + 2*10 = 320 and a fourth would need 430, more than the 400
         // there is. The spare 80 is halved, so the columns start at 40. The short second row
         // keeps to the same columns instead of being centred by itself.
         g->cellSize = {100, 50};
         g->spacing = {10, 10};
       },
       {{{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}},
       {{40, 150, 140, 200},
        {150, 150, 250, 200},
        {260, 150, 360, 200},
        {40, 90, 140, 140},
        {150, 90, 250, 140}}},
      {"grid of two columns from the start, padded",
       [](GameObject* p) {
         auto* g = p->AddComponent<GridLayout>();
         g->cellSize = {100, 50};
         // Three columns would fit, but the set count wins. The default gap of 8 puts the second
         // column at 10 + 100 + 8 = 118 and the second row's top at 190 - 50 - 8 = 132.
         g->columns = 2;
         g->padding = 10;
         g->childAlignment = LayoutAlignment::Start;
       },
       {{{1, 1}}, {{1, 1}}, {{1, 1}}},
       {{10, 140, 110, 190}, {118, 140, 218, 190}, {10, 82, 110, 132}}},
      {"grid at the end with fewer children than fit",
       [](GameObject* p) {
         auto* g = p->AddComponent<GridLayout>();
         g->cellSize = {100, 50};
         g->spacing = {10, 0};
         // Only the two active cells count towards the width: 100 + 10 + 100 = 210, so they start
         // at 400 - 210 = 190.
         g->childAlignment = LayoutAlignment::End;
       },
       {{{1, 1}}, {{1, 1}, false}, {{1, 1}}},
       {{190, 150, 290, 200}, {300, 150, 400, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* panel = Box("Panel", canvas_, {400, 200});
    c.configure(panel);
    std::vector<GameObject*> kids;
    for (const Child& ch : c.children) {
      GameObject* k = Box("Child", panel, ch.size);
      // Own anchors and positions must not matter inside a layout.
      k->GetComponent<RectTransform>()->anchoredPosition = {999, 999};
      k->SetActive(ch.active);
      // The table lists rects for active children alone, so inactive ones are left out to keep the
      // indices in step.
      if (ch.active) kids.push_back(k);
    }
    ui_.Layout(engine_, {1280, 720});
    // Stops here on a mismatch, before the loop could index past the end of expected.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (size_t i = 0; i < kids.size(); ++i)
      ExpectRect(RectOf(kids[i]), c.expected[i], "child " + std::to_string(i));
    // Finished panels stay under the canvas, so this one is switched off before the next case lays
    // out.
    panel->SetActive(false);
  }
}

// A column of rows at half scale: the rows take the column's width and their own heights, their
// buttons sit inside them, and ScreenRectOf (what touch-reading components use) agrees with the
// window's layout at every level. The children's own fields stay as the file wrote them.
TEST_F(UiLayoutTest, NestedLayoutsAgreeWithScreenRectOf) {
  auto* col = panel_->AddComponent<ColumnLayout>();
  col->spacing = 20;
  col->padding = 10;
  col->childAlignment = LayoutAlignment::Start;
  std::vector<GameObject*> all;
  for (const char* rowName : {"Top", "Bottom"}) {
    // The zero width must be replaced by the column's, while the height of 60 is kept and becomes
    // 30 on screen.
    GameObject* row = Box(rowName, panel_, {0, 60});
    row->AddComponent<RowLayout>()->childAlignment = LayoutAlignment::Start;
    // The order is Top, its A and B, then Bottom, its A and B, so the rows are at 0 and 3.
    all.push_back(row);
    for (const char* b : {"A", "B"}) all.push_back(Box(b, row, {100, 40}));
  }
  ui_.Layout(engine_, {640, 360});
  // Panel: 0..200 x 0..100 screen px; column inner 5..195 x 5..95.
  ExpectRect(RectOf(all[0]), {5, 65, 195, 95}, "Top");
  ExpectRect(RectOf(all[3]), {5, 25, 195, 55}, "Bottom");
  ExpectRect(RectOf(all[1]), {5, 65, 55, 95}, "Top/A");
  // A is 50 wide from 5 and the row's default gap of 8 is 4 on screen, so B starts at 59. Its
  // height is the row's 30, not half its own 40.
  ExpectRect(RectOf(all[5]), {59, 25, 109, 55}, "Bottom/B");
  for (GameObject* g : all) {
    auto r = ScreenRectOf(g, {640, 360});
    ASSERT_TRUE(r) << g->path();
    ExpectRect(*r, {RectOf(g).min, RectOf(g).max}, g->path());
    EXPECT_EQ(g->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0)) << g->path();
  }
  EXPECT_EQ(all[0]->GetComponent<RectTransform>()->sizeDelta, glm::vec2(0, 60));
}

// A canvas that keeps clear of the top band lays out below a shown banner from the next
// layout on, and takes the whole screen again once the banner hides; other canvases never move.
TEST_F(UiLayoutTest, CanvasesMarkedClearOfTheTopBandLayOutBelowTheBanner) {
  GameObject* ads = engine_.CreateGameObject("Ads");
  ads->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* banner = Box("Banner", ads, {0, 90});
  auto* band = banner->GetComponent<RectTransform>();
  // Stretched over the full width and pinned to the top edge, the banner covers 630 to 720.
  band->anchorMin = {0, 1};
  band->anchorMax = band->pivot = {1, 1};
  banner->AddComponent<ScreenInset>();
  GameObject* hud = engine_.CreateGameObject("Hud");
  hud->AddComponent<Canvas>()->clearOfTopInset = true;
  GameObject* readout = Box("Readout", hud, {200, 40});
  auto* rt = readout->GetComponent<RectTransform>();
  // Hung from the top left, so its top edge shows where the canvas's area ends: 630 under the
  // banner, 720 without it.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  // A change in the banner counts from the following layout, so the rects are read after a second
  // pass.
  for (int i = 0; i < 2; ++i) ui_.Layout(engine_, {1280, 720});
  ExpectRect(RectOf(readout), {0, 590, 200, 630}, "below the banner");
  ExpectRect(RectOf(panel_), {0, 0, 400, 200}, "an unmarked canvas");
  banner->SetActive(false);
  for (int i = 0; i < 2; ++i) ui_.Layout(engine_, {1280, 720});
  ExpectRect(RectOf(readout), {0, 680, 200, 720}, "with the banner gone");
}

}  // namespace
}  // namespace gl
