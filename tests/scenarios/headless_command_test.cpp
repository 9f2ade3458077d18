#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EngineHarness.h"

namespace {
struct Result {
  int code;
  std::string out;
};
Result RunGritline(const std::string& args) {
  std::string cmd = std::string(GRITLINE_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(HeadlessCommand, SameSeedGivesTheSameTranscript) {
  std::string a = EngineHarness::MakeTempDir(), b = EngineHarness::MakeTempDir();
  std::string input = a + "/in.jsonl";
  std::ofstream(input) << R"({"at": 0.5, "click": "Canvas/Greet"})" "\n";
  for (auto& d : {a, b})
    ASSERT_EQ(RunGritline("--headless --scene SampleTour --seconds 5 --seed 7 --data-dir " + d +
                  " --input " + input + " --transcript " + d + "/t.jsonl")
                  .code,
              0);
  std::string ta = Slurp(a + "/t.jsonl");
  EXPECT_EQ(ta, Slurp(b + "/t.jsonl"));
  EXPECT_NE(ta.find(R"("ev":"text","path":"Canvas/Label","value":"Hello from an input script")"),
            std::string::npos);
  EXPECT_NE(ta.find(R"("ev":"scene","name":"SampleEnd")"), std::string::npos);
  EXPECT_NE(ta.find(R"("f":30,"t":0.5,"rt":0.5,"ev":"text")"), std::string::npos);
}

TEST(HeadlessCommand, ExitCodesAndPrefs) {
  std::string d = EngineHarness::MakeTempDir();
  EXPECT_EQ(RunGritline("--headless --scene NoSuchScene --seconds 1 --data-dir " + d).code, 3);
  EXPECT_EQ(RunGritline("--headless --seconds banana").code, 2);
  EXPECT_EQ(RunGritline("prefs set RaceType --text Elimination --data-dir " + d).code, 0);
  EXPECT_EQ(RunGritline("prefs set Laps --int 3 --data-dir " + d).code, 0);
  EXPECT_EQ(RunGritline("prefs set Vol --float 0.5 --data-dir " + d).code, 0);
  EXPECT_EQ(RunGritline("prefs set Laps --data-dir " + d).code, 2);
  EXPECT_EQ(RunGritline("prefs get Laps --data-dir " + d).out, "3\n");
  EXPECT_EQ(RunGritline("prefs list --data-dir " + d).out,
            "Laps\tint\t3\nRaceType\ttext\tElimination\nVol\tfloat\t0.5\n");
  Result r = RunGritline("--headless --scene SampleTour --seconds 2 --dump " + d + "/d.json --data-dir " + d);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(Slurp(d + "/d.json").find("\"type\": \"SampleTour\""), std::string::npos);
  EXPECT_EQ(RunGritline("prefs get SampleVisits --data-dir " + d).out, "1\n");
}
