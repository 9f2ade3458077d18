/*
 * Loads a scene in a new engine for each table row, fires one button's click event and compares
 * the addresses a recording opener collected with the single one expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/ui/Button.h"
#include "support/EngineHarness.h"

// Every link control of the shipped screens reaches the host's opener (the desktop's browser)
// with the web address it stands for, and nothing else does.
TEST(OutboundLinks, TheScreensLinksReachTheBrowser) {
  struct Case {
    const char* scene;
    const char* button;
    const char* opens;
  } cases[] = {
      {"SplashScreen", "Canvas/PrivacyPanel/PrivacyLink", "https://gritline.app/privacy"},
      {"MainMenu", "Canvas/SettingsPanel/Links/Privacy", "https://gritline.app/privacy"},
      {"MainMenu", "Canvas/SettingsPanel/Links/Rate",
       "https://play.google.com/store/apps/details?id=com.gritline.offroad"},
      {"MainMenu", "Canvas/SettingsPanel/Links/MoreGames",
       "https://play.google.com/store/apps/developer?id=Gritline%20Games"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    gl::EngineOptions o;
    EngineHarness h(o, true);
    // A failed ASSERT here or below returns from the whole test, so the remaining rows don't run.
    ASSERT_TRUE(h.engine->LoadFirstScene(c.scene));
    h.Frames(2);
    std::vector<std::string> opened;
    // Set before the click, so the address lands in this row's list.
    gl::Application::SetLinkOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    gl::GameObject* g = h.engine->FindPath(c.button);
    ASSERT_TRUE(g && g->GetComponent<gl::Button>());
    g->GetComponent<gl::Button>()->onClick.Invoke();
    // Comparing whole lists means no call, a second call or a different address each fails.
    EXPECT_EQ(opened, std::vector<std::string>{c.opens});
  }
}
