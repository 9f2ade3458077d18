#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "support/EngineHarness.h"

using namespace gl;

// What each kind of link opens as on the desktop: web pages as they are, store links as the
// store's web page, anything else nothing.
TEST(ApplicationLinks, OnlyWebAddressesAndStorePagesOpen) {
  struct Case {
    const char* link;
    const char* opens;  // "" when refused
  } cases[] = {
      {"https://gritline.app/privacy", "https://gritline.app/privacy"},
      {"http://example.org/a?b=c d", "http://example.org/a?b=c d"},
      {"market://details?id=com.gritline.offroad",
       "https://play.google.com/store/apps/details?id=com.gritline.offroad"},
      {"market://search?q=pub:Gritline", "https://play.google.com/store/search?q=pub:Gritline"},
      {"market://launch?id=x", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"mailto:someone@example.org", ""},
      {"https:", ""},
      {"https:///path", ""},
      {"HTTPS//gritline.app", ""},
      {"-https://gritline.app", ""},
      {"https://gritline.app/\n--new-window", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::WebAddress(c.link), c.opens) << c.link;
}

// A link that opens reaches the host's opener as the address it opens as, and the transcript
// records it either way; a refused link reaches neither and says why.
TEST(ApplicationLinks, TheHostOpensWhatTheTranscriptRecords) {
  EngineHarness h;
  LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://gritline.app/privacy"));  // no opener: recorded only
  std::vector<std::string> opened;
  bool works = true;
  Application::SetLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return works;
  });
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.gritline.offroad"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  works = false;
  EXPECT_TRUE(Application::OpenURL("https://gritline.app/terms"));
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.gritline.offroad",
                        "https://gritline.app/terms"}));
  std::vector<std::string> recorded;
  for (auto& e : Transcript::Captured())
    if (e["ev"] == "url") recorded.push_back(e["value"]);
  EXPECT_EQ(recorded, (std::vector<std::string>{
                          "https://gritline.app/privacy",
                          "https://play.google.com/store/apps/details?id=com.gritline.offroad",
                          "https://gritline.app/terms"}));
  EXPECT_TRUE(log.Contains("OpenURL refused \"file:///etc/passwd\""));
  EXPECT_TRUE(log.Contains("nothing could open \"https://gritline.app/terms\""));
}
