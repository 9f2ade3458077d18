#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/host/InputScript.h"
#include "platform/render/Camera.h"
#include "support/EngineHarness.h"

using namespace gl;

// A scripted finger reports each line's phase on one frame only, as a real finger does: a
// "moved" line moves it once and it then rests, so a drag does not run on by itself.
TEST(InputScriptTouch, EachPhaseIsSeenOnceThenTheFingerRests) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [{"name": "Box"}]})"));
  InputScript s = InputScript::Parse(R"({"at": 0.1, "touch": [100, 100], "phase": "began"}
{"at": 0.2, "touch": [300, 100], "phase": "moved"}
{"at": 0.5, "touch": [300, 100], "phase": "ended"})",
                                     "touch.input.jsonl");
  std::vector<TouchPhase> phases;
  float travelled = 0;
  for (int f = 1; f <= 45; ++f) {
    s.Feed(f / 60.0);
    h.Frames(1);
    if (Input::touchCount() == 0) continue;
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    phases.push_back(t.phase);
    travelled += t.deltaPosition.x;
  }
  auto count = [&](TouchPhase p) { return std::count(phases.begin(), phases.end(), p); };
  EXPECT_EQ(count(TouchPhase::Began), 1);
  EXPECT_EQ(count(TouchPhase::Moved), 1);
  EXPECT_EQ(count(TouchPhase::Ended), 1);
  EXPECT_EQ(count(TouchPhase::Stationary), int(phases.size()) - 3);
  EXPECT_EQ(phases.back(), TouchPhase::Ended);
  // The one move carries the whole distance, whatever the screen's scale.
  float expected = 200.f * float(Camera::screenSize().x) / 1280.f;
  EXPECT_FLOAT_EQ(travelled, expected);
}
