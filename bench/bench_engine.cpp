// Engine core costs: component updates, routine resumption, preference reads and commits.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace gl;

namespace {
// One addition per update keeps the component's own work tiny, so the measured time is almost all
// the engine's.
class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.f; }
};

class Looper : public Component {
 public:
  int64_t ticks = 0;
  // Never returns: each resumption adds one tick and suspends again, so a started routine stays
  // available for every later frame.
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
};

// mkdtemp fills in the six X's in t's own buffer and creates the directory. Each caller removes it
// when done.
std::string TempDir() {
  std::string t = (std::filesystem::temp_directory_path() / "gritline-bench-XXXXXX").string();
  return mkdtemp(t.data());
}

void BM_ComponentUpdates(benchmark::State& state) {
  Log::SetStderr(false);
  Engine e;
  for (int i = 0; i < 1000; ++i) {
    GameObject* g = e.CreateGameObject("O" + std::to_string(i));
    g->AddComponent<Spinner>();
    g->AddComponent<Spinner>();
  }
  // An untimed frame first, so one-off work on new components stays out of the figure.
  e.Frame(1.0 / 60, 1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60, 1.0 / 60);
  // 1000 objects with two Spinners each make 2000 updates a frame. The inverted rate is seconds
  // per update: a 10 µs frame gives 5 ns.
  state.counters["ns_per_component_update"] = benchmark::Counter(
      2000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdates)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
  Log::SetStderr(false);
  Engine e;
  GameObject* g = e.CreateGameObject("R");
  auto* l = g->AddComponent<Looper>();
  // All 10000 routines belong to one component, and the counter below assumes each resumes once a
  // frame.
  for (int i = 0; i < 10000; ++i) l->StartCoroutine(l->Loop());
  e.Frame(1.0 / 60, 1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60, 1.0 / 60);
  state.counters["ns_per_resume"] = benchmark::Counter(
      10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Unit(benchmark::kMicrosecond);

void BM_CachedPrefRead(benchmark::State& state) {
  PrefsStore s("");
  for (int i = 0; i < 200; ++i) s.SetInt("Key" + std::to_string(i), i);
  // Built outside the loop so only the lookup is timed; it is one of the 200 keys set above.
  std::string key = "Key117";
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt(key));
}
BENCHMARK(BM_CachedPrefRead);

void BM_PrefsCommit(benchmark::State& state) {
  Log::SetStderr(false);
  std::string dir = TempDir();
  PrefsStore s(dir);
  int writes = static_cast<int>(state.range(0));
  int v = 0;
  for (auto _ : state) {
    // v keeps rising across iterations, so every write carries a new value and no commit repeats
    // stored data.
    for (int i = 0; i < writes; ++i) s.SetInt("Key" + std::to_string(i), ++v);
    s.Commit();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsCommit)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// The same writes straight through SQLite, in one transaction, with the store's settings.
void BM_RawSqlite(benchmark::State& state) {
  std::string dir = TempDir();
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/raw.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // Prepared once, so parsing is not timed. The first pass inserts and later ones update the same
  // rows, so the table stays at `writes` rows.
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO "
                     "UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &st, nullptr);
  int writes = static_cast<int>(state.range(0));
  int v = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < writes; ++i) {
      std::string key = "Key" + std::to_string(i);
      // A stepped statement must be reset before SQLite accepts new bindings; on the first pass
      // this does nothing.
      sqlite3_reset(st);
      // SQLite takes its own copy, since the binding outlives this pass's key; the literal "int"
      // needs none.
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(st, 3, ++v);
      sqlite3_step(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Finalize comes before close, because sqlite3_close refuses while a statement is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}
// The same arguments as BM_PrefsCommit, so the rows compare pair by pair.
BENCHMARK(BM_RawSqlite)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
