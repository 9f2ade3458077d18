#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/EngineHarness.h"

using namespace gl;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string NestedChildren(int depth) {
  std::string s = R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) s = R"({"name": "N", "children": [)" + s + "]}";
  return s;
}

// A scene with one good object beside the bad one, so a test sees the rest still load.
std::string WithGood(const std::string& bad) {
  return R"({"name": "T", "objects": [{"name": "Good"}, )" + bad + "]}";
}

}  // namespace

// Each fault a mutated scene file held that once aborted or overflowed the stack is now an
// error line naming the file and the place, and the rest of the scene loads.
TEST(SceneFaults, OutOfRangeNumbersAreNamedAndTheRestLoads) {
  struct Case {
    const char* object;
    const char* says;
  } cases[] = {
      {R"({"name": "A", "transform": {"position": [1e39, 0, 0]}})",
       "$.objects[1].transform.position"},
      {R"({"name": "A", "components": [{"type": "PathCircuit", "smoothSteps": 1e300}]})",
       "smoothSteps: expected a 32-bit whole number"},
      {R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1e300, 1]}]})",
       "objects[1].components[0].size"},
      {R"({"name": "A", "components": [{"type": "TerrainCollider", "heights": [0, 1e40, 0, 0]}]})",
       "heights[1]: the number 1e+40 is out of range"},
      {R"({"name": "A", "layer": 18446744073709551615})", "objects[1].layer"},
      {R"({"name": "A", "layer": -9223372036854775807})", "objects[1].layer"},
      {R"({"name": "A", "components": [{"type": "BoxCollider", "size": [1, 1, 1e999]}]})",
       "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    EngineHarness h;
    LogCapture log;
    bool loaded = h.LoadSceneText(WithGood(c.object), "Faulty");
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_TRUE(log.Contains("Faulty.scene.json")) << "the line names the file";
    if (std::string(c.says) != "not valid JSON") {
      ASSERT_TRUE(loaded);
      h.Frames(2);
      EXPECT_NE(h.engine->FindPath("Good"), nullptr);
      EXPECT_NE(h.engine->FindPath("A"), nullptr);
    }
  }
}

TEST(SceneFaults, NestingBeyondTheLimitIsRefusedWithoutRecursing) {
  struct Case {
    std::string object;
    bool loads;
  } cases[] = {
      {R"({"name": "A", "tag": )" + Repeat("[", 200000) + Repeat("]", 200000) + "}", false},
      {R"({"name": "A", "tag": )" + Repeat(R"({"a": )", 50000) + "1" + Repeat("}", 50000) + "}",
       false},
      {NestedChildren(20000), false},
      // Text holding brackets is not nesting.
      {R"({"name": "A", "tag": ")" + Repeat("[{", 5000) + R"("})", true},
      {NestedChildren(40), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.substr(0, 40));
    EngineHarness h;
    LogCapture log;
    EXPECT_EQ(h.LoadSceneText(WithGood(c.object), "Deep"), c.loads);
    EXPECT_EQ(log.Contains("Deep.scene.json: nested"), !c.loads);
  }
}
