/*
 * Loads small race scenes, built as JSON, into a test engine and checks what RaceManager makes of
 * them: clamped settings, spawned cars, opponent names and stored preferences. A test creates a
 * RaceRun, stores any preferences, then calls Load, which lays the test's settings over the
 * scene's defaults and runs one frame. That order matters, since preferences are taken over while
 * the scene comes up. Results are then read from the static RaceManager instance, the engine's
 * objects and the captured log.
 */
#include "race/RaceManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RacerMarker.h"
#include "platform/racekit/RacerNameTag.h"
#include "platform/racekit/RacerStats.h"
#include "support/EngineHarness.h"

namespace {

// Shared by the tests, which leave it unchanged: a case that needs another names file, or none,
// works on a temporary copy of this directory.
const std::string kAssets = std::string(GRITLINE_TEST_FIXTURES) + "/race_assets";

// A race scene with `slots` grid slots, a four-node path and the fixture's templates; `race`
// is merged over the RaceManager's settings.
std::string RaceScene(gl::Json race, int slots = 6, bool withLoader = true) {
  // With zero slots the children stay an empty array, which is how the no-grid case of the clamp
  // test is built.
  gl::Json grid = {{"name", "Grid"}, {"children", gl::Json::array()}};
  // Slots stand two abreast, rows 6 m apart going back. The integer division picks the row: i = 0
  // and 1 give z 0 at x 0 and 4, while i = 2 and 3 give z -6.
  for (int i = 0; i < slots; ++i)
    grid["children"].push_back({{"name", "Slot" + std::to_string(i + 1)},
                                {"transform", {{"position", {i % 2 * 4, 0, -6 * (i / 2)}}}}});
  gl::Json path = {{"name", "Path"}, {"children", gl::Json::array()}};
  for (auto p :
       {gl::Json{0, 0, 20}, gl::Json{40, 0, 20}, gl::Json{40, 0, -20}, gl::Json{0, 0, -20}})
    path["children"].push_back({{"name", "Node"}, {"transform", {{"position", p}}}});
  // There are three opponent templates, so a field of more than four racers has to repeat some of
  // them. The player's spawn mode is left out here, so tests that need a fixed slot set "Selected"
  // themselves.
  gl::Json rm = {{"type", "RaceManager"},
                 {"pathContainer", {{"ref", "Path"}}},
                 {"spawnpointContainer", {{"ref", "Grid"}}},
                 {"playerCar", {{"template", "resources/vehicles/TestCar"}}},
                 {"opponentCars",
                  {{{"template", "resources/vehicles/Opp1"}},
                   {{"template", "resources/vehicles/Opp2"}},
                   {{"template", "resources/vehicles/Opp3"}}}},
                 {"racerName", {{"template", "templates/NameTag"}}},
                 {"playerPointer", {{"template", "templates/Marker"}}},
                 {"opponentPointer", {{"template", "templates/Marker"}}},
                 {"showStartingGrid", true},
                 {"loadRacePreferences", true}};
  // The merge goes by top-level key: a key given by the test replaces the whole default value,
  // lists included.
  rm.update(race);
  gl::Json objects = {path,
                      grid,
                      {{"name", "Race"}, {"components", {rm}}},
                      {{"name", "Board"}, {"components", {{{"type", "StandingsBoard"}}}}}};
  // The loader is what applies stored preferences. Without it they are ignored, even though
  // loadRacePreferences is true above.
  if (withLoader)
    objects.push_back({{"name", "Loader"}, {"components", {{{"type", "RacePrefsLoader"}}}}});
  return gl::Json{{"name", "RaceTest"}, {"objects", objects}}.dump();
}

struct RaceRun {
  // The lambda is called on the spot because the engine options must be complete before the
  // harness is constructed in the initializer list. Varying the seed varies the random choices
  // made while spawning.
  explicit RaceRun(uint64_t seed = 1, std::string assets = kAssets)
      : h([&] {
          gl::EngineOptions o;
          o.assetDir = assets;
          o.seed = seed;
          return o;
        }()) {}
  // Returns only whether the scene loaded, so callers assert on it before they touch rm(). The
  // single frame runs before any check reads the scene.
  bool Load(gl::Json race, int slots = 6, bool withLoader = true) {
    bool ok = h.LoadSceneText(RaceScene(std::move(race), slots, withLoader), "RaceTest");
    h.Frames(1);
    return ok;
  }
  // Dereferences the static instance, so it may be called only after a successful Load.
  RaceManager& rm() { return *RaceManager::instance; }
  std::vector<gl::RacerStats*> racers() { return h.engine->FindObjectsOfType<gl::RacerStats>(); }
  gl::PrefsStore& prefs() { return h.engine->prefs(); }
  // Must stay declared before the harness: members are built in this order and destroyed in
  // reverse, so the capture is in place before the engine starts and outlives it.
  gl::LogCapture log;
  EngineHarness h;
};

}  // namespace

// SetValue brings a value above `other` down to it, and zero or less up to 1. The lower bound wins
// even where `other` is 0: (4, 0) gives 0 but (0, 0) gives 1. Neither method needs a scene, so a
// bare RaceManager will do.
TEST(RaceManager, SetValueAndReplaceString) {
  RaceManager rm;
  struct {
    int val, other, want;
  } cases[] = {{8, 6, 6}, {9, 6, 6}, {0, 6, 1}, {-3, 6, 1}, {4, 4, 4},
               {1, 1, 1}, {4, 0, 0}, {0, 0, 1}, {-2, 0, 1}};
  for (auto c : cases) EXPECT_EQ(rm.SetValue(c.val, c.other), c.want) << c.val << "," << c.other;
  EXPECT_EQ(rm.ReplaceString("Rover(Clone)", "(Clone)"), "Rover");
  // Each occurrence goes, not just the first, and an empty search string leaves the text as it
  // was.
  EXPECT_EQ(rm.ReplaceString("A(Clone)(Clone)B", "(Clone)"), "AB");
  EXPECT_EQ(rm.ReplaceString("Rover", ""), "Rover");
}

// The clamps of spawning and the adjustments by race type, on a grid of `slots`.
TEST(RaceManager, SpawnClampsAndRaceTypes) {
  // Racers and rank are held to the slots, so 8 racers at rank 9 on 6 slots become 6 and 6, and
  // laps are held to 1..1000. The knockout types need at least two racers; TimeTrial and Drift run
  // one, at rank 1. LapKnockout derives its laps from the requested field, less one: 6 racers on 4
  // slots leave 4 cars but 5 laps. With no slots, nobody spawns.
  struct Case {
    const char* type;
    int racers, rank, laps, slots;
    int wantRacers, wantRank, wantLaps;
  } cases[] = {
      {"Circuit", 8, 9, 3, 6, 6, 6, 3},       {"Circuit", 4, 0, 0, 6, 4, 1, 1},
      {"Circuit", 4, 2, 5000, 6, 4, 2, 1000}, {"LapKnockout", 1, 1, 3, 6, 2, 1, 1},
      {"LapKnockout", 6, 1, 3, 4, 4, 1, 5},   {"TimeTrial", 5, 3, 3, 6, 1, 1, 3},
      {"Drift", 5, 3, 3, 6, 1, 1, 3},         {"Elimination", 1, 1, 3, 6, 2, 1, 3},
      {"Circuit", 4, 2, 3, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    RaceRun run;
    // "Selected" keeps the authored rank, so its clamping shows; otherwise the rank would be drawn
    // at random.
    ASSERT_TRUE(run.Load({{"_raceType", c.type},
                          {"totalRacers", c.racers},
                          {"playerStartRank", c.rank},
                          {"totalLaps", c.laps},
                          {"_playerSpawnPosition", "Selected"}},
                         c.slots));
    std::string what = std::string(c.type) + " racers " + std::to_string(c.racers) + " slots " +
                       std::to_string(c.slots);
    EXPECT_EQ(run.rm().totalRacers, c.wantRacers) << what;
    EXPECT_EQ(run.rm().playerStartRank, c.wantRank) << what;
    EXPECT_EQ(run.rm().totalLaps, c.wantLaps) << what;
    // Counts the cars really in the scene, so a correct setting with a wrong spawn still fails.
    EXPECT_EQ(static_cast<int>(run.racers().size()), c.wantRacers) << what;
  }
}

TEST(RaceManager, RandomizedPlayerSlotNeverTakesTheLastSlot) {
  std::set<int> seen;
  // The seeds are fixed, so the set of slots drawn is the same on each run. With four racers,
  // slots 1 to 3 must all turn up and slot 4 must not.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    RaceRun run(seed);
    ASSERT_TRUE(run.Load({{"totalRacers", 4}}));
    int rank = run.rm().playerStartRank;
    seen.insert(rank);
    // The player's car sits on its slot.
    auto* car = gl::GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    // Ranks count from 1, the spawnpoints list from 0.
    EXPECT_EQ(car->transform().position(), run.rm().spawnpoints[rank - 1]->transform().position());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // With two racers, leaving out the last slot leaves only slot 1.
  RaceRun two;
  ASSERT_TRUE(two.Load({{"totalRacers", 2}}));
  EXPECT_EQ(two.rm().playerStartRank, 1);
}

TEST(RaceManager, RacersAreNamedMarkedAndTagged) {
  RaceRun run;
  ASSERT_TRUE(run.Load({{"totalRacers", 4}, {"aiDifficulty", "Hard"}}));
  std::set<std::string> names;
  int players = 0;
  for (auto* r : run.racers()) {
    EXPECT_EQ(r->gameObject()->name.find("(Clone)"), std::string::npos);
    if (r->CompareTag("Player")) {
      ++players;
      EXPECT_EQ(r->racerName, "You");
    } else {
      EXPECT_FALSE(r->racerName.empty());
      names.insert(r->racerName);
      EXPECT_EQ(r->gameObject()->GetComponent<gl::AiDriver>()->difficulty,
                gl::AiDriver::AiDifficulty::Hard);
    }
  }
  EXPECT_EQ(players, 1);
  EXPECT_EQ(names.size(), 3u);  // no two opponents share a name
  // Name tags belong to the opponents alone, hence three for four racers, while markers are made
  // for the player too.
  auto tags = run.h.engine->FindObjectsOfType<gl::RacerNameTag>();
  ASSERT_EQ(tags.size(), 3u);
  for (auto* t : tags) EXPECT_EQ(t->label->text(), t->racer->racerName);
  EXPECT_EQ(run.h.engine->FindObjectsOfType<gl::RacerMarker>().size(), 4u);
  EXPECT_TRUE(run.rm().opponentNamesList.empty());
}

TEST(RaceManager, MoreOpponentsThanNamesGetNumberedNames) {
  RaceRun run;
  ASSERT_TRUE(run.Load({{"totalRacers", 6}, {"_aiSpawnType", "Order"}}));
  // Three templates for five opponents: random picks with repeats.
  EXPECT_EQ(run.rm()._aiSpawnType, RaceManager::AISpawnType::Randomized);
  EXPECT_TRUE(run.rm().allowDuplicateRacers);
  std::set<std::string> names;
  int numbered = 0;
  for (auto* r : run.racers())
    if (!r->CompareTag("Player")) {
      names.insert(r->racerName);
      // The length test comes first because size() - 2 would wrap round on a shorter name and make
      // substr throw.
      numbered += r->racerName.size() > 2 && r->racerName.substr(r->racerName.size() - 2) == " 2";
    }
  EXPECT_EQ(names.size(), 5u);
  // Five opponents with two " 2" suffixes means three names went out plain before the list was
  // refilled.
  EXPECT_EQ(numbered, 2);
}

// The player is fixed on slot 4, which leaves slots 1 to 3 for the opponents.
TEST(RaceManager, OrderModeTakesTemplatesInListOrder) {
  RaceRun run;
  ASSERT_TRUE(run.Load({{"totalRacers", 4},
                        {"_aiSpawnType", "Order"},
                        {"_playerSpawnPosition", "Selected"},
                        {"playerStartRank", 4}}));
  std::vector<std::string> order;
  for (auto* r : run.racers())
    if (!r->CompareTag("Player")) order.push_back(r->gameObject()->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Opp1", "Opp2", "Opp3"}));
  // Spawning empties the template list, so it can't be consulted afterwards to see which cars were
  // used.
  EXPECT_TRUE(run.rm().opponentCars.empty());
}

TEST(RaceManager, WithoutLoaderTheSceneSettingsHold) {
  RaceRun run;
  // Had it been applied, one opponent plus the player would make 2 racers instead of the scene's
  // 3.
  run.prefs().SetInt("Opponents", 1);
  ASSERT_TRUE(run.Load({{"totalRacers", 3}}, 6, false));
  EXPECT_TRUE(
      run.log.Contains("Add a DataLoader component to your scene to load race preferences!"));
  EXPECT_EQ(run.racers().size(), 3u);
}

// A short list is refilled from the list that was used, scene-authored or from the file, and
// a name already in use, repeated in the list or handed out again, gets the first free number.
TEST(RaceManager, OpponentNamesStayDistinctWhateverTheListHolds) {
  struct Case {
    const char* what;
    const char* file;    // the names resource; null keeps the fixture's
    gl::Json sceneList;  // opponentNamesList authored on the scene
    // Counts the player, so `want` holds one name fewer.
    int racers;
    // A multiset ignores the order in which names were handed out, yet still shows a name given
    // twice. A blank line names at most one opponent and is never numbered: for five opponents,
    // Rex, blank and Mia are followed by Rex 2 and Mia 2.
    std::multiset<std::string> want;
  } cases[] = {
      {"scene list", nullptr, {"Ann", "Bo"}, 6, {"Ann", "Bo", "Ann 2", "Bo 2", "Ann 3"}},
      {"repeated file names",
       "Rex\nRex\n",
       gl::Json::array(),
       6,
       {"Rex", "Rex 2", "Rex 3", "Rex 4", "Rex 5"}},
      {"a repeat meets a numbered name",
       "Rex\nRex\nRex 2\n",
       gl::Json::array(),
       4,
       {"Rex", "Rex 2", "Rex 3"}},
      {"repeated scene names", nullptr, {"Ann", "Ann", "Ann"}, 4, {"Ann", "Ann 2", "Ann 3"}},
      {"empty lines", "Rex\n\nMia\n", gl::Json::array(), 6, {"Rex", "", "Mia", "Rex 2", "Mia 2"}},
      {"repeated empty lines",
       "Rex\n\n\nMia\n",
       gl::Json::array(),
       6,
       {"Rex", "", "Mia", "Rex 2", "Mia 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string assets = kAssets;
    if (c.file) {
      assets = EngineHarness::MakeTempDir();
      std::filesystem::copy(kAssets, assets, std::filesystem::copy_options::recursive);
      // The stream is a temporary, closed at the end of this statement, so the names are on disk
      // before the engine starts.
      std::ofstream(assets + "/resources/RacerNames.txt", std::ios::trunc) << c.file;
    }
    RaceRun run(1, assets);
    // An empty scene list lets the names come from the file; a filled one is used instead of it.
    ASSERT_TRUE(run.Load({{"totalRacers", c.racers}, {"opponentNamesList", c.sceneList}}));
    std::multiset<std::string> got;
    for (auto* r : run.racers())
      if (!r->CompareTag("Player")) got.insert(r->racerName);
    EXPECT_EQ(got, c.want);
  }
}

TEST(RaceManager, ShippedNamesFileHasNoEmptyLine) {
  std::ifstream in(std::string(GRITLINE_ASSET_DIR) + "/resources/RacerNames.txt");
  ASSERT_TRUE(in);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Without this, a blank line in a file with CRLF endings would hold "\r" and pass as not
    // empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_FALSE(line.empty()) << "line " << n;
  }
  // Keeps an empty file from passing, as the loop would then check nothing.
  EXPECT_GE(n, 5);
}

// A missing names file is logged but does not stop the spawn: the full field of three still
// appears.
TEST(RaceManager, WithoutNamesResourceOpponentsKeepTheirOwnNames) {
  std::string assets = EngineHarness::MakeTempDir();
  std::filesystem::copy(kAssets, assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets + "/resources/RacerNames.txt");
  RaceRun run(1, assets);
  ASSERT_TRUE(run.Load({{"totalRacers", 3}}));
  EXPECT_TRUE(
      run.log.Contains("Names not found! Please add a .txt file named 'RacerNames' with a list of "
                       "names to /Resources "
                       "folder."));
  EXPECT_EQ(run.racers().size(), 3u);
  EXPECT_TRUE(run.rm().opponentNamesList.empty());
}

// Stored preferences taken over when the controller is created, and their bad forms.
TEST(RaceManager, StoredPreferences) {
  struct Case {
    const char* key;
    gl::PrefValue value;
    // Run after Load, so it can use rm() and the log.
    std::function<void(RaceRun&)> check;
  } cases[] = {
      {"RaceType", std::string(""),
       [](RaceRun& r) {
         EXPECT_TRUE(r.log.Contains("Race type was not loaded"));
         EXPECT_EQ(r.rm()._raceType, gl::RaceType::Circuit);
       }},
      {"RaceType", std::string("Sprint"),
       [](RaceRun& r) {
         EXPECT_EQ(r.rm()._raceType, gl::RaceType::Circuit);
         EXPECT_TRUE(r.log.Contains("RacePrefsLoader: stored RaceType \"Sprint\" names no race "
                                    "type (Circuit, LapKnockout, TimeTrial, SpeedTrap, "
                                    "Checkpoints, Elimination, Drift); the race keeps its own"));
       }},
      {"RaceType", std::string("Elimination"),
       [](RaceRun& r) {
         EXPECT_EQ(r.rm()._raceType, gl::RaceType::Elimination);
         EXPECT_EQ(r.rm().timerType, gl::TimerType::CountDown);
         EXPECT_TRUE(r.log.Contains("RacePrefsLoader: RaceType = Elimination"));
       }},
      {"AiDifficulty", std::string("Meduim"),
       [](RaceRun& r) { EXPECT_EQ(r.rm().aiDifficulty, gl::AiDriver::AiDifficulty::Meduim); }},
      {"AiDifficulty", std::string("Custom"),
       [](RaceRun& r) {
         // "Custom" leaves the scene's Easy in place without a complaint in the log, unlike an
         // unknown word.
         EXPECT_EQ(r.rm().aiDifficulty, gl::AiDriver::AiDifficulty::Easy);
         EXPECT_FALSE(r.log.Contains("names no difficulty"));
       }},
      {"AiDifficulty", std::string("Medium"),
       [](RaceRun& r) {
         // The enumerator is spelled Meduim, so the usual spelling matches nothing and is refused.
         EXPECT_EQ(r.rm().aiDifficulty, gl::AiDriver::AiDifficulty::Easy);
         EXPECT_TRUE(r.log.Contains("RacePrefsLoader: stored AiDifficulty \"Medium\" names no "
                                    "difficulty (Easy, Meduim, Hard); the race keeps its own"));
       }},
      {"Opponents", int32_t(3), [](RaceRun& r) { EXPECT_EQ(r.rm().totalRacers, 4); }},
      {"Opponents", int32_t(INT_MAX),
       [](RaceRun& r) {
         // The preference counts opponents without the player, and adding one to INT_MAX would
         // overflow an int. The field must still end at the grid's six slots.
         EXPECT_EQ(r.rm().totalRacers, 6);
         EXPECT_EQ(r.racers().size(), 6u);
       }},
      {"Opponents", int32_t(-5),
       [](RaceRun& r) {
         // A negative count leaves the player alone on the grid.
         EXPECT_EQ(r.rm().totalRacers, 1);
         EXPECT_EQ(r.racers().size(), 1u);
       }},
      {"Laps", int32_t(-3), [](RaceRun& r) { EXPECT_EQ(r.rm().totalLaps, 1); }},
      {"Laps", int32_t(INT_MAX), [](RaceRun& r) { EXPECT_EQ(r.rm().totalLaps, 1000); }},
      {"PlayerName", std::string(""), [](RaceRun& r) { EXPECT_EQ(r.rm().playerName, "You"); }},
      {"PlayerName", std::string("Ann"),
       [](RaceRun& r) {
         EXPECT_EQ(r.rm().playerName, "Ann");
         auto* car = gl::GameObject::FindWithTag("Player");
         ASSERT_NE(car, nullptr);
         EXPECT_EQ(car->GetComponent<gl::RacerStats>()->racerName, "Ann");
       }},
      {"PlayerVehicle", std::string("Opp2"),
       [](RaceRun& r) { EXPECT_EQ(r.rm().playerCar.path, "resources/vehicles/Opp2"); }},
      {"PlayerVehicle", std::string("NoSuchCar"),
       [](RaceRun& r) {
         EXPECT_TRUE(r.rm().playerCar.empty());
         EXPECT_TRUE(r.log.Contains("Please add a player vehicle!"));
         EXPECT_FALSE(r.log.Contains("PlayerVehicle = NoSuchCar")) << "not taken";
         // Without a player vehicle no opponents are spawned either, and the race stays at the
         // starting grid.
         EXPECT_TRUE(r.racers().empty());
         EXPECT_EQ(r.rm()._raceState, gl::RaceState::StartingGrid);
       }},
      // Values stored as another kind count as absent: the scene's settings hold.
      {"Opponents", std::string("3"),
       [](RaceRun& r) {
         // Three opponents plus the player would also make 4, so the log line is what shows that
         // the text was refused.
         EXPECT_EQ(r.rm().totalRacers, 4);
         EXPECT_TRUE(r.log.Contains("Preference \"Opponents\" holds a text where an int is expected"));
       }},
      {"Laps", std::numeric_limits<float>::quiet_NaN(), [](RaceRun& r) { EXPECT_EQ(r.rm().totalLaps, 2); }},
      {"Laps", 4.7f, [](RaceRun& r) { EXPECT_EQ(r.rm().totalLaps, 4); }},
      {"RaceType", int32_t(4), [](RaceRun& r) { EXPECT_EQ(r.rm()._raceType, gl::RaceType::Circuit); }},
      {"PlayerVehicle", std::string("../../../etc/passwd"),
       [](RaceRun& r) { EXPECT_TRUE(r.rm().playerCar.empty()); }},
  };
  for (auto& c : cases) {
    RaceRun run;
    std::visit(
        [&](auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Only the branch for the held type is compiled, so each value reaches the setter of its
          // own kind.
          if constexpr (std::is_same_v<V, int32_t>)
            run.prefs().SetInt(c.key, v);
          else if constexpr (std::is_same_v<V, float>)
            run.prefs().SetFloat(c.key, v);
          else
            run.prefs().SetString(c.key, v);
        },
        c.value);
    // These are the values a refused preference leaves standing. A NaN lap count keeps the 2 laps,
    // while 4.7 is accepted and cut to 4.
    ASSERT_TRUE(run.Load({{"totalRacers", 4}, {"totalLaps", 2}, {"aiDifficulty", "Easy"}}));
    SCOPED_TRACE(std::string(c.key));
    c.check(run);
  }
}
