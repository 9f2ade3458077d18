#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/serialize/SceneIO.h"
#include "platform/serialize/TemplateExpand.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineHarness.h"

using namespace gl;
namespace fs = std::filesystem;

namespace {

// A throw-away asset folder with the templates a case needs.
struct TemplateFolder {
  std::string dir = EngineHarness::MakeTempDir();
  TemplateFolder() {
    fs::copy_file(std::string(GRITLINE_TEST_FIXTURES) + "/race_assets/layers.json",
                  dir + "/layers.json");
    Write("build.json", R"({"scenes": []})");
  }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(dir + "/" + rel).parent_path());
    std::ofstream(dir + "/" + rel) << text;
  }
};

struct ErrorLog {
  std::vector<std::string> lines;
  int sink = Log::AddSink([this](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) lines.push_back(m);
  });
  ~ErrorLog() { Log::RemoveSink(sink); }
  bool Has(std::initializer_list<std::string> parts) const {
    for (auto& l : lines) {
      bool all = true;
      for (auto& p : parts) all = all && l.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

// A panel with a title, a button whose listener and a camera rig that point inside the panel
// through template-relative references, and one that points out at a scene object.
const char* kPanel = R"({"name": "Panel", "children": [
  {"name": "Title", "components": [{"type": "Text", "text": "Title"}]},
  {"name": "Close", "components": [{"type": "Button", "onClick": [
     {"target": "Title", "component": "Text", "method": "NoSuchOp"}]}]},
  {"name": "Rig", "components": [{"type": "RaceCameraRig",
     "startingGridCamera": {"ref": "Title"}, "playerCamera": {"ref": ""},
     "cinematicCamera": {"ref": "/World"}}]}]})";

// A screen that nests two panels, overriding the second's title.
const char* kScreen = R"({"name": "Screen", "children": [
  {"name": "Left", "template": "templates/Panel"},
  {"name": "Right", "template": "templates/Panel", "overrides": [
     {"path": "Title", "component": "Text", "fields": {"text": "Right side"}}]}]})";

// An engine on an asset folder that holds the panel and the screen.
class TemplateExpand : public ::testing::Test {
 protected:
  static EngineOptions On(const TemplateFolder& f) {
    f.Write("templates/Panel.json", kPanel);
    f.Write("templates/Screen.json", kScreen);
    EngineOptions o;
    o.assetDir = f.dir;
    return o;
  }
  TemplateFolder assets;
  EngineHarness h{On(assets)};
  ErrorLog log;
};

}  // namespace

// References into an instance and inside nested instances resolve where the objects ended up;
// overrides set fields, flags and transforms and add children and components.
TEST_F(TemplateExpand, ReferencesReachIntoInstancesAndOverridesApply) {
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "World"},
    {"name": "Canvas", "template": "templates/Screen", "transform": {"position": [1, 2, 3]},
     "overrides": [
       {"path": "Left/Title", "component": "Text", "fields": {"text": "Left side"}},
       {"path": "Left/Close", "active": false},
       {"path": "Right", "transform": {"position": [5, 0, 0]},
        "addComponents": [{"type": "Text", "text": "added"}],
        "addChildren": [{"name": "Extra", "template": "templates/Panel"}]}]},
    {"name": "Caller", "components": [{"type": "Button", "onClick": [
       {"target": "Canvas/Right/Close", "component": "Button", "method": "Press"}]}]}]})"));
  h.Frames(1);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  Engine& e = *h.engine;
  auto text = [&](const char* p) { return e.FindPath(p)->GetComponent<Text>()->text(); };
  EXPECT_EQ(text("Canvas/Left/Title"), "Left side");
  EXPECT_EQ(text("Canvas/Right/Title"), "Right side");
  EXPECT_EQ(text("Canvas/Right/Extra/Title"), "Title");
  EXPECT_EQ(text("Canvas/Right"), "added");
  EXPECT_FALSE(e.FindPath("Canvas/Left/Close")->activeSelf());
  EXPECT_EQ(e.FindPath("Canvas")->transform().localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(e.FindPath("Canvas/Right")->transform().localPosition, glm::vec3(5, 0, 0));

  // Each copy of the panel points at its own title, its own root and the scene's World.
  for (const std::string root : {"Canvas/Left", "Canvas/Right", "Canvas/Right/Extra"}) {
    SCOPED_TRACE(root);
    auto* rig = e.FindPath(root + "/Rig")->GetComponent<RaceCameraRig>();
    EXPECT_EQ(rig->startingGridCamera.get(), e.FindPath(root + "/Title"));
    EXPECT_EQ(rig->playerCamera.get(), e.FindPath(root));
    EXPECT_EQ(rig->cinematicCamera.get(), e.FindPath("World"));
    auto* close = e.FindPath(root + "/Close")->GetComponent<Button>();
    EXPECT_EQ(close->onClick.persistent.at(0).target.get(), e.FindPath(root + "/Title"));
  }
  auto* caller = e.FindPath("Caller")->GetComponent<Button>();
  EXPECT_EQ(caller->onClick.persistent.at(0).target.get(), e.FindPath("Canvas/Right/Close"));

  // The dump is the expanded scene, and it loads again into the same dump.
  Json first = DumpWorld(e);
  EXPECT_EQ(first.dump().find("\"template\""), std::string::npos);
  first.erase("persistent");
  ASSERT_TRUE(h.LoadSceneText(first.dump(), "Again"));
  h.Frames(1);
  Json second = DumpWorld(e);
  second.erase("persistent");
  second["name"] = first["name"];
  EXPECT_EQ(first, second);
  EXPECT_TRUE(log.lines.empty());
}

// Faults in an instance are logged with the file, the JSON path and the template; the rest of
// the scene and the rest of the overrides still load.
TEST_F(TemplateExpand, BadInstancesAreLoggedAndTheRestLoads) {
  assets.Write("templates/A.json",
               R"({"name": "A", "children": [{"name": "B", "template": "templates/B"}]})");
  assets.Write("templates/B.json",
               R"({"name": "B", "children": [{"name": "A", "template": "templates/A"}]})");
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "World"},
    {"name": "Loop", "template": "templates/A"},
    {"name": "Gone", "template": "templates/Missing"},
    {"name": "P", "template": "templates/Panel", "overrides": [
       {"path": "Nowhere", "active": false},
       {"path": "Title", "component": "Text", "fields": {"colour": "#ff0000", "text": "kept"}},
       {"path": "Title", "component": "Button", "fields": {"interactable": false}},
       {"path": "Close", "active": false}]},
    {"name": "Survivor"}]})",
                              "Broken"));
  h.Frames(1);
  Engine& e = *h.engine;
  EXPECT_TRUE(log.Has({"templates/A -> templates/B -> templates/A"}));
  // The loop is cut where it closes: the outer copies stay, the one that would repeat is empty.
  ASSERT_NE(e.FindPath("Loop/B/A"), nullptr);
  EXPECT_TRUE(e.FindPath("Loop/B/A")->children().empty());
  EXPECT_TRUE(log.Has({"Broken.scene.json", "$.objects[2].template", "templates/Missing"}));
  EXPECT_TRUE(log.Has(
      {"Broken.scene.json", "$.objects[3].overrides[0].path", "Nowhere", "templates/Panel"}));
  EXPECT_TRUE(
      log.Has({"Broken.scene.json", "$.objects[3].overrides[1].fields.colour", "templates/Panel"}));
  EXPECT_TRUE(log.Has({"$.objects[3].overrides[2].component", "no Button", "templates/Panel"}));
  EXPECT_EQ(e.FindPath("P/Title")->GetComponent<Text>()->text(), "kept");
  EXPECT_FALSE(e.FindPath("P/Close")->activeSelf());
  EXPECT_NE(e.FindPath("Gone"), nullptr);
  EXPECT_NE(e.FindPath("Survivor"), nullptr);
  EXPECT_EQ(log.lines.size(), 5u) << "nothing but the faults above";
}

// An instance can drop a component its template has (the first of that type), and one it lacks
// is logged by name while the rest of the instance loads.
TEST_F(TemplateExpand, OverridesRemoveComponents) {
  assets.Write("templates/Car.json", R"({"name": "Car", "tag": "Player", "components": [
    {"type": "Text", "text": "driver"}, {"type": "Button"}]})");
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Mine", "template": "templates/Car"},
    {"name": "Theirs", "template": "templates/Car", "tag": "Untagged", "overrides": [
       {"path": "", "removeComponents": ["Button", "Rigidbody", 3]},
       {"path": "", "component": "Text", "fields": {"text": "computer"}}]}]})",
                              "Variants"));
  h.Frames(1);
  Engine& e = *h.engine;
  ASSERT_NE(e.FindPath("Mine")->GetComponent<Button>(), nullptr);
  GameObject* theirs = e.FindPath("Theirs");
  EXPECT_EQ(theirs->GetComponent<Button>(), nullptr);
  EXPECT_EQ(theirs->GetComponent<Text>()->text(), "computer");
  EXPECT_EQ(theirs->tag, "Untagged");
  EXPECT_TRUE(log.Has({"$.objects[1].overrides[0].removeComponents[1]", "no Rigidbody to remove",
                       "templates/Car"}));
  EXPECT_TRUE(log.Has({"$.objects[1].overrides[0].removeComponents[2]", "component type name"}));
  EXPECT_EQ(log.lines.size(), 2u);
}

// A template placed at run time may itself hold instances; their references stay inside the copy.
TEST_F(TemplateExpand, RunTimeInstancesOfNestedTemplates) {
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [{"name": "World"}]})"));
  Engine& e = *h.engine;
  auto tmpl = TemplateRef{"templates/Screen"}.Load();
  ASSERT_NE(tmpl, nullptr);
  GameObject* a =
      e.InstantiateTemplate(*tmpl, "templates/Screen", {}, glm::quat(1, 0, 0, 0), nullptr);
  GameObject* b =
      e.InstantiateTemplate(*tmpl, "templates/Screen", {}, glm::quat(1, 0, 0, 0), nullptr);
  ASSERT_TRUE(a && b);
  for (GameObject* s : {a, b}) {
    auto* rig = s->transform().Find("Right/Rig")->gameObject()->GetComponent<RaceCameraRig>();
    EXPECT_EQ(rig->startingGridCamera.get(), s->transform().Find("Right/Title")->gameObject());
    EXPECT_EQ(rig->cinematicCamera.get(), e.FindPath("World"));
    EXPECT_EQ(s->transform().Find("Right/Title")->gameObject()->GetComponent<Text>()->text(),
              "Right side");
  }
  EXPECT_TRUE(log.lines.empty());
}

// Chains and fan-outs of templates stop at a bound with one line that names the templates
// involved; the objects before the bound and the rest of the scene still load.
TEST_F(TemplateExpand, ChainsAndFanOutsStopAtABoundAndTheRestLoads) {
  // Forty one-line templates, each an instance of the next.
  const int chain = int(kMaxTemplateDepth) + 8;
  for (int i = 0; i < chain; ++i)
    assets.Write("templates/C" + std::to_string(i) + ".json", R"({"name": "C)" + std::to_string(i) +
                                                                  R"(", "template": "templates/C)" +
                                                                  std::to_string(i + 1) + R"("})");
  assets.Write("templates/C" + std::to_string(chain) + ".json", R"({"name": "End"})");
  // Eight levels of ten children, each placing the next level: 10^8 objects if unbounded.
  for (int level = 0; level < 8; ++level) {
    std::string children;
    for (int k = 0; k < 10; ++k)
      children += std::string(k ? ", " : "") + R"({"name": "N)" + std::to_string(k) +
                  R"(", "template": "templates/F)" + std::to_string(level + 1) + R"("})";
    assets.Write("templates/F" + std::to_string(level) + ".json",
                 R"({"name": "F", "children": [)" + children + "]}");
  }
  assets.Write("templates/F8.json", R"({"name": "Leaf"})");

  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Chain", "template": "templates/C0"},
    {"name": "Fan", "template": "templates/F0"},
    {"name": "Late", "template": "templates/Panel"},
    {"name": "Survivor"}]})",
                              "Big"));
  h.Frames(1);
  Engine& e = *h.engine;
  ASSERT_EQ(log.lines.size(), 2u) << "one line for each bound";
  EXPECT_TRUE(log.Has({"nest more than 32 deep", "templates/C0 -> templates/C1 -> ",
                       "templates/C31 -> templates/C32"}));
  EXPECT_TRUE(log.Has({"more than 50000 objects", "templates/F0 -> templates/F1 -> "}));
  EXPECT_NE(e.FindPath("Chain"), nullptr);
  EXPECT_NE(e.FindPath("Fan/N0/N0/N0/N0/N0/N0/N0"), nullptr);
  EXPECT_NE(e.FindPath("Survivor"), nullptr);
  // Past the bound nothing more expands, so the panel after the fan-out stays an empty object.
  ASSERT_NE(e.FindPath("Late"), nullptr);
  EXPECT_TRUE(e.FindPath("Late")->children().empty());
  size_t objects = 0;
  std::function<void(GameObject*)> count = [&](GameObject* g) {
    ++objects;
    for (auto& ch : g->children()) count(ch.get());
  };
  count(e.FindPath("Fan"));
  EXPECT_LE(objects, kMaxExpandedObjects + 100);
}

// A field that holds the wrong thing is named with what it held, and the rest loads.
TEST_F(TemplateExpand, FieldFaultsNameTheFieldAndWhatItHeld) {
  struct Case {
    const char* override_;
    std::vector<std::string> line;
  } cases[] = {
      {R"("index": 1e20)",
       {"$.objects[0].overrides[0].index", "a whole number from 0", "got a number (1e+20)"}},
      {R"("index": "x")", {"$.objects[0].overrides[0].index", "got text \"x\""}},
      {R"("index": -1)", {"$.objects[0].overrides[0].index", "got a number (-1)"}},
      {R"("index": 0.5)", {"$.objects[0].overrides[0].index", "got a number (0.5)"}},
      {R"("index": 1)", {"$.objects[0].overrides[0].component", "has no Text number 1"}},
      // Keys the object lacked, added before the fields: the fields still land on the component.
      {R"("index": 0, "active": false, "transform": {"position": [1, 2, 3]})", {}},
      {R"("index": 0, "transform": {"position": [1, 2]})",
       {"position", "expected a list of 3 numbers, got a list of 2"}},
      {R"("index": 0, "transform": {"scale": [1, "x", 3]})",
       {"scale", "expected a list of 3 numbers, got a list of 3 whose item 1 is text \"x\""}},
      {R"("index": 0, "transform": {"rotation": [0, 1e39, 0]})",
       {"rotation", "got a list of 3 whose item 1, 1e+39, is out of range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.override_);
    log.lines.clear();
    ASSERT_TRUE(h.LoadSceneText(std::string(R"({"name": "T", "objects": [
      {"name": "P", "template": "templates/Panel", "overrides": [
         {"path": "Title", "component": "Text", )") +
                                    c.override_ + R"(, "fields": {"text": "set"}}]},
      {"name": "Survivor"}, {"name": "World"}]})",
                                "Fields"));
    h.Frames(1);
    ASSERT_EQ(log.lines.size(), c.line.empty() ? 0u : 1u);
    if (c.line.empty()) {
      EXPECT_EQ(h.engine->FindPath("P/Title")->GetComponent<Text>()->text(), "set");
    }
    for (const std::string& part : c.line)
      EXPECT_NE(log.lines[0].find(part), std::string::npos) << log.lines[0];
    EXPECT_NE(h.engine->FindPath("Survivor"), nullptr);
  }
}
