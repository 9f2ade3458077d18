/*
 * Writes templates that place themselves into a temporary asset folder, loads a scene that uses
 * them and checks that the placing ends. Self names itself, while Ping and Pong name each other,
 * so the loop must be found through a chain as well as directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/TemplateInstance.h"
#include "support/EngineHarness.h"

using namespace gl;
namespace fs = std::filesystem;

// A template that places itself, directly or through another, is placed once and named,
// where it used to fill the tree until the stack ran out.
TEST(TemplateCycle, ATemplateThatPlacesItselfStopsWithANamedLine) {
  std::string dir = EngineHarness::MakeTempDir();
  fs::copy_file(std::string(GRITLINE_TEST_FIXTURES) + "/race_assets/layers.json",
                dir + "/layers.json");
  fs::create_directories(dir + "/templates");
  std::ofstream(dir + "/build.json") << R"({"scenes": []})";
  // Gives the JSON of one object whose TemplateInstance places the given template; it serves for
  // both template files and scene objects.
  auto place = [](const char* name, const char* tmpl) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "TemplateInstance", "template": {"template": ")" + tmpl +
           R"("}}]})";
  };
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // engine starts.
  std::ofstream(dir + "/templates/Self.json") << place("Self", "templates/Self");
  std::ofstream(dir + "/templates/Ping.json") << place("Ping", "templates/Pong");
  std::ofstream(dir + "/templates/Pong.json") << place("Pong", "templates/Ping");
  EngineOptions o;
  o.assetDir = dir;
  EngineHarness h(o);
  LogCapture log;
  ASSERT_TRUE(h.LoadSceneText("{\"name\": \"T\", \"objects\": [" + place("A", "templates/Self") +
                              ", " + place("B", "templates/Ping") + "]}"));
  // Several frames, so a complaint repeated every frame would push the counts past one.
  h.Frames(3);
  EXPECT_EQ(log.Count("the template templates/Self places itself"), 1);
  EXPECT_EQ(log.Count("the template templates/Ping places itself"), 1);
  GameObject* a = h.engine->FindPath("A");
  ASSERT_NE(a, nullptr);
  GameObject* once = a->GetComponent<TemplateInstance>()->instance();
  ASSERT_NE(once, nullptr);
  // The first copy stands, but its own TemplateInstance has placed nothing: that is where the loop
  // is cut.
  EXPECT_EQ(once->GetComponent<TemplateInstance>()->instance(), nullptr);
}
