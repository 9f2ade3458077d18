/*
 * Checks how text that may be broken UTF-8 is tested, repaired, counted and cut, and how a repair
 * is logged. One table holds the functions to each other: text is valid exactly when repair leaves
 * it unchanged, and its length counts each bad byte as one character.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

using namespace gl;

namespace {
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD
}

// Marks are per byte, not per broken sequence. In the last row e2 expects two continuation bytes
// but c3 follows 82, so e2 and 82 each become a mark and c3 85 survives, giving length 3.
TEST(Utf8, RepairKeepsWholeCharactersAndReplacesEachBadByte) {
  struct Case {
    const char* what;
    std::string in;
    std::string repaired;
    size_t length;
  } cases[] = {
      {"ascii", "Rex", "Rex", 3},
      {"two-, three- and four-byte characters", "\u00c5\u20ac\U0001F697", "\u00c5\u20ac\U0001F697",
       3},
      {"bytes ff fe", "\xff\xfe", kBad + kBad, 2},
      {"cut inside a character", "a\xc3", "a" + kBad, 2},
      {"a lone continuation byte", "a\x85z", "a" + kBad + "z", 3},
      {"an overlong slash", "\xc0\xaf", kBad + kBad, 2},
      {"a surrogate", "\xed\xa0\x80", kBad + kBad + kBad, 3},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kBad + kBad + kBad + kBad, 4},
      {"a bad lead before a good character", "\xe2\x82\xc3\x85", kBad + kBad + "\u00c5", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.repaired);
    EXPECT_EQ(RepairUtf8(c.in), c.repaired);
    EXPECT_TRUE(IsValidUtf8(RepairUtf8(c.in)));
    EXPECT_EQ(Utf8Length(c.in), c.length);
  }
}

TEST(Utf8, APrefixCountsCharactersAndNeverSplitsOne) {
  std::string name = "a\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5\u00c5";  // 9 characters, 17 bytes
  // The limit is in characters: 16 covers all 9, while a limit of 16 bytes would split the last
  // one.
  EXPECT_EQ(Utf8Prefix(name, 16), name);
  EXPECT_EQ(Utf8Prefix(name, 3), "a\u00c5\u00c5");
  EXPECT_EQ(Utf8Prefix(name, 0), "");
  EXPECT_EQ(Utf8Prefix("\U0001F697\U0001F697", 1), "\U0001F697");
}

TEST(Utf8, ARepairWarnsOnceNamingTheSourceAndWritersNeverThrow) {
  LogCapture log;
  EXPECT_EQ(RepairUtf8("fine", "Preference \"PlayerName\""), "fine");
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(RepairUtf8("\xff\xfe", "Preference \"PlayerName\""), kBad + kBad);
  // Two bad bytes, but one warning for the whole string.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.lines()[0].msg.find("Preference \"PlayerName\""), std::string::npos);

  Json j = {{"text", std::string("a\xc3")}};
  EXPECT_EQ(DumpJson(j), "{\"text\":\"a" + kBad + "\"}");
}
