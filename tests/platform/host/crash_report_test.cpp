#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/CrashReport.h"
#include "support/EngineHarness.h"

namespace {
namespace fs = std::filesystem;

struct CrashCase {
  const char* how;
  int signal;         // what ends the child
  const char* cause;  // what the report says happened
};

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

// A real game process crashes on purpose once its first scene is active; its report must be in
// its data folder, say what happened and where, and end with the run's own transcript lines.
TEST_P(CrashReport, AChildThatCrashesLeavesAReportInItsDataFolder) {
  if (!gl::CrashReportsAvailable()) GTEST_SKIP() << "this build writes no crash reports";
  const CrashCase& c = GetParam();
  std::string dir = EngineHarness::MakeTempDir();
  std::string cmd = std::string("GRITLINE_CRASH_TEST=") + c.how + " " + GRITLINE_BINARY +
                    " --headless --scene SampleTour --seconds 2 --data-dir " + dir + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string console;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) console.append(buf, n);
  int status = pclose(p);
  // popen runs the child under sh, which either becomes it or reports its death as 128 + signal.
  ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal))
      << "status " << status << "; console:\n"
      << console;

  std::string report;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("crash-", 0) == 0) report = entry.path().string();
  ASSERT_FALSE(report.empty()) << "no crash-*.txt in " << dir << "; console:\n" << console;
  EXPECT_NE(console.find("a crash report is in " + report), std::string::npos) << console;

  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  std::string r = text.str();
  EXPECT_NE(r.find(std::string("Gritline ") + GRITLINE_VERSION + " crashed: " + c.cause),
            std::string::npos)
      << r;
  // Symbolised: the frames name the game's own functions and sources, not bare addresses.
  EXPECT_NE(r.find("RunHeadless"), std::string::npos) << r;
  EXPECT_NE(r.find("main.cpp"), std::string::npos) << r;
  EXPECT_NE(r.find(R"("ev":"scene","name":"SampleTour")"), std::string::npos) << r;
}

INSTANTIATE_TEST_SUITE_P(
    FatalSignalAndUncaughtException, CrashReport,
    ::testing::Values(CrashCase{"signal", SIGSEGV, "SIGSEGV"},
                      CrashCase{"exception", SIGABRT,
                                "an uncaught exception: a crash the test asked for"}),
    [](const auto& info) { return std::string(info.param.how); });

}  // namespace
