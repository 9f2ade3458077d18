#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace gl;

// The UI is laid out from the canvases' own list instead of a walk of the scene every frame;
// it must hold what the walk finds, in its order, as canvases are nested, hidden, moved, kept
// across a scene load and destroyed.
TEST(Canvas, FindAllMatchesTheSceneWalk) {
  EngineHarness h;
  Engine& e = *h.engine;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "Menu", "objects": [
    {"name": "Loaded", "components": [{"type": "Canvas"}]},
    {"name": "Off", "active": false, "components": [{"type": "Canvas"}]}]})"));
  auto canvas = [&](const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = e.CreateGameObject(name, parent);
    g->AddComponent<Canvas>();
    return g;
  };
  GameObject* screens = e.CreateGameObject("Screens");
  GameObject* a = canvas("A", screens);
  canvas("B");
  GameObject* c = canvas("C", screens);
  GameObject* d = canvas("D", c);  // a canvas inside a canvas
  GameObject* kept = canvas("Kept");
  e.DontDestroyOnLoad(kept);
  GameObject* late = canvas("Late");

  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Canvas::FindAll(e), e.FindObjectsOfType<Canvas>());
  };
  same("as loaded and made");
  late->SetActive(false);
  same("one hidden");
  late->SetActive(true);
  late->transform().SetParent(&screens->transform());
  c->transform().SetSiblingIndex(0);
  same("moved and reordered");
  e.FindPath("Off")->SetActive(true);
  same("a loaded one shown");
  e.Destroy(d);
  e.Destroy(a->GetComponent<Canvas>());
  h.Frames(1);
  same("destroyed");
  EXPECT_EQ(Canvas::FindAll(e).size(), 6u);
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "Race", "objects": [
    {"name": "Hud", "components": [{"type": "Canvas"}]}]})",
                              "Race"));
  h.Frames(1);
  same("after the next scene's load");
  EXPECT_EQ(Canvas::FindAll(e).size(), 2u);  // the kept one and the new scene's
}
