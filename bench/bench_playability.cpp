// How the races play, measured headless over many seeds on every track: lap times per
// difficulty, where the player's car finishes on autopilot, how many racers lose their race on
// lap 1, respawns, whether the timed modes can be finished and what a drift race scores. Then
// the career levels driven with the keys: how much of each level's clock a practised driver and
// a newcomer have left at the finish.
//
//   build/bench/bench_playability [--seeds N] [--jobs N] [--tracks A,B] [--types Level,..]
//
// --jobs processes race at once, each one race after another with an engine per race.
// BENCH_VERBOSE=1 lists each key script and checkpoint race; BENCH_LOG=1 keeps the races' log
// lines (respawns say why) on stderr.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentManifest.h"
#include "KeyScriptDriver.h"
#include "app/AllTypes.h"
#include "career/GameManager.h"
#include "career/Level_Complete_Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/RacerStats.h"
#include "progress/save_data.h"
#include "race/RaceManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kLevels[] = {"Easy", "Meduim", "Hard"};

struct Job {
  std::string track, type, level;
  int seed = 1;
  int laps = 3;
  float keyOffset = 0;  // a key script at the wheel, this wide of the path (type "Keys")
  float keyGrip = 0;
  float keyLine = 0;  // on the path: the racing line's half width the script drives, 0 the centre
  int careerLevel = -1;   // type "Level": the level index driven with the keys
  bool newcomer = false;  // type "Level": the clumsy key script
  // type "Level": the career car driven (CurrentPlayer: 0 Rover, 1 Sprinter, 2 Hauler)
  int careerCar = 0;
};

// On the levels that teach, at least this much of the clock (s) is left when the practised key
// script reaches the finish, and the newcomer's script still gets there in time.
constexpr float kPractisedMargin = 5.f;
const float kLevelGrips[] = {6.f, 8.f, 10.f, 12.f, 15.f, 18.f, 22.f};
constexpr float kNewcomerGrip = 10.f;

// What one race gave, as one line of numbers the parent reads back.
struct Result {
  std::vector<std::vector<float>> laps;  // per racer, its lap times
  std::vector<int> lap1Order;            // racer indices in the order they finished lap 1
  std::vector<int> finishOrder;          // racer indices in the order they finished the race
  std::vector<std::string> levels;       // per racer
  int player = -1;
  int playerPlace = 0;
  int respawns = 0;
  int racers = 0;
  bool playerFinished = false;
  // The least the player's clock showed over a timed race: how much slower the car could
  // have been and still finished (the time a checkpoint adds as the car finishes is no spare).
  float timeLeft = 0;
  int trapsPassed = 0;
  float drift = 0;
  float keyOffset = 0;  // the key script's mean distance from the path on its timed laps (m)

  std::string Encode() const {
    std::ostringstream o;
    o << racers << ' ' << player << ' ' << playerPlace << ' ' << respawns << ' ' << playerFinished
      << ' ' << timeLeft << ' ' << trapsPassed << ' ' << drift << ' ' << keyOffset << '\n';
    for (size_t i = 0; i < laps.size(); ++i) {
      o << levels[i] << ' ' << laps[i].size();
      for (float l : laps[i]) o << ' ' << l;
      o << '\n';
    }
    auto list = [&](const std::vector<int>& v) {
      o << v.size();
      for (int x : v) o << ' ' << x;
      o << '\n';
    };
    list(lap1Order);
    list(finishOrder);
    return o.str();
  }
  static Result Decode(const std::string& s) {
    std::istringstream in(s);
    Result r;
    in >> r.racers >> r.player >> r.playerPlace >> r.respawns >> r.playerFinished >> r.timeLeft >>
        r.trapsPassed >> r.drift >> r.keyOffset;
    r.laps.resize(std::max(r.racers, 0));
    r.levels.resize(r.laps.size());
    for (int i = 0; i < r.racers; ++i) {
      size_t n = 0;
      in >> r.levels[i] >> n;
      r.laps[i].resize(n);
      for (auto& l : r.laps[i]) in >> l;
    }
    auto list = [&](std::vector<int>& v) {
      size_t n = 0;
      in >> n;
      v.resize(n);
      for (int& x : v) in >> x;
    };
    list(r.lap1Order);
    list(r.finishOrder);
    return r;
  }
};

// A career level on dirt with the key script at the wheel. timeLeft is the level's clock as the
// car enters the finish (below 0: that much over the limit); playerFinished says it got there
// within three minutes.
Result RunLevelJob(const Job& job) {
  RegisterAllTypes();
  gl::Log::SetStderr(std::getenv("BENCH_LOG") != nullptr);
  gl::EngineOptions o;
  o.seed = uint64_t(job.seed);
  gl::Engine e(o);
  save_data::instance().CurrentLevel = job.careerLevel;
  save_data::instance().CurrentPlayer = job.careerCar;
  Result r;
  r.racers = 1;
  r.player = 0;
  r.laps.resize(1);
  r.levels = {"Keys"};
  if (!e.LoadFirstScene("GamePlay")) return r;
  KeyScriptDriver keys =
      job.newcomer ? KeyScriptDriver::Newcomer(job.keyGrip) : KeyScriptDriver(0, job.keyGrip);
  keys.OnOpenCourse();
  gl::RacerStats* car = nullptr;
  constexpr float kLifted = 1000;
  bool clockLifted = false;
  for (int f = 0; f < 60 * 180; ++f) {
    e.Frame(kFrame, kFrame, [&] {
      if (car) keys.Feed(e, *car);
    });
    if (car && std::getenv("BENCH_TRACE") && f % 60 == 0) {
      glm::vec3 p = car->transform().position();
      std::fprintf(stderr, "level %d%s t %.0f pos %.0f %.0f dist %.0f v %.1f\n", job.careerLevel,
                   job.newcomer ? " newcomer" : "", e.time().time, p.x, p.z, car->distance,
                   glm::length(car->gameObject()->GetComponent<gl::Rigidbody>()->velocity()));
    }
    if (!car)
      for (gl::RacerStats* s : e.FindObjectsOfType<gl::RacerStats>())
        if (s->CompareTag("Player")) car = s;
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->currentLevel()) continue;
    // The clock is lifted out of reach once it runs, so a run over the limit still shows by
    // how much.
    if (!clockLifted && RaceManager::instance && RaceManager::instance->timeLevelCheck) {
      gm->currentLevel()->LevelTime += kLifted;
      clockLifted = true;
    }
    auto* line = Level_Complete_Collider::instance.get();
    auto* trigger = line ? line->gameObject()->GetComponent<gl::Collider>() : nullptr;
    // The finish shuts its trigger as the car enters it.
    if (trigger && !trigger->enabled()) {
      r.timeLeft = gm->currentLevel()->LevelTime - kLifted;
      r.playerFinished = true;
      break;
    }
  }
  return r;
}

Result RunJob(const Job& job) {
  if (job.type == "Level") return RunLevelJob(job);
  RegisterAllTypes();
  gl::Log::SetStderr(std::getenv("BENCH_LOG") != nullptr);
  gl::EngineOptions o;
  o.seed = uint64_t(job.seed);
  o.autopilot = job.type != "Keys";
  o.autopilotLevel = std::getenv("BENCH_LEVEL") ? std::getenv("BENCH_LEVEL") : job.level;
  gl::Engine e(o);
  bool keys = job.type == "Keys";
  e.prefs().SetString("RaceType", keys ? "Circuit" : job.type);
  int opponents = std::getenv("BENCH_OPPONENTS") ? std::atoi(std::getenv("BENCH_OPPONENTS")) : 5;
  e.prefs().SetInt("Opponents", keys || job.type == "Drift" ? 0 : opponents);
  e.prefs().SetInt("Laps", job.laps);
  e.prefs().SetString("AiDifficulty", job.level.empty() ? "Meduim" : job.level);
  Result r;
  if (!e.LoadFirstScene(job.track)) return r;
  std::vector<gl::RacerStats*> racers;
  std::vector<glm::vec3> last;
  std::vector<int> lastLaps;
  std::vector<float> lastTrap;
  KeyScriptDriver keyDriver(job.keyOffset, job.keyGrip, job.keyLine);
  double completeAt = -1;
  float leastLeft = 1e9f;
  for (int f = 0; f < 60 * 400; ++f) {
    e.Frame(kFrame, kFrame, [&] {
      if (keys && !racers.empty()) keyDriver.Feed(e, *racers[size_t(r.player)]);
    });
    RaceManager* rm = RaceManager::instance;
    if (!rm) continue;
    if (racers.empty()) {
      racers = e.FindObjectsOfType<gl::RacerStats>();
      if (racers.empty()) continue;
      r.racers = int(racers.size());
      r.laps.resize(racers.size());
      for (size_t i = 0; i < racers.size(); ++i) {
        last.push_back(racers[i]->transform().position());
        lastLaps.push_back(racers[i]->laps);
        lastTrap.push_back(0);
        bool isPlayer = racers[i]->gameObject()->CompareTag("Player");
        if (isPlayer) r.player = int(i);
        auto* ai = racers[i]->gameObject()->GetComponent<gl::AiDriver>();
        int lvl = ai ? int(ai->difficulty) : 0;
        r.levels.push_back(isPlayer && keys ? "Keys"
                                            : gl::EnumInfo<gl::AiDriver::AiDifficulty>::names[lvl]);
      }
    }
    bool allDone = true;
    for (size_t i = 0; i < racers.size(); ++i) {
      gl::RacerStats& s = *racers[i];
      glm::vec3 p = s.transform().position();
      // A respawn puts the car down somewhere else between two frames.
      if (glm::length(p - last[i]) > 6.f) ++r.respawns;
      last[i] = p;
      if (s.laps > lastLaps[i] && s.laps >= 1 && int(r.laps[i].size()) < s.laps) {
        r.laps[i].push_back(s.lastLapTime);
        if (s.laps == 1) r.lap1Order.push_back(int(i));
        if (s.laps == job.laps) r.finishOrder.push_back(int(i));
      }
      lastLaps[i] = std::max(lastLaps[i], s.laps);
      if (s.speedTrapTotal > lastTrap[i] + 1e-3f) {
        if (int(i) == r.player) ++r.trapsPassed;
        lastTrap[i] = s.speedTrapTotal;
      }
      allDone = allDone && (int(r.laps[i].size()) >= job.laps || s.knockedOut);
      if (keys) allDone = int(keyDriver.crossings().size()) > job.laps;
    }
    gl::RacerStats& me = *racers[size_t(r.player)];
    if (std::getenv("BENCH_TRACE") && f % 300 == 0) {
      glm::vec3 p = me.transform().position();
      std::fprintf(stderr,
                   "t %.0f pos %.0f %.0f %.0f dist %.0f laps %d ko %d crossings %zu speed %.1f "
                   "respawns %d timer %.1f\n",
                   e.time().time, p.x, p.y, p.z, me.distance, me.laps, me.knockedOut,
                   keyDriver.crossings().size(),
                   glm::length(me.gameObject()->GetComponent<gl::Rigidbody>()->velocity()),
                   r.respawns, me.raceTimer);
    }
    if (rm->raceHasStarted() && me.racing()) leastLeft = std::min(leastLeft, me.raceTimer);
    if (me.finished && r.playerPlace == 0) {
      r.playerPlace = me.rank;
      r.playerFinished = !me.knockedOut;
      r.timeLeft = leastLeft;
    }
    r.drift = me.driftPoints;
    if (rm->_raceState == gl::RaceState::Complete && completeAt < 0) completeAt = e.time().time;
    if (me.knockedOut) break;
    if (job.type == "Drift" && completeAt >= 0) break;
    if (allDone) break;
    // Stragglers get a minute after the player's finish.
    if (completeAt >= 0 && e.time().time > completeAt + 60) break;
  }
  if (r.player < 0) r.player = 0;
  if (keys && !r.laps.empty()) {
    const auto& c = keyDriver.crossings();
    r.laps[size_t(r.player)].clear();
    for (size_t k = 1; k < c.size(); ++k) r.laps[size_t(r.player)].push_back(c[k] - c[k - 1]);
    r.keyOffset = keyDriver.meanOffset();
  }
  return r;
}

// Runs every job on --jobs worker processes. Each worker races one job after another, each
// in an engine of its own, taking the next job's number from a pipe they share, and writes
// "number size\n" and the encoded result to a pipe of its own.
std::vector<Result> RunAll(const std::vector<Job>& jobs, int parallel) {
  std::vector<Result> results(jobs.size());
  int queue[2];
  if (pipe(queue) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  struct Worker {
    pid_t pid;
    int fd;
    std::string text;
  };
  std::vector<Worker> workers;
  for (int w = 0; w < std::min<int>(parallel, int(jobs.size())); ++w) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("pipe");
      std::exit(1);
    }
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      close(queue[1]);
      for (const Worker& other : workers) close(other.fd);
      uint32_t job = 0;
      // A read of a few bytes from a pipe is never split, so no two workers take one job.
      while (read(queue[0], &job, sizeof job) == ssize_t(sizeof job)) {
        std::string text = RunJob(jobs[job]).Encode();
        text = std::to_string(job) + ' ' + std::to_string(text.size()) + '\n' + text;
        size_t off = 0;
        while (off < text.size()) {
          ssize_t n = write(fds[1], text.data() + off, text.size() - off);
          if (n <= 0) _exit(1);
          off += size_t(n);
        }
      }
      _exit(0);
    }
    close(fds[1]);
    workers.push_back({pid, fds[0], {}});
  }
  close(queue[0]);
  // The numbers fill less than a pipe's buffer unless there are many thousand jobs; past
  // that the write waits for the workers to take some.
  for (uint32_t j = 0; j < jobs.size(); ++j)
    if (write(queue[1], &j, sizeof j) != ssize_t(sizeof j)) {
      std::perror("write");
      std::exit(1);
    }
  close(queue[1]);

  size_t done = 0;
  std::vector<pollfd> open;
  for (const Worker& w : workers) open.push_back({w.fd, POLLIN, 0});
  while (!open.empty()) {
    if (poll(open.data(), open.size(), -1) < 0) {
      std::perror("poll");
      std::exit(1);
    }
    for (size_t i = 0; i < open.size();) {
      Worker& w = *std::find_if(workers.begin(), workers.end(),
                                [&](const Worker& x) { return x.fd == open[i].fd; });
      ssize_t n = 0;
      if (open[i].revents) {
        char buf[4096];
        n = read(w.fd, buf, sizeof buf);
        if (n > 0) w.text.append(buf, size_t(n));
      }
      // Every whole record read so far.
      for (size_t nl; (nl = w.text.find('\n')) != std::string::npos;) {
        std::istringstream head(w.text.substr(0, nl));
        size_t job = 0, size = 0;
        head >> job >> size;
        if (w.text.size() < nl + 1 + size) break;
        if (job < results.size()) results[job] = Result::Decode(w.text.substr(nl + 1, size));
        w.text.erase(0, nl + 1 + size);
        ++done;
        std::fprintf(stderr, "\r%zu/%zu races", done, jobs.size());
      }
      if (open[i].revents && n <= 0) {
        close(w.fd);
        open.erase(open.begin() + long(i));
      } else {
        ++i;
      }
    }
  }
  for (const Worker& w : workers) waitpid(w.pid, nullptr, 0);
  std::fprintf(stderr, "\n");
  if (done != jobs.size())
    std::fprintf(stderr, "%zu of %zu races gave no result\n", jobs.size() - done, jobs.size());
  return results;
}

float Median(std::vector<float> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

// One row per career level: its clock, what the practised key script (the best of its corner
// speeds) and the newcomer's script have left of it at the finish. False when one of the first
// levels does not teach as it should.
bool ReportLevels(const std::vector<Job>& jobs, const std::vector<Result>& res) {
  std::map<int, float> practised, newcomer;
  std::map<int, float> practisedGrip;
  for (size_t j = 0; j < jobs.size(); ++j) {
    const Job& job = jobs[j];
    if (job.type != "Level") continue;
    float left = res[j].playerFinished ? res[j].timeLeft : -999.f;
    if (job.newcomer) {
      newcomer[job.careerLevel] = left;
    } else if (!practised.count(job.careerLevel) || left > practised[job.careerLevel]) {
      practised[job.careerLevel] = left;
      practisedGrip[job.careerLevel] = job.keyGrip;
    }
  }
  if (practised.empty()) return true;
  bool fits = true;
  std::printf(
      "\n== career levels with the keys (dirt, career car %d; seconds left on the clock at the "
      "finish, below 0 that much over it, - never there) ==\nlevel  limit  practised (grip)  "
      "newcomer\n",
      jobs.empty() ? 0 : jobs.back().careerCar);
  auto shown = [](float left) {
    char buf[16];
    std::snprintf(buf, sizeof buf, left < -900 ? "    -" : "%5.1f", left);
    return std::string(buf);
  };
  gl::Json levels = content::Records("levels");
  for (auto& [level, left] : practised) {
    float late = newcomer.count(level) ? newcomer[level] : -999.f;
    bool teaching = level < content::kTeachingLevels;
    bool ok = !teaching || (left >= kPractisedMargin && late > 0);
    fits = fits && ok;
    float limit =
        level < int(levels.size()) ? levels[size_t(level)]["limits"].value("time", 0.f) : 0.f;
    std::printf("%5d  %5.0f  %s (%4.0f)     %s%s\n", level, limit, shown(left).c_str(),
                practisedGrip[level], shown(late).c_str(), ok ? "" : "  DOES NOT TEACH");
  }
  return fits;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 20;
  int parallel = std::max(1, int(std::thread::hardware_concurrency()) - 2);
  std::vector<std::string> tracks = content::TrackScenes();
  const std::string driftTrack = content::TrackWithRaceType("Drift");
  bool withKeys = true;
  std::vector<std::string> types;  // empty: every kind of race
  int careerCar = 0;               // the career car the levels are driven with
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seeds" && i + 1 < argc)
      seeds = std::atoi(argv[++i]);
    else if (a == "--jobs" && i + 1 < argc)
      parallel = std::max(1, std::atoi(argv[++i]));
    else if (a == "--tracks" && i + 1 < argc)
      tracks = Split(argv[++i]);
    else if (a == "--no-keys")
      withKeys = false;
    else if (a == "--types" && i + 1 < argc)
      types = Split(argv[++i]);
    else if (a == "--car" && i + 1 < argc)
      careerCar = std::atoi(argv[++i]);
    else {
      std::fprintf(
          stderr,
          "usage: %s [--seeds N] [--jobs N] [--tracks A,B] [--types Circuit,Keys,..] [--no-keys] "
          "[--car N]\n",
          argv[0]);
      return 2;
    }
  }
  // The key scripts: on the path at a few corner speeds (the practised driver's best is the
  // fastest of them) and 15 m wide of it at the same speeds.
  const float kKeyGrips[] = {6.f, 8.f, 10.f, 12.f, 15.f, 18.f, 22.f};
  std::vector<Job> jobs;
  for (const std::string& t : tracks) {
    for (int s = 1; s <= seeds; ++s) {
      for (const char* lvl : kLevels) jobs.push_back({t, "Circuit", lvl, s});
      jobs.push_back({t, "Checkpoints", "Meduim", s});
      jobs.push_back({t, "SpeedTrap", "Meduim", s, 2});
      if (t == driftTrack) {
        jobs.push_back({t, "Drift", "Meduim", s, 3});
      }
    }
    if (withKeys)
      for (float g : kKeyGrips)
        for (float off : {0.f, 15.f, -1.f}) {
          // -1: on the path as practised, along the racing line a Hard driver uses.
          if (off < 0)
            jobs.push_back({t, "Keys", "", 1, 3, 0.f, g, 5.5f});
          else
            jobs.push_back({t, "Keys", "", 1, 3, off, g});
        }
  }
  if (withKeys)
    for (int level = 0; level < content::LevelCount(); ++level) {
      for (float g : kLevelGrips) {
        Job j{"GamePlay", "Level", "", 1};
        j.careerLevel = level;
        j.keyGrip = g;
        j.careerCar = careerCar;
        jobs.push_back(j);
      }
      Job n{"GamePlay", "Level", "", 1};
      n.careerLevel = level;
      n.keyGrip = kNewcomerGrip;
      n.newcomer = true;
      n.careerCar = careerCar;
      jobs.push_back(n);
    }
  if (!types.empty())
    std::erase_if(jobs, [&](const Job& j) {
      return std::find(types.begin(), types.end(), j.type) == types.end();
    });
  std::vector<Result> res = RunAll(jobs, parallel);

  std::printf(
      "Playability over %d seeds (circuit races: 6 racers, 3 laps, the field and the "
      "player's autopilot at one level)\n",
      seeds);
  for (const std::string& t : tracks) {
    if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.track == t; }))
      continue;
    std::printf("\n== %s ==\n", t.c_str());
    std::map<std::string, std::vector<float>> lapsBy;
    std::map<std::string, std::vector<int>> places;
    int racerRaces = 0, respawns = 0, lap1Lost = 0, lap1Counted = 0, hardChanged = 0, hardRaces = 0;
    int cpDone = 0, cpRaces = 0, trapsPassed = 0, trapsTotal = 0, trapRaces = 0;
    std::vector<float> spare, drift;
    // The best later lap of each key script run, and how far off the path each wide one ran.
    std::vector<float> keyOn, keyWide, wideOffsets, keyLine;
    for (size_t j = 0; j < jobs.size(); ++j) {
      const Job& job = jobs[j];
      if (job.track != t) continue;
      const Result& r = res[j];
      if (job.type == "Circuit") {
        racerRaces += r.racers;
        respawns += r.respawns;
        places[job.level].push_back(r.playerPlace);
        // Lap 1 lost: the first lap against the racer's best later lap, beyond what lap 1
        // costs the field as a rule (the run to the line, the crowd at the first bend).
        std::vector<float> extra(size_t(r.racers), NAN);
        std::vector<float> all;
        for (int i = 0; i < r.racers; ++i) {
          const auto& l = r.laps[size_t(i)];
          for (size_t k = 1; k < l.size(); ++k) lapsBy[job.level].push_back(l[k]);
          if (l.size() >= 2) {
            float best = *std::min_element(l.begin() + 1, l.end());
            extra[size_t(i)] = l[0] - best;
            all.push_back(extra[size_t(i)]);
          }
        }
        float usual = Median(all);
        for (float x : extra) {
          if (std::isnan(x)) continue;
          ++lap1Counted;
          if (x - usual > 5.f) ++lap1Lost;
        }
        if (job.level == std::string("Hard")) {
          ++hardRaces;
          std::vector<int> a = r.lap1Order, b = r.finishOrder;
          if (a != b) ++hardChanged;
        }
      } else if (job.type == "Checkpoints") {
        ++cpRaces;
        if (std::getenv("BENCH_VERBOSE"))
          std::printf("  checkpoints seed %d: %s, %.1f s to spare\n", job.seed,
                      r.playerFinished ? "finished" : "timed out", r.timeLeft);
        if (r.playerFinished) {
          ++cpDone;
          spare.push_back(r.timeLeft);
        }
      } else if (job.type == "SpeedTrap") {
        ++trapRaces;
        trapsPassed += r.trapsPassed;
        trapsTotal += 2 * job.laps;
      } else if (job.type == "Drift") {
        drift.push_back(r.drift);
      } else if (job.type == "Keys") {
        const auto& l = r.laps.empty() ? std::vector<float>{} : r.laps[size_t(r.player)];
        if (l.size() >= 2) {
          float best = *std::min_element(l.begin() + 1, l.end());
          (job.keyOffset > 0 ? keyWide : job.keyLine > 0 ? keyLine : keyOn).push_back(best);
          if (job.keyOffset > 0) wideOffsets.push_back(r.keyOffset);
        }
        if (std::getenv("BENCH_VERBOSE"))
          std::printf(
              "  keys grip %.0f offset %.0f line %.1f: %zu laps, best later lap %.2f, respawns %d, "
              "%.1f m off the path on average\n",
              job.keyGrip, job.keyOffset, job.keyLine, l.size(),
              l.size() >= 2 ? *std::min_element(l.begin() + 1, l.end()) : 0.f, r.respawns,
              r.keyOffset);
      }
    }
    float easy = Median(lapsBy["Easy"]), mid = Median(lapsBy["Meduim"]),
          hard = Median(lapsBy["Hard"]);
    std::printf(
        "lap time medians (laps 2-3): Easy %.2f s  Meduim %.2f s  Hard %.2f s  "
        "(Easy %+.0f %% on Hard)\n",
        easy, mid, hard, (easy / hard - 1) * 100);
    for (const char* lvl : kLevels) {
      int count[7] = {};
      for (int p : places[lvl]) count[std::clamp(p, 0, 6)]++;
      std::printf(
          "player on autopilot at %-6s finishing places 1..6: %d %d %d %d %d %d  (dnf %d)\n", lvl,
          count[1], count[2], count[3], count[4], count[5], count[6], count[0]);
    }
    std::printf("racers losing >5 s on lap 1: %.1f %% (%d of %d)\n",
                lap1Counted ? 100.f * lap1Lost / lap1Counted : 0.f, lap1Lost, lap1Counted);
    std::printf("order after lap 1 changed by the finish: %d of %d Hard races\n", hardChanged,
                hardRaces);
    std::printf("respawns per 100 racer-races: %.1f\n",
                racerRaces ? 100.f * respawns / racerRaces : 0.f);
    std::printf(
        "checkpoint races finished (autopilot Meduim, 3 laps): %d of %d, median %.1f s to spare "
        "(the least on the clock)\n",
        cpDone, cpRaces, Median(spare));
    std::printf("speed traps passed (autopilot Meduim, 2 laps): %d of %d\n", trapsPassed,
                trapsTotal);
    if (!drift.empty())
      std::printf("drift race (autopilot Meduim): median %.0f points, min %.0f, max %.0f\n",
                  Median(drift), *std::min_element(drift.begin(), drift.end()),
                  *std::max_element(drift.begin(), drift.end()));
    if (!keyOn.empty()) {
      // Hard is held to the best lap any key script drove, on the centre or on the racing line;
      // the price of running wide is against the script that keeps to the centre of the road.
      float bestOn = *std::min_element(keyOn.begin(), keyOn.end());
      float bestAny = keyLine.empty()
                          ? bestOn
                          : std::min(bestOn, *std::min_element(keyLine.begin(), keyLine.end()));
      std::printf("key script best lap on the path %.2f s", bestOn);
      if (!keyLine.empty())
        std::printf(", on the racing line %.2f s",
                    *std::min_element(keyLine.begin(), keyLine.end()));
      std::printf(" (Hard %+.1f %% on the best)", (hard / bestAny - 1) * 100);
      if (!keyWide.empty()) {
        size_t w = size_t(std::min_element(keyWide.begin(), keyWide.end()) - keyWide.begin());
        std::printf("; 15 m wide %.2f s (%+.2f s a lap, %.1f m off the path on average)",
                    keyWide[w], keyWide[w] - bestOn, wideOffsets[w]);
      }
      std::printf("\n");
    }
  }
  return ReportLevels(jobs, res) ? 0 : 1;
}
