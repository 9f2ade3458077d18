#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentManifest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/racekit/CinematicCamera.h"
#include "platform/racekit/ReplayRecorder.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"
#include "support/SceneryClearance.h"

// The replay's camera over a whole replay of each race track, from its first frame: never
// inside scenery nor closer than a car length (4.1 m, the longest car) to it. Left on time the
// player's car drives off under the autopilot; left late it stays on the grid, behind the start
// gantry, for the whole race.
namespace {
struct ReplayRun {
  const char* scene;
  bool late;
};
void PrintTo(const ReplayRun& r, std::ostream* os) {
  *os << r.scene << (r.late ? " late" : " on time");
}
std::vector<ReplayRun> EveryTrackBothWays() {
  std::vector<ReplayRun> out;
  for (const char* s : content::TrackSceneNames())
    for (bool late : {false, true}) out.push_back({s, late});
  return out;
}
}  // namespace

class ReplayCamera : public ::testing::TestWithParam<ReplayRun> {};

TEST_P(ReplayCamera, StandsClearOfSceneryFromTheFirstFrame) {
  const ReplayRun& run = GetParam();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = !run.late;
  EngineHarness h(o);
  h.engine->prefs().SetString("RaceType", "Circuit");
  ASSERT_TRUE(h.engine->LoadFirstScene(run.scene));
  auto* replay = RaceManager::instance->gameObject()->GetComponent<gl::ReplayRecorder>();
  ASSERT_NE(replay, nullptr);
  for (int i = 0; i < 900 && !RaceManager::instance->raceStarted; ++i) h.Frames(1);
  h.Frames(15 * 60);
  RaceManager::instance->EndRace(1);
  replay->OpenReplay();
  auto* cam = h.engine->FindObjectOfType<gl::CinematicCamera>();
  ASSERT_NE(cam, nullptr);
  float nearest = 1e9f, travelled = 0;
  glm::vec3 first = cam->transform().position();
  for (int f = 0; f <= 15 * 60 && replay->replayState == gl::ReplayRecorder::ReplayState::Playing;
       ++f) {
    glm::vec3 at = cam->transform().position();
    float clear = clearance::FromScenery(at);
    EXPECT_GE(clear, 4.1f) << "frame " << f << " at " << at.x << " " << at.y << " " << at.z;
    if (clear < 4.1f) break;
    nearest = std::min(nearest, clear);
    travelled = std::max(travelled, glm::distance(first, at));
    h.Frames(1);
  }
  EXPECT_GE(replay->replayTime, 14.f);  // the whole replay was watched
  if (!run.late) {
    EXPECT_GT(travelled, 20.f);  // the camera cut along the track
  }
}
INSTANTIATE_TEST_SUITE_P(Tracks, ReplayCamera, ::testing::ValuesIn(EveryTrackBothWays()));
