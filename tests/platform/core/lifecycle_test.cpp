/*
 * Checks the order in which the engine calls component hooks, and how objects are hidden, copied,
 * destroyed, found and carried over between scenes. Small probe components append "object.hook"
 * entries to one shared log while a harness loads scene text and steps frames; tests then compare
 * positions or whole sequences in that log. The probes must be registered by type name before a
 * scene naming them is loaded, and tests that read the log clear it first because it outlives
 * them. Transform math and button listeners in copied objects are checked directly, without the
 * log.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {
// Shared by the tests in this process, so entries from an earlier test remain until someone clears
// them.
std::vector<std::string> g_log;

// Records every hook it receives, tagged with its object's name.
class Counter : public Component {
 public:
  // Counts every Update call, while the log only shows the first; tests compare this number to see
  // whether frames reached the component.
  int updates = 0;
  int speed = 1;
  Ref<GameObject> buddy;
  void Awake() override { g_log.push_back(name() + ".Awake"); }
  void OnEnable() override { g_log.push_back(name() + ".OnEnable"); }
  void Start() override { g_log.push_back(name() + ".Start"); }
  void Update() override {
    // The post-increment makes the test true on the first call only, so long runs do not flood the
    // log.
    if (updates++ == 0) g_log.push_back(name() + ".Update");
  }
  void OnDisable() override { g_log.push_back(name() + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(name() + ".OnDestroy"); }
  // The names given here are the keys scene text uses, as with "buddy" in kScene. The instantiate
  // test relies on the same two fields reaching the copy.
  void Reflect(Reflector& r) override {
    r.Field("speed", speed);
    r.Field("buddy", buddy);
  }
};

// Step hooks of their own, each a different subset, so the engine's per-hook lists differ.
class FixedOnly : public Component {
 public:
  // Logs on every call, unlike Counter, so a sequence can only be compared after clearing the log
  // for that frame.
  void FixedUpdate() override { g_log.push_back(name() + ".F"); }
};
class LateOnly : public Component {
 public:
  void LateUpdate() override { g_log.push_back(name() + ".L"); }
};
// Inherits FixedUpdate from FixedOnly, so it takes part in all three step phases and its ".F"
// entries come from the base class.
class EveryStep : public FixedOnly {
 public:
  void Update() override { g_log.push_back(name() + ".U"); }
  void LateUpdate() override { g_log.push_back(name() + ".L"); }
};

// The namespace-scope object runs this constructor during static initialization, so the type names
// exist before a test loads scene text.
struct Registered {
  Registered() {
    TypeRegistry::Register<Counter>("Counter");
    TypeRegistry::Register<FixedOnly>("FixedOnly");
    TypeRegistry::Register<LateOnly>("LateOnly");
    TypeRegistry::Register<EveryStep>("EveryStep");
  }
} registered;

// A1 refers to B, which appears later in the text, so loading must resolve references to objects
// not yet read. Hidden is the one inactive object: four Counters in total, three of them active.
const char* kScene = R"({"name": "Life", "objects": [
  {"name": "A", "components": [{"type": "Counter"}], "children": [
     {"name": "A1", "components": [{"type": "Counter", "buddy": {"ref": "B"}}]}]},
  {"name": "B", "components": [{"type": "Counter"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Counter"}]}
]})";

// Gives the first match, so a second OnEnable does not move the result. Absent entries give -1,
// which tests use to show that a hook has not run.
int IndexOf(const std::string& s) {
  auto it = std::find(g_log.begin(), g_log.end(), s);
  return it == g_log.end() ? -1 : int(it - g_log.begin());
}
}  // namespace

TEST(Lifecycle, EveryAwakeBeforeAnyStartAndStartBeforeUpdate) {
  g_log.clear();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(2);
  for (auto* n : {"A", "A1", "B"}) {
    std::string s = n;
    EXPECT_LT(IndexOf(s + ".Awake"), IndexOf(s + ".OnEnable"));
    EXPECT_LT(IndexOf(s + ".Start"), IndexOf(s + ".Update"));
    EXPECT_LT(IndexOf(s + ".Awake"), IndexOf("A.Start"));  // all wake before any starts
  }
  EXPECT_LT(IndexOf("A.Awake"), IndexOf("A1.Awake"));  // hierarchy order
  EXPECT_LT(IndexOf("A1.Awake"), IndexOf("B.Awake"));
  EXPECT_EQ(IndexOf("Hidden.Awake"), -1);  // an inactive object sleeps until shown
  auto* a1 = h.engine->FindPath("A/A1")->GetComponent<Counter>();
  EXPECT_EQ(a1->buddy.get(), h.engine->FindPath("B"));
}

TEST(Lifecycle, HiddenParentHidesChildrenAndEnableRunsOnEveryActivation) {
  g_log.clear();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(1);
  GameObject* a = h.engine->FindPath("A");
  auto* child = h.engine->FindPath("A/A1")->GetComponent<Counter>();
  int before = child->updates;
  a->SetActive(false);
  h.Frames(3);
  EXPECT_EQ(child->updates, before);
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("A1"), nullptr);  // finds skip hidden objects
  a->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(child->updates, before + 1);
  // One enable comes from loading and one from reactivation. Start stays at one because it belongs
  // to the component's first activation, not to each one.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A1.OnEnable"), 2);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A1.OnDisable"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "A1.Start"), 1);

  GameObject* hidden = h.engine->FindPath("Hidden");
  hidden->SetActive(true);
  // Checked before another frame runs, so the wake-up must happen inside SetActive; Start is only
  // expected after the frame.
  EXPECT_GE(IndexOf("Hidden.Awake"), 0);
  h.Frames(1);
  EXPECT_GE(IndexOf("Hidden.Start"), 0);
}

TEST(Lifecycle, RuntimeComponentsWakeAtOnceAndStartBeforeTheirFirstUpdate) {
  g_log.clear();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(1);
  GameObject* g = h.engine->CreateGameObject("Late");
  auto* c = g->AddComponent<Counter>();
  EXPECT_GE(IndexOf("Late.Awake"), 0);
  EXPECT_EQ(IndexOf("Late.Start"), -1);
  h.Frames(1);
  EXPECT_LT(IndexOf("Late.Start"), IndexOf("Late.Update"));
  EXPECT_EQ(c->updates, 1);
}

// Components that leave a hook empty are dropped from its list after the first call; the rest
// must keep stepping in creation order through destroys, disables and late additions.
TEST(Lifecycle, StepHooksReachTheirUsersInCreationOrder) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "Steps", "objects": [
    {"name": "X", "components": [{"type": "FixedOnly"}]},
    {"name": "Y", "components": [{"type": "EveryStep"}]},
    {"name": "Z", "components": [{"type": "LateOnly"}, {"type": "FixedOnly"}]},
    {"name": "W", "components": [{"type": "EveryStep"}]}]})"));
  const double step = 1.0 / 120.0;  // one fixed step a frame
  // Clears the log, runs one frame and returns a copy, so each result holds just that frame's
  // entries.
  auto frame = [&] {
    g_log.clear();
    h.Frames(1, step);
    return g_log;
  };
  using Steps = std::vector<std::string>;
  // Lets the first calls pass, so the comparison below sees the hook lists after empty hooks were
  // dropped.
  h.Frames(3, step);
  // Phases come first and creation order second: all fixed steps, then updates, then late updates.
  EXPECT_EQ(frame(), (Steps{"X.F", "Y.F", "Z.F", "W.F", "Y.U", "W.U", "Y.L", "Z.L", "W.L"}));

  h.engine->Destroy(h.engine->FindPath("Y"));
  // Destruction is deferred, so this frame removes Y before V is created.
  h.Frames(1, step);
  GameObject* v = h.engine->CreateGameObject("V");
  v->AddComponent<EveryStep>();
  auto* w = h.engine->FindPath("W")->GetComponent<EveryStep>();
  w->setEnabled(false);
  h.Frames(1, step);
  EXPECT_EQ(frame(), (Steps{"X.F", "Z.F", "V.F", "V.U", "Z.L", "V.L"}));
  w->setEnabled(true);
  // W returns to its place ahead of V, because order follows creation and not the moment of
  // enabling.
  EXPECT_EQ(frame(), (Steps{"X.F", "Z.F", "W.F", "V.F", "W.U", "V.U", "Z.L", "W.L", "V.L"}));
}

TEST(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  GameObject* a = h.engine->FindPath("A");
  a->GetComponent<Counter>()->speed = 7;
  // Points inside the copied hierarchy, while A1's buddy B lies outside it. The copy must remap
  // the first and leave the second on the original B.
  a->GetComponent<Counter>()->buddy = h.engine->FindPath("A/A1");
  GameObject* copy = h.engine->Instantiate(a, {1, 2, 3}, QuatFromEuler({0, 90, 0}));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "A(Clone)");
  auto* cc = copy->GetComponent<Counter>();
  EXPECT_EQ(cc->speed, 7);
  EXPECT_EQ(cc->buddy.get(), copy->transform().GetChild(0)->gameObject());  // inside: the copy's
  EXPECT_EQ(copy->children()[0]->GetComponent<Counter>()->buddy.get(), h.engine->FindPath("B"));
  EXPECT_NEAR(copy->transform().position().y, 2, 1e-5);
  // A yaw of 90 degrees turns forward from +z to +x.
  EXPECT_NEAR(copy->transform().forward().x, 1, 1e-5);
}

TEST(Lifecycle, DestroyIsDeferredAndReferencesBecomeNull) {
  g_log.clear();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  h.Frames(1);
  GameObject* b = h.engine->FindPath("B");
  Ref<GameObject> ref = b;
  h.engine->Destroy(b);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  h.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_GE(IndexOf("B.OnDisable"), 0);
  EXPECT_LT(IndexOf("B.OnDisable"), IndexOf("B.OnDestroy"));
  EXPECT_FALSE(h.engine->FindPath("A/A1")->GetComponent<Counter>()->buddy);
}

TEST(Lifecycle, QueriesByTypeRunInHierarchyOrder) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  auto all = h.engine->FindObjectsOfType<Counter>(true);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->name(), "A");
  EXPECT_EQ(all[1]->name(), "A1");
  EXPECT_EQ(all[2]->name(), "B");
  EXPECT_EQ(h.engine->FindObjectsOfType<Counter>(false).size(), 3u);
}

TEST(Transform, ParentingLookAtAndRotate) {
  EngineHarness h;
  GameObject* p = h.engine->CreateGameObject("P");
  GameObject* c = h.engine->CreateGameObject("C");
  p->transform().localPosition = {10, 0, 0};
  p->transform().setLocalEulerAngles({0, 90, 0});
  c->transform().localPosition = {0, 0, 5};
  // True keeps the world pose, so C stays at (0, 0, 5) although its parent sits at (10, 0, 0) and
  // is turned.
  c->transform().SetParent(&p->transform(), true);
  EXPECT_NEAR(glm::distance(c->transform().position(), glm::vec3(0, 0, 5)), 0, 1e-4);
  c->transform().SetParent(nullptr, false);
  // Set again because keeping the world pose above changed the local one.
  c->transform().localPosition = {0, 0, 5};
  c->transform().SetParent(&p->transform(), false);  // keeps the local pose
  // The parent's 90 degree yaw turns (0, 0, 5) into (5, 0, 0), and adding its position gives (15,
  // 0, 0).
  EXPECT_NEAR(glm::distance(c->transform().position(), glm::vec3(15, 0, 0)), 0, 1e-4);
  c->transform().LookAt({15, 0, 10});
  EXPECT_NEAR(glm::distance(c->transform().forward(), glm::vec3(0, 0, 1)), 0, 1e-4);
  c->transform().Rotate({0, 1, 0}, 90, Space::World);
  EXPECT_NEAR(glm::distance(c->transform().forward(), glm::vec3(1, 0, 0)), 0, 1e-4);
  glm::vec3 e = EulerFromQuat(QuatFromEuler({10, 20, 30}));
  EXPECT_NEAR(glm::distance(e, glm::vec3(10, 20, 30)), 0, 1e-3);
}

TEST(Lifecycle, SurvivorsOutliveSceneLoads) {
  g_log.clear();
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  GameObject* keep = h.engine->CreateGameObject("Keep");
  keep->AddComponent<Counter>();
  h.engine->DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef = keep, aRef = h.engine->FindPath("A");
  SceneManager::LoadScene("SampleEnd");
  // The load is requested above and takes effect while frames run.
  h.Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SampleEnd");
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(aRef);
  EXPECT_EQ(GameObject::Find("Keep"), keep);
}

TEST(Lifecycle, CopiedListenersPointInsideTheCopy) {
  EngineHarness h;
  // The listener names its target by a path from the scene root, which leads to the original
  // Label; the copy's button must reach its own Label instead.
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "L", "objects": [
    {"name": "Panel", "children": [
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "Panel/Label", "component": "Text", "method": "SetText", "arg": "pressed"}]}]}]}]})"));
  GameObject* copy = h.engine->Instantiate(h.engine->FindPath("Panel"));
  copy->transform().Find("Go")->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(copy->transform().Find("Label")->gameObject()->GetComponent<Text>()->text(), "pressed");
  EXPECT_EQ(h.engine->FindPath("Panel/Label")->GetComponent<Text>()->text(), "");
}
