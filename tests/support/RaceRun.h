#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// A race scene given as JSON, run headless on the race fixtures at 60 frames per second.
namespace racerun {

inline const std::string kAssets = std::string(GRITLINE_TEST_FIXTURES) + "/race_assets";

// The object "Path": a square loop 160 m round, 40 m a side, whose first node (the start line)
// stands at (0, 0, 20) and whose second node stands `secondNodeHeight` up.
inline gl::Json SquareLoop(float secondNodeHeight = 0) {
  gl::Json path = {{"name", "Path"},
                   {"components", {{{"type", "PathCircuit"}, {"smoothSteps", 1}}}},
                   {"children", gl::Json::array()}};
  for (auto p : {gl::Json{0, 0, 20}, gl::Json{40, secondNodeHeight, 20}, gl::Json{40, 0, -20},
                 gl::Json{0, 0, -20}})
    path["children"].push_back({{"name", "Node"}, {"transform", {{"position", p}}}});
  return path;
}

struct RaceRun {
  RaceRun(const gl::Json& scene, uint64_t seed, const std::string& dataDir = "")
      : h([&] {
          gl::EngineOptions o;
          o.assetDir = kAssets;
          o.seed = seed;
          o.dataDir = dataDir;
          return o;
        }()) {
    loaded = h.LoadSceneText(scene.dump(), scene.value("name", "Test"));
    h.Frames(1);
  }
  // Runs until game time reaches t seconds.
  void Until(double t) {
    while (gl::Time::timeAsDouble() + 1e-9 < t) h.Frames(1);
  }
  // Runs to the start signal and returns its game time.
  double UntilStarted() {
    for (int i = 0; i < 600 && !rm().raceStarted; ++i) h.Frames(1);
    return gl::Time::timeAsDouble();
  }
  RaceManager& rm() { return *RaceManager::instance; }
  gl::GameObject* player() { return gl::GameObject::FindWithTag("Player"); }

  gl::LogCapture log;
  EngineHarness h;
  bool loaded = false;
};

}  // namespace racerun
