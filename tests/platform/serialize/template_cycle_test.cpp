#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/TemplateExpand.h"
#include "platform/serialize/TemplateInstance.h"
#include "support/EngineHarness.h"

using namespace gl;
namespace fs = std::filesystem;

namespace {
// An asset folder with nothing but layers, an empty build list and a templates folder.
std::string AssetFolder() {
  std::string dir = EngineHarness::MakeTempDir();
  fs::copy_file(std::string(GRITLINE_TEST_FIXTURES) + "/race_assets/layers.json",
                dir + "/layers.json");
  fs::create_directories(dir + "/templates");
  std::ofstream(dir + "/build.json") << R"({"scenes": []})";
  return dir;
}

// An object whose TemplateInstance places `tmpl`.
std::string Placer(const std::string& name, const std::string& tmpl) {
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "TemplateInstance", "template": {"template": ")" + tmpl +
         R"("}}]})";
}
}  // namespace

// A template that places itself, directly or through another, is placed once and named,
// where it used to fill the tree until the stack ran out.
TEST(TemplateCycle, ATemplateThatPlacesItselfStopsWithANamedLine) {
  std::string dir = AssetFolder();
  std::ofstream(dir + "/templates/Self.json") << Placer("Self", "templates/Self");
  std::ofstream(dir + "/templates/Ping.json") << Placer("Ping", "templates/Pong");
  std::ofstream(dir + "/templates/Pong.json") << Placer("Pong", "templates/Ping");
  EngineOptions o;
  o.assetDir = dir;
  EngineHarness h(o);
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText("{\"name\": \"T\", \"objects\": [" + Placer("A", "templates/Self") +
                              ", " + Placer("B", "templates/Ping") + "]}"));
  h.Frames(3);
  EXPECT_EQ(log.Count("the template templates/Self places itself"), 1);
  EXPECT_EQ(log.Count("the template templates/Ping places itself"), 1);
  GameObject* a = h.engine->FindPath("A");
  ASSERT_NE(a, nullptr);
  GameObject* once = a->GetComponent<TemplateInstance>()->instance();
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->GetComponent<TemplateInstance>()->instance(), nullptr);
}

// Templates that each place ten of the next stop at the bound with one line, where six levels
// used to make a million objects; the chain is bounded the same way.
TEST(TemplateCycle, FanOutsAndLongChainsStopWithANamedLine) {
  std::string dir = AssetFolder();
  for (int level = 0; level < 6; ++level) {
    std::string children;
    for (int k = 0; k < 10; ++k)
      children += (k ? ", " : "") +
                  Placer("N" + std::to_string(k), "templates/F" + std::to_string(level + 1));
    std::ofstream(dir + "/templates/F" + std::to_string(level) + ".json")
        << R"({"name": "F", "children": [)" + children + "]}";
  }
  std::ofstream(dir + "/templates/F6.json") << R"({"name": "Leaf"})";
  const int chain = int(kMaxTemplateDepth) + 8;
  for (int i = 0; i < chain; ++i)
    std::ofstream(dir + "/templates/C" + std::to_string(i) + ".json")
        << Placer("C", "templates/C" + std::to_string(i + 1));
  std::ofstream(dir + "/templates/C" + std::to_string(chain) + ".json") << R"({"name": "End"})";

  EngineOptions o;
  o.assetDir = dir;
  EngineHarness h(o);
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText("{\"name\": \"T\", \"objects\": [" + Placer("Fan", "templates/F0") +
                              ", " + Placer("Chain", "templates/C0") +
                              ", {\"name\": \"Survivor\"}]}"));
  h.Frames(2);
  EXPECT_EQ(log.Count("more than 50000 objects at templates/F0 -> templates/F1"), 1);
  EXPECT_EQ(log.Count("templates nest more than 32 deep: templates/C0 -> templates/C1 -> "), 1);
  EXPECT_NE(h.engine->FindPath("Survivor"), nullptr);
  size_t objects = 0;
  std::function<void(GameObject*)> count = [&](GameObject* g) {
    ++objects;
    for (auto& ch : g->children()) count(ch.get());
  };
  count(h.engine->FindPath("Fan"));
  EXPECT_LE(objects, kMaxExpandedObjects + 100);
}
