#include <gtest/gtest.h>

#include "platform/racekit/RacerStats.h"
#include "support/EngineHarness.h"

using namespace gl;

// The racers a minimap draws come from the racers' own list instead of a walk of the scene;
// they must be what the walk finds, in its order, as racers are nested, hidden, moved between
// parents, kept across loads and destroyed.
TEST(RacerStats, FindAllMatchesTheSceneWalk) {
  EngineHarness h;
  Engine& e = *h.engine;
  auto racer = [&](const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->AddComponent<RacerStats>();
    return g;
  };
  GameObject* grid = e.CreateGameObject("Grid");
  GameObject* a = racer("A", grid);
  racer("B");
  GameObject* c = racer("C", grid);
  GameObject* d = racer("D", c);  // a racer under a racer
  GameObject* kept = racer("Kept");
  e.DontDestroyOnLoad(kept);
  GameObject* hidden = racer("Hidden");
  hidden->SetActive(false);
  GameObject* late = racer("Late");  // woken before it was hidden, shown again below

  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(RacerStats::FindAll(), e.FindObjectsOfType<RacerStats>());
  };
  same("as made");
  late->SetActive(false);
  same("one hidden");
  late->SetActive(true);
  late->transform().SetParent(&grid->transform());
  c->transform().SetSiblingIndex(0);
  same("moved and reordered");
  hidden->SetActive(true);
  a->AddComponent<RacerStats>();  // two on one object
  same("shown and doubled");
  e.Destroy(d);
  e.Destroy(a->GetComponent<RacerStats>());
  h.Frames(1);
  same("destroyed");
  EXPECT_EQ(RacerStats::FindAll().size(), 6u);
}
