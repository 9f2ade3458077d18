#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "support/EngineHarness.h"

// A panel that stops the game to ask or to pause sits on a backing nothing reads through: the
// race's "GO!", the level's objective or a garage screen showing under a question or a level's
// result leaves the player unsure what is live.
TEST(OpaquePanels, PauseAndQuestionPanelsHideWhatLiesUnder) {
  struct Case {
    const char* scene;
    const char* backing;
  };
  for (const Case& c :
       {Case{"DirtCircuit", "Canvas/PausedPanel/Shade"},
        Case{"GamePlay", "LevelCanvas/PausePanel/Shade"},
        Case{"GamePlay", "LevelCanvas/FailPanel/Shade"},
        Case{"GamePlay", "LevelCanvas/CompletePanel/Shade"},
        Case{"MainMenu", "Canvas/ExitPanel/Box"}, Case{"MainMenu", "Canvas/PromptPanel/Box"}}) {
    EngineHarness h({}, true);
    ASSERT_TRUE(h.engine->LoadFirstScene(c.scene)) << c.scene;
    gl::GameObject* backing = h.engine->FindPath(c.backing);
    ASSERT_TRUE(backing) << c.scene << ": no " << c.backing;
    gl::Image* face = backing->GetComponent<gl::Image>();
    ASSERT_TRUE(face) << c.backing;
    EXPECT_EQ(face->color.a, 1.f) << c.scene << ": " << c.backing << " is see-through";
  }
}
