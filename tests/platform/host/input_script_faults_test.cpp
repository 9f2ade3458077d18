/*
 * Parses two-line scripts, one faulty line followed by one good one, plays them against a
 * one-object scene and checks the logged error and the line counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/host/InputScript.h"
#include "support/EngineHarness.h"

using namespace gl;

// Lines of the wrong shape cost that line and a named error; the good lines around them run.
TEST(InputScriptFaults, EachBadLineIsNamedAndTheScriptGoesOn) {
  struct Case {
    std::string line;
    const char* says;
  } cases[] = {
      {R"({"at": 0.1, "touch": ["a", 2]})", "expected \"touch\": [x, y]"},
      {R"({"at": 0.1, "touch": [1e300, 2]})", "expected \"touch\": [x, y]"},
      {R"({"at": 0.1, "touch": {"x": 1}})", "expected \"touch\": [x, y]"},
      {R"({"at": 0.1, "set": "Box", "component": 7, "field": "x", "value": 1})",
       "expected \"component\" and \"field\" as text"},
      {R"({"at": 1e400})", "not valid JSON"},
      {R"({"at": "soon", "key": "a"})", "expected an action with a number \"at\""},
      {R"({"at": 0.1, "key": )" + std::string(5000, '[') + std::string(5000, ']') + "}",
       "nested deeper than"},
  };
  for (const Case& c : cases) {
    // Cut short because the deeply nested case is over 10,000 characters long.
    SCOPED_TRACE(c.line.substr(0, 60));
    EngineHarness h;
    ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [{"name": "Box"}]})"));
    LogCapture log;
    InputScript s =
        InputScript::Parse(c.line + "\n{\"at\": 0.2, \"key\": \"space\"}\n", "bad.input.jsonl");
    // Twenty frames reach 0.33 s, past both lines' times, so faults that show only when a line is
    // played are logged too.
    for (int f = 1; f <= 20; ++f) {
      s.Feed(f / 60.0);
      h.Frames(1);
    }
    EXPECT_TRUE(log.Contains(std::string("bad.input.jsonl:1: ") + c.says));
    EXPECT_EQ(s.size() + size_t(s.badLines()), 2u);
    // A line refused in parsing gives 1 kept and 1 bad; one that fails only when played gives 2
    // and 0.
    EXPECT_EQ(s.badLines() == 0, s.size() == 2u);
  }
}
