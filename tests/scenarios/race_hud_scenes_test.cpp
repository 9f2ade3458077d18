// The race HUD in the real race scenes, driven headless: what a drift race's results say, the
// read-out column closing up over a hidden row, and the minimap's track and dots.
#include <gtest/gtest.h>

#include <string>

#include "ContentManifest.h"
#include "platform/core/GameObject.h"
#include "platform/racekit/Minimap.h"
#include "platform/racekit/RaceHud.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineHarness.h"

namespace {

struct Race {
  explicit Race(const std::string& scene) {
    EXPECT_TRUE(h.engine->LoadFirstScene(scene)) << scene;
    h.Frames(3);
    if (auto* hud = h.engine->FindObjectOfType<gl::RaceHud>()) hud->StartCountdown();
    h.Frames(6 * 60);  // past the countdown: racing
  }
  gl::RacerStats& player() {
    gl::GameObject* p = gl::GameObject::FindWithTag("Player");
    EXPECT_TRUE(p);
    return *p->GetComponent<gl::RacerStats>();
  }
  // A results row's cells, "<place>  <name>  <result>  <prize>".
  std::string ResultsRow(int n) {
    std::string row, at = "Canvas/CompletePanel/Results/Row" + std::to_string(n) + "/";
    for (const char* cell : {"Place", "Name", "Result", "Prize"})
      row += (row.empty() ? "" : "  ") + Label(at + cell);
    return row;
  }
  std::string Label(const std::string& path) {
    gl::GameObject* g = h.engine->FindPath(path);
    EXPECT_TRUE(g) << path;
    return g ? g->GetComponent<gl::Text>()->text() : "";
  }
  EngineHarness h{{}, true};
};

}  // namespace

// A drift race pays by medal, so its results row names the medal won, or says there is none,
// where other races put the place, and its prize is the medal's: a 0-point drift is not shown
// as a win, and earns a dash.
TEST(RaceHudScenes, DriftResultsRowSaysTheMedal) {
  struct Case {
    float points;
    const char* row;
  } cases[] = {{0, "No medal  You  0 pts  -"},
               {1520, "Bronze  You  1520 pts  400 Cr"},
               {3000, "Silver  You  3000 pts  800 Cr"},
               {6400, "Gold  You  6400 pts  1,500 Cr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Race r(content::TrackWithRaceType("Drift"));
    gl::RacerStats& me = r.player();
    me.driftPoints = c.points;
    me.FinishRace();
    r.h.Frames(4 * 60);  // the finish line's pause, then the results
    ASSERT_TRUE(r.h.engine->FindPath("Canvas/CompletePanel")->activeInHierarchy());
    EXPECT_EQ(r.ResultsRow(1), c.row);
    EXPECT_FALSE(r.h.engine->FindPath("Canvas/CompletePanel/Results/Row2")->activeSelf());
  }
}

// The drift track hides the position read-out (one racer): the column closes up, so the lap time
// sits straight under the lap, one row down, and no row is left empty between them.
TEST(RaceHudScenes, AHiddenReadoutLeavesNoHole) {
  Race r(content::TrackWithRaceType("Drift"));
  gl::GameObject* lap = r.h.engine->FindPath("Canvas/RacePanel/Readouts/Lap");
  ASSERT_TRUE(lap);
  EXPECT_FALSE(r.h.engine->FindPath("Canvas/RacePanel/Readouts/Position")->activeSelf());
  const glm::ivec2 screen(1280, 720);
  auto lapRect = gl::ScreenRectOf(lap, screen);
  auto timeRect =
      gl::ScreenRectOf(r.h.engine->FindPath("Canvas/RacePanel/Readouts/LapTime"), screen);
  ASSERT_TRUE(lapRect && timeRect);
  float gap = lapRect->min.y - timeRect->max.y;
  EXPECT_GE(gap, 0);
  EXPECT_LT(gap, lapRect->size().y / 2) << "a row's worth of space is left between Lap and Time";
  EXPECT_EQ(r.Label("Canvas/RacePanel/Readouts/Lap").rfind("LAP ", 0), 0u);
  EXPECT_EQ(r.Label("Canvas/RacePanel/Readouts/LapTime").rfind("TIME ", 0), 0u);
}

// The minimap draws the whole track inside its rect, the start where the lap begins, a rimmed
// dot for each racer, and the player's dot (the last, biggest and in its own colour) where the
// player's car is.
TEST(RaceHudScenes, MinimapShowsTheTrackAndThePlayer) {
  Race r("DirtCircuit");
  auto* map = r.h.engine->FindObjectOfType<gl::Minimap>();
  ASSERT_TRUE(map);
  auto* drawing = map->gameObject()->GetComponent<gl::LineDrawing>();
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->strokes.size(), 1u);
  ASSERT_GT(drawing->strokes[0].points.size(), 20u);
  glm::vec2 lo(1), hi(0);
  for (glm::vec2 p : drawing->strokes[0].points) {
    EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << ", " << p.y;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Fitted: the track spans the room the margin leaves along one axis at least.
  EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), 0.8f);
  int racers = static_cast<int>(r.h.engine->FindObjectsOfType<gl::RacerStats>().size());
  ASSERT_EQ(static_cast<int>(drawing->dots.size()), racers + 1);
  const gl::LineDrawing::Dot& start = drawing->dots.front();
  EXPECT_EQ(start.color, map->startColor);
  EXPECT_EQ(start.at, drawing->strokes[0].points.front());
  const gl::LineDrawing::Dot& mine = drawing->dots.back();
  EXPECT_EQ(mine.color, map->playerColor);
  EXPECT_GT(mine.radius, drawing->dots[1].radius);
  for (size_t i = 1; i < drawing->dots.size(); ++i) {
    EXPECT_GT(drawing->dots[i].rim, 0);
    EXPECT_EQ(drawing->dots[i].rimColor, map->dotRimColor);
  }
  glm::vec2 want = map->Project(r.player().gameObject()->transform().position());
  EXPECT_NEAR(mine.at.x, want.x, 1e-4);
  EXPECT_NEAR(mine.at.y, want.y, 1e-4);
  // The player is on the road: its dot lies near the drawn track.
  float nearest = 1;
  for (glm::vec2 p : drawing->strokes[0].points)
    nearest = std::min(nearest, glm::distance(p, mine.at));
  EXPECT_LT(nearest, 0.06f);
}
