#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/EngineHarness.h"

namespace {
struct Result {
  int code;
  std::string out;
};
Result RunGame(const std::string& args) {
  FILE* p = popen((std::string(GRITLINE_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

// A start that cannot find its scenes says which asset folder it looked in, and an empty build
// list is told as such rather than as a scene named "".
TEST(AssetFolderCommand, AFailedStartNamesTheAssetFolder) {
  std::string empty = EngineHarness::MakeTempDir(), data = EngineHarness::MakeTempDir();
  std::ofstream(empty + "/build.json") << R"({"scenes": []})";
  Result plain = RunGame("--headless --seconds 1 --assets " + empty + " --data-dir " + data);
  EXPECT_EQ(plain.code, 3) << plain.out;
  EXPECT_NE(plain.out.find("the build list " + empty + "/build.json names no scenes"),
            std::string::npos)
      << plain.out;
  Result named = RunGame("--headless --seconds 1 --scene DirtCircuit --assets " + empty +
                         " --data-dir " + data);
  EXPECT_EQ(named.code, 3) << named.out;
  EXPECT_NE(named.out.find("the start scene \"DirtCircuit\" cannot be loaded from the assets in " +
                           empty),
            std::string::npos)
      << named.out;
}

TEST(AssetFolderCommand, PathsTellTheFoldersARunWouldUse) {
  Result given = RunGame("--paths --assets /some/assets --data-dir /some/data");
  EXPECT_EQ(given.code, 0);
  EXPECT_EQ(given.out, "assets\t/some/assets\t(given)\ndata\t/some/data\n");
  // The build tree holds no installed assets, so the source tree's are the ones found.
  Result found = RunGame("--paths --data-dir /some/data");
  EXPECT_EQ(found.out,
            std::string("assets\t") + GRITLINE_ASSET_DIR + "\t(source)\ndata\t/some/data\n");
}

}  // namespace
