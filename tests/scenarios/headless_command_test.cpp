/*
 * Runs the built game binary as a child process and judges it by what a shell user can see: the
 * exit code, the console text, the transcript file and the stored preferences. A test that starts
 * the binary makes a temporary data folder, runs one or more commands on it, then reads back what
 * they left there. The order of commands inside a test therefore matters, since later ones see the
 * store written by earlier ones. The demo's narrator and the data folder rules are called
 * in-process instead, and two tests fork a helper process, one to hold a folder and one to be
 * signalled.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DataDirLock.h"
#include "platform/core/Json.h"
#include "platform/host/HeadlessHost.h"
#include "shell/samples/DemoNarrator.h"
#include "support/EngineHarness.h"

namespace {
struct Result {
  int code;
  std::string out;
};
// The command goes through popen and so through a shell: args is split at spaces and may not hold
// unquoted shell characters. Stderr is dropped unless withErrors is set, so that exact comparisons
// of the output see stdout alone.
Result RunGritline(const std::string& args, bool withErrors = false) {
  std::string cmd =
      std::string(GRITLINE_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the child and returns a wait status, not the exit code itself, hence
  // WEXITSTATUS.
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}
// A file that cannot be opened gives an empty string, not an error.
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
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before a child opens it.
  std::ofstream(input) << R"({"at": 0.5, "click": "Canvas/Greet"})"
                          "\n";
  // Both runs read the one script in the first folder; only the data folder and the transcript
  // path differ, so neither path may show up in a transcript.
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
  // Frame 30 at 0.5 s is 60 frames per game second (30 / 60 = 0.5), so the label changes on the
  // very frame the click was scheduled for.
  EXPECT_NE(ta.find(R"("f":30,"t":0.5,"rt":0.5,"ev":"text")"), std::string::npos);
}

TEST(HeadlessCommand, ExitCodesAndPrefs) {
  std::string d = EngineHarness::MakeTempDir();
  EXPECT_EQ(RunGritline("--headless --scene NoSuchScene --seconds 1 --data-dir " + d).code, 3);
  EXPECT_EQ(RunGritline("--headless --seconds banana").code, 2);
  EXPECT_EQ(RunGritline("prefs set RaceType --text Elimination --data-dir " + d).code, 0);
  EXPECT_EQ(RunGritline("prefs set Laps --int 3 --data-dir " + d).code, 0);
  EXPECT_EQ(RunGritline("prefs set Vol --float 0.5 --data-dir " + d).code, 0);
  // A set without a type and value is refused as a usage error, and the get after it still finds
  // the 3 stored before.
  EXPECT_EQ(RunGritline("prefs set Laps --data-dir " + d).code, 2);
  EXPECT_EQ(RunGritline("prefs get Laps --data-dir " + d).out, "3\n");
  // The list is sorted by key, not by time of writing: RaceType was set first, yet Laps leads.
  EXPECT_EQ(RunGritline("prefs list --data-dir " + d).out,
            "Laps\tint\t3\nRaceType\ttext\tElimination\nVol\tfloat\t0.5\n");
  Result r = RunGritline("--headless --scene SampleTour --seconds 2 --dump " + d +
                         "/d.json --data-dir " + d);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(Slurp(d + "/d.json").find("\"type\": \"SampleTour\""), std::string::npos);
  // The sample run just made is the only one counted; the failed start on NoSuchScene at the top
  // left no visit in the same folder.
  EXPECT_EQ(RunGritline("prefs get SampleVisits --data-dir " + d).out, "1\n");
}

// A command line that cannot run as asked stops with a plain error and a failing exit before
// anything runs (no transcript is written); `prefs set` warns about values the game won't take.
TEST(HeadlessCommand, BadCommandLinesStopBeforeAnythingRuns) {
  std::string d = EngineHarness::MakeTempDir();
  // The first line is a good action and the second is not JSON, which is why the message expected
  // below counts exactly 1 line.
  std::ofstream(d + "/bad.jsonl") << "{\"at\": 1, \"key\": \"P\"}\nnot json\n";
  // The shared part leaves out --seconds and ends in a space, so that each case can append its own
  // options.
  std::string run =
      "--headless --scene SampleTour --data-dir " + d + " --transcript " + d + "/t.jsonl ";
  struct Case {
    std::string args, says;
  } cases[] = {
      {run + "--seconds -3", "--seconds must be a number of seconds, 0 or more; got -3"},
      {run + "--seconds 2 --dt 0", "--dt must be a frame time above 0 and at most 1 second; got 0"},
      {run + "--seconds 2 --input " + d + "/missing.jsonl", "cannot be read"},
      {run + "--seconds 2 --input " + d + "/bad.jsonl", "1 line(s) that are not actions"},
      {"--screenshot " + d + "/no/such/folder/x.png --scene SampleTour --seconds 1",
       "does not exist"},
      {"prefs list --data-dir /proc/no-store-here", "cannot be opened"},
      {"--demo --scene SampleTour --data-dir " + d, "holds no race to drive"},
      {"prefs set MasterVolume --float nan --data-dir " + d, "NaN is not stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunGritline(c.args, true);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // "e+" is how default stream formatting shortens big numbers, for example a million as 1e+06.
    EXPECT_EQ(r.out.find("e+"), std::string::npos) << "no numbers in full: " << r.out;
    // The cases share one folder, so a transcript left by one of them would fail those after it as
    // well.
    EXPECT_FALSE(std::ifstream(d + "/t.jsonl").good()) << "nothing ran";
  }
  struct Warn {
    std::string args, says;
  } warns[] = {
      {"Laps --text three", "\"Laps\" is read as an int (--int)"},
      {"Laps --int 100000", "\"Laps\" is used in the range 1 to 1000; 100000 will be clamped"},
      {"RaceType --text Sprint",
       "Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination, Drift"},
      {"AiDifficulty --text Medium", "Custom, Easy, Meduim, Hard"},
  };
  for (const Warn& w : warns) {
    Result r = RunGritline("prefs set " + w.args + " --data-dir " + d, true);
    EXPECT_EQ(r.code, 0) << w.args << ": a warning, the value is still stored";
    EXPECT_NE(r.out.find(w.says), std::string::npos) << r.out;
  }
  // By now Laps has been stored as the text "three" and then as 100000. The silence here shows
  // that the warning depends on the value being set, not on the one it replaces.
  EXPECT_EQ(RunGritline("prefs set Laps --int 5 --data-dir " + d, true).out, "")
      << "a good value says nothing";
  // Stderr is merged in, so the whole console reply is compared.
  EXPECT_EQ(RunGritline("prefs get MasterVolume --data-dir " + d, true).out,
            "no value under \"MasterVolume\"\n")
      << "a refused NaN stores nothing";
}

// Two game processes on one data folder would each write back their own copy of the store over
// the other's purchases: while one holds the folder, a second game and a "prefs set" are refused
// with a plain message and touch nothing; reading the store from the side still works.
TEST(HeadlessCommand, ASecondProcessOnTheDataFolderIsRefused) {
  std::string d = EngineHarness::MakeTempDir();
  // The balance has to be stored before the holder starts, because a set is refused from then on.
  ASSERT_EQ(RunGritline("prefs set Currency --int 20000 --data-dir " + d).code, 0);
  // One pipe lets the child report that it has the lock, the other lets the parent tell it to go.
  // Blocking reads on both give the order without any sleeps.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t holder = fork();
  if (holder == 0) {
    // The lock is held for as long as the child waits in its read below; it answers 'y' when the
    // lock was granted and 'n' when it was refused.
    gl::DataDirLock lock(d);
    char c = lock.refused() ? 'n' : 'y';
    (void)!write(fromChild[1], &c, 1);
    (void)!read(toChild[0], &c, 1);
    // _exit keeps the child from going on into the remaining tests and from flushing output
    // buffers copied from the parent. It also skips the lock's destructor, so the folder is freed
    // by the end of the process.
    _exit(0);
  }
  char held = 0;
  // Nothing may be run against the folder before this answer, or the commands below could get
  // there ahead of the holder.
  ASSERT_EQ(read(fromChild[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  struct Case {
    std::string args;
    int code;
  } cases[] = {
      {"--headless --scene SampleTour --seconds 1 --data-dir " + d, gl::kExitFolderInUse},
      {"prefs set Currency --int 18500 --data-dir " + d, gl::kExitFolderInUse},
      {"prefs get Currency --data-dir " + d, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunGritline(c.args, true);
    EXPECT_EQ(r.code, c.code) << r.out;
    if (c.code != 0) {
      // The message must name the holder's own process id, which is what fork returned to the
      // parent.
      EXPECT_NE(r.out.find("the data folder " + d + " is in use by another Gritline (process " +
                           std::to_string(holder) + ")"),
                std::string::npos)
          << r.out;
    }
  }
  // Still 20000 and not 18500: the refused set left the store alone.
  EXPECT_EQ(RunGritline("prefs get Currency --data-dir " + d).out, "20000\n");
  (void)!write(toChild[1], "x", 1);
  // Waiting for the holder to end, rather than just telling it to, makes sure the lock is gone
  // before the next run asks for the folder.
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(RunGritline("--headless --scene SampleTour --seconds 1 --data-dir " + d).code, 0)
      << "free again once the other process has gone";
  EXPECT_EQ(RunGritline("prefs set Currency --int 18500 --data-dir " + d).code, 0);
}

// Without a display the window host says so and exits, rather than playing in SDL's invisible
// fallback driver; a screenshot may still use it.
TEST(WindowCommand, NoDisplayIsAClearError) {
  std::string d = EngineHarness::MakeTempDir();
  // Removing the three variables makes the result the same on a desktop and on a machine without a
  // display, and keeps an inherited SDL driver choice from opening a window anyway.
  auto run = [&](const std::string& args) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                      std::string(GRITLINE_BINARY) + " " + args + " --data-dir " + d + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return Result{WEXITSTATUS(status), out};
  };
  Result play = run("--scene DirtCircuit");
  EXPECT_EQ(play.code, 4) << play.out;
  EXPECT_NE(play.out.find("cannot open a window: no display"), std::string::npos) << play.out;
  // --has-window only answers a question, so its "no" is 1, distinct from the 4 of a game that
  // could not open its window.
  EXPECT_EQ(run("--has-window").code, 1);
  Result shot = run("--screenshot " + d + "/s.png --scene SampleEnd --seconds 0.05");
  EXPECT_EQ(shot.code, 0) << shot.out;
  EXPECT_TRUE(std::ifstream(d + "/s.png").good());
}

// The console demo tells a whole DirtCircuit race (even with the transcript file trimmed to
// one category) and stops at the finish; the narration is thinned to an order every few seconds.
TEST(HeadlessCommand, DemoTellsTheRaceToTheFinish) {
  std::string d = EngineHarness::MakeTempDir();
  // --trace narrows the transcript file only; the narration on stdout must still get the race,
  // text and other events it is made from.
  Result r = RunGritline("--demo --trace scene --transcript " + d + "/t.jsonl --data-dir " + d);
  EXPECT_EQ(r.code, 0);
  std::vector<std::string> lines;
  std::stringstream in(r.out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 8u) << r.out;
  // Gives the index of the first line containing the text, or -1, so the comparisons below set
  // first occurrences against each other.
  auto at = [&](const std::string& what) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(what) != std::string::npos) return int(i);
    return -1;
  };
  // Only presence is checked here, by substring; the three comparisons that follow pin the order.
  for (const char* step :
       {"track DirtCircuit", " 3", " 2", " 1", "GO!", "order: 1 ", "LAP 2/3", "LAP 3/3",
        "RACE COMPLETED", "results: 1 ", "final order: 1 ", "race complete"})
    EXPECT_GE(at(step), 0) << step << "\n" << r.out;
  EXPECT_LT(at("GO!"), at("order: 1 "));
  EXPECT_LT(at("LAP 2/3"), at("LAP 3/3"));
  EXPECT_LT(at("RACE COMPLETED"), at("race complete"));
  EXPECT_EQ(at("--:--"), -1) << r.out;  // no blank placeholders
  const std::string& last = lines[at("final order: 1 ")];
  EXPECT_NE(last.find("6 "), std::string::npos) << last;  // the whole field of six
  EXPECT_NE(last.find("You"), std::string::npos) << last;
  // The file was limited to scene events, so no race event may have reached it.
  EXPECT_EQ(Slurp(d + "/t.jsonl").find("\"race\""), std::string::npos);
}

// Feeds made-up events and checks the lines returned. An order is printed only when it differs
// from the last one printed and enough time has passed: the swap at 9 s comes 1 s after the line
// at 8 s and is held back, the order at 75.25 s equals the printed one, and the swap at 76 s
// passes both tests and reads 1:16.0.
TEST(DemoNarrator, ThinsTheOrderAndFormatsTheClock) {
  DemoNarrator n;
  auto text = [](double t, const char* path, const char* v) {
    return gl::Json{{"t", t}, {"ev", "text"}, {"path", path}, {"value", v}};
  };
  EXPECT_TRUE(n.OnEvent(text(1, "Canvas/RacePanel/Standings", "1  A\n2  B")).empty());  // before GO
  EXPECT_EQ(n.OnEvent(text(7, "Canvas/CountdownText", "GO!")),
            std::vector<std::string>{" 0:07.0  GO!"});
  // The panel's lines, with two spaces after the place, are joined into one line with single
  // spaces and commas.
  EXPECT_EQ(n.OnEvent(text(8, "Canvas/RacePanel/Standings", "1  A\n2  B")),
            std::vector<std::string>{" 0:08.0  order: 1 A, 2 B"});
  EXPECT_TRUE(n.OnEvent(text(9, "Canvas/RacePanel/Standings", "1  B\n2  A")).empty());
  EXPECT_EQ(n.OnEvent(text(75.25, "Canvas/RacePanel/Standings", "1  A\n2  B")).size(),
            0u);  // as printed
  EXPECT_EQ(n.OnEvent(text(76, "Canvas/RacePanel/Standings", "1  B\n2  A")),
            std::vector<std::string>{" 1:16.0  order: 1 B, 2 A"});
  EXPECT_FALSE(n.finished());
  // The finish prints the order again although it has not changed since 76 s, so the story ends
  // with the result.
  auto end = n.OnEvent(gl::Json{{"t", 80.0}, {"ev", "race"}, {"state", "Complete"}});
  EXPECT_EQ(end,
            (std::vector<std::string>{" 1:20.0  final order: 1 B, 2 A", " 1:20.0  race complete"}));
  EXPECT_TRUE(n.finished());
}

TEST(HeadlessCommand, DataDirFollowsXdgRules) {
  // A null xdg means the variable is unset, which is tested apart from set but empty.
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/tmp/xdg", "/home/p", "/tmp/xdg/gritline"},
      {"relative/dir", "/home/p", "/home/p/.local/share/gritline"},  // not absolute: ignored
      {"", "/home/p", "/home/p/.local/share/gritline"},
      {nullptr, "/home/p", "/home/p/.local/share/gritline"},
  };
  // The values are copied into strings because setenv may invalidate the pointers getenv returned.
  // They are put back at the end since this runs in the test process itself, whose later tests and
  // child processes inherit the environment.
  std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(gl::DefaultDataDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  setenv("HOME", oldHome.c_str(), 1);
  // A variable that was empty before comes back unset; the cases above show that the folder rule
  // treats the two alike.
  if (oldXdg.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

// Without a sound device (as on CI) the console holds the game's own lines only: no ALSA or
// SDL chatter, and one line saying which audio back end plays.
TEST(WindowCommand, ConsoleHoldsOnlyTheGamesLines) {
  std::string d = EngineHarness::MakeTempDir();
  // XDG_RUNTIME_DIR is removed so that a library's complaint about its absence would land in the
  // captured output, where the search for its name finds it.
  std::string cmd = "SDL_VIDEODRIVER=offscreen env -u XDG_RUNTIME_DIR " +
                    std::string(GRITLINE_BINARY) + " --screenshot " + d +
                    "/s.png --scene SampleTour --seconds 0.1 --data-dir " + d + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
  EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
  // The second search starts one character past the first hit, so any further "Audio: " fails the
  // test.
  size_t first = out.find("Audio: ");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Audio: ", first + 1), std::string::npos) << "said once: " << out;
}

// SIGTERM closes the window at once and the run ends as a quit.
TEST(WindowCommand, SigtermQuitsAtOnce) {
  std::string d = EngineHarness::MakeTempDir();
  // exec makes the game replace the shell, so the pid from fork is the game's own; without it the
  // signal would go to the shell.
  std::string cmd = "SDL_VIDEODRIVER=offscreen exec " + std::string(GRITLINE_BINARY) +
                    " --scene SampleTour --transcript " + d + "/t.jsonl --data-dir " + d +
                    " >/dev/null 2>&1";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    // Reached only if the shell could not be started; the child must not return into the test
    // runner.
    _exit(127);
  }
  // Until the scene has committed its visit (or the window could not open at all).
  bool started = false;
  // Sleeps at most 400 times 25 ms, 10 s in all, plus the time the queries take. Polling with
  // prefs get works because reading is allowed while the game holds the folder.
  for (int i = 0; i < 400 && !started; ++i) {
    usleep(25000);
    started = RunGritline("prefs get SampleVisits --data-dir " + d).out == "1\n";
    int status = 0;
    // A child that has already ended is collected here and the test is skipped, so the kill below
    // never aims at a process that was reaped.
    if (waitpid(pid, &status, WNOHANG) == pid)
      GTEST_SKIP() << "no window under the offscreen driver";
  }
  ASSERT_TRUE(started);
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // An exit code means something only after a normal exit; a process killed by the signal itself
  // would fail here.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string t = Slurp(d + "/t.jsonl");
  EXPECT_NE(t.rfind("\"ev\":\"quit\""), std::string::npos) << "the run ends as a quit";
}

// The window host writes the same transcript as a headless run, log lines included.
TEST(WindowCommand, TranscriptHoldsTheLog) {
  std::string d = EngineHarness::MakeTempDir();
  std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(GRITLINE_BINARY) + " --screenshot " +
                    d + "/s.png --scene DirtCircuit --seconds 0.05 --transcript " + d +
                    "/t.jsonl --data-dir " + d + " >/dev/null 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::string t = Slurp(d + "/t.jsonl");
  EXPECT_NE(t.find(R"("ev":"scene","name":"DirtCircuit")"), std::string::npos) << t.substr(0, 400);
  // The pattern stops before the message's closing quote, so whatever follows "Scenery" is left
  // open.
  EXPECT_NE(t.find(R"("ev":"log","level":"info","msg":"StaticBatch on Scenery)"), std::string::npos)
      << t.substr(0, 400);
}

// A played run tells when its first frame was shown, in milliseconds since start-up; with
// --startup-time it prints that figure and quits there, as a quit.
TEST(WindowCommand, FirstFrameIsTimedFromStartUp) {
  std::string d = EngineHarness::MakeTempDir();
  std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(GRITLINE_BINARY) +
                    " --startup-time --scene SampleTour --transcript " + d +
                    "/t.jsonl --data-dir " + d + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  Result r{0, ""};
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  r.code = WEXITSTATUS(pclose(p));
  ASSERT_EQ(r.code, 0) << r.out;
  double printed = -1;
  // sscanf returns the number of values read, so 1 means the leading words matched and a figure
  // followed them.
  ASSERT_EQ(std::sscanf(r.out.c_str(), "first frame %lf ms after start-up", &printed), 1) << r.out;
  EXPECT_GT(printed, 0);
  std::ifstream in(d + "/t.jsonl");
  int firstFrames = 0;
  bool quitAfter = false;
  for (std::string line; std::getline(in, line);) {
    gl::Json j = gl::Json::parse(line);
    if (j["ev"] == "first_frame") {
      ++firstFrames;
      // The console figure may be rounded, so the allowance is 0.05 ms plus a thousandth of it:
      // 0.25 ms for a printed 200.
      EXPECT_NEAR(j["ms"].get<double>(), printed, 0.05 + printed * 1e-3);
    }
    // Turns true at a quit that follows exactly one first frame and then stays true; a quit before
    // the first frame does not count, and a second first frame clears it.
    quitAfter = firstFrames == 1 && (quitAfter || j["ev"] == "quit");
  }
  EXPECT_EQ(firstFrames, 1);
  EXPECT_TRUE(quitAfter);
}

// The kill test and the soak read these lines: a frame's writes are followed by a "store" line
// of the same frame once they are committed, and memory is told on game time.
TEST(HeadlessCommand, TranscriptTellsEachCommitAndTheMemory) {
  std::string d = EngineHarness::MakeTempDir();
  ASSERT_EQ(RunGritline("--headless --scene SampleTour --seconds 4 --memory-every 1 --data-dir " +
                        d + " --trace prefs,store,memory --transcript " + d + "/t.jsonl")
                .code,
            0);
  std::ifstream in(d + "/t.jsonl");
  std::vector<gl::Json> lines;
  for (std::string raw; std::getline(in, raw);) lines.push_back(gl::Json::parse(raw));
  std::vector<double> sampled;
  int writes = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const gl::Json& e = lines[i];
    if (e["ev"] == "memory") {
      // A floor of about 1 MB catches a reading that is zero or in the wrong unit.
      EXPECT_GT(e["rss_kb"].get<long>(), 1000) << e.dump();
      sampled.push_back(e["rt"].get<double>());
    }
    if (e["ev"] != "prefs") continue;
    ++writes;
    // Looks ahead to the next commit, passing over other writes on the way, so several writes in
    // one frame may share one store line. The frame number has to match, which rules out a commit
    // put off to a later frame.
    size_t j = i + 1;
    while (j < lines.size() && lines[j]["ev"] != "store") ++j;
    ASSERT_LT(j, lines.size()) << "no commit after " << e.dump();
    EXPECT_EQ(lines[j]["f"], e["f"]);
    EXPECT_EQ(lines[j]["ok"], true);
  }
  EXPECT_GT(writes, 0);
  // Four seconds sampled every second give five readings: a first one, then those near 1, 2, 3 and
  // 4 s. The allowance of 0.02 s is a little more than one frame of 1/60 s.
  ASSERT_EQ(sampled.size(), 5u);
  for (size_t k = 1; k < sampled.size(); ++k) EXPECT_NEAR(sampled[k], double(k), 0.02);
}
