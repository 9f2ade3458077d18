#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/racekit/RaceCameraRig.h"
#include "platform/serialize/SceneIO.h"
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
