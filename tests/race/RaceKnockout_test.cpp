#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceHud.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"
#include "support/PathFollower.h"
#include "support/RaceRun.h"

namespace {

// A square loop 160 m round; four grid slots on its first straight, slot 1 furthest along, so
// standing cars rank by their slot; a HUD with the texts the knockouts and rewards fill in, the
// position read-out and a results row for each racer.
gl::Json Scene(gl::Json race) {
  gl::Json rm = {{"type", "RaceManager"},
                 {"pathContainer", {{"ref", "Path"}}},
                 {"spawnpointContainer", {{"ref", "Grid"}}},
                 {"playerCar", {{"template", "resources/vehicles/TestCar"}}},
                 {"opponentCars",
                  {{{"template", "resources/vehicles/Opp1"}},
                   {{"template", "resources/vehicles/Opp2"}},
                   {{"template", "resources/vehicles/Opp3"}}}},
                 {"_aiSpawnType", "Order"},
                 {"_playerSpawnPosition", "Selected"},
                 {"playerStartRank", 1},
                 {"totalRacers", 4},
                 {"countdownDelay", 0.5},
                 {"countdownFrom", 0},
                 {"eliminationTime", 2},
                 {"raceRewards", {{{"currency", 1500}, {"vehicleUnlock", "Sprinter"}}}}};
  rm.update(race);
  gl::Json path = racerun::SquareLoop();
  gl::Json grid = {{"name", "Grid"}, {"children", gl::Json::array()}};
  for (int i = 0; i < 4; ++i)
    grid["children"].push_back({{"name", "S" + std::to_string(i + 1)},
                                {"transform", {{"position", {30 - 6 * i, 0, 20}}}}});
  gl::Json hud = {{"type", "RaceHud"}};
  gl::Json texts = gl::Json::array();
  for (const char* t : {"messageText", "failTitleText", "failReasonText", "rewardCurrencyText",
                        "rewardVehicleText", "rewardTrackText", "positionText"}) {
    hud[t] = {{"ref", std::string("Canvas/") + t}, {"component", "Text"}};
    texts.push_back({{"name", t}, {"components", {{{"type", "Text"}}}}});
  }
  hud.update({{"resultsOutText", "OUT"},
              {"resultsPrizeFormat", "{} Cr"},
              {"noPrizeText", "-"},
              {"resultsGapFormat", "+{}"},
              {"noTimeText", "--:--:--"},
              {"resultsRowColor", "#202020"},
              {"resultsPlayerRowColor", "#3a6ea5"}});
  for (int i = 1; i <= 4; ++i) {
    std::string row = "Row" + std::to_string(i);
    gl::Json cells = gl::Json::array(),
             refs = {{"backing", {{"ref", "Canvas/" + row}, {"component", "Image"}}}};
    for (const char* c : {"place", "name", "result", "prize"}) {
      cells.push_back({{"name", c}, {"components", {{{"type", "Text"}}}}});
      refs[c] = {{"ref", "Canvas/" + row + "/" + c}, {"component", "Text"}};
    }
    hud["resultsRows"].push_back(refs);
    texts.push_back({{"name", row}, {"components", {{{"type", "Image"}}}}, {"children", cells}});
  }
  hud["knockedOutPanel"] = {{"ref", "Canvas/KnockedOut"}};
  texts.push_back({{"name", "KnockedOut"}, {"active", false}});
  gl::Json objects = gl::Json::array();
  objects.push_back(path);
  objects.push_back(grid);
  objects.push_back({{"name", "Race"}, {"components", {rm}}});
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "StandingsBoard"}}}}});
  objects.push_back({{"name", "Canvas"}, {"components", {hud}}, {"children", texts}});
  return {{"name", "KnockoutTest"}, {"objects", objects}};
}

struct Race : racerun::RaceRun {
  explicit Race(gl::Json race = gl::Json::object()) : RaceRun(Scene(std::move(race)), 2) {
    EXPECT_TRUE(loaded);
    player()->GetComponent<gl::Rigidbody>()->useGravity = false;
  }
  double UntilStarted() {
    double at = RaceRun::UntilStarted();
    EXPECT_TRUE(rm().raceStarted);
    return at;
  }
  gl::RacerStats* stats(gl::GameObject* car) { return car->GetComponent<gl::RacerStats>(); }
  std::string Text(const char* name) {
    return h.engine->FindPath(std::string("Canvas/") + name)->GetComponent<gl::Text>()->text();
  }
  // (time, text) of every race message shown that ends with `suffix`.
  std::vector<std::pair<double, std::string>> Messages(const std::string& suffix) {
    std::vector<std::pair<double, std::string>> out;
    for (auto& e : gl::Transcript::Captured()) {
      if (e["ev"] != "text" || e["path"] != "Canvas/messageText") continue;
      std::string v = e["value"];
      if (v.size() >= suffix.size() &&
          v.compare(v.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back({e["t"], v});
    }
    return out;
  }
  // A results row's cells, "<place>  <name>  <result>  <prize>".
  std::string Row(int n) {
    std::string row, at = "Canvas/Row" + std::to_string(n) + "/";
    for (const char* c : {"place", "name", "result", "prize"})
      row +=
          (row.empty() ? "" : "  ") + h.engine->FindPath(at + c)->GetComponent<gl::Text>()->text();
    return row;
  }
  gl::Color RowColor(int n) {
    return h.engine->FindPath("Canvas/Row" + std::to_string(n))->GetComponent<gl::Image>()->color;
  }
  std::vector<gl::RacerStats*> opponents() {
    std::vector<gl::RacerStats*> out;
    for (auto* r : h.engine->FindObjectsOfType<gl::RacerStats>())
      if (!r->CompareTag("Player")) out.push_back(r);
    return out;
  }
};

}  // namespace

// The last-placed racer drops out every eliminationTime seconds from the start signal; the
// player, in front, is the one left, wins and is paid.
TEST(Elimination, FourRacersDropOneEveryIntervalAndTheSurvivingPlayerWins) {
  Race r(gl::Json{{"_raceType", "Elimination"}});
  double start = r.UntilStarted();
  EXPECT_EQ(r.rm().eliminationList.size(), 4u);
  r.Until(start + 7);
  auto messages = r.Messages(" eliminated.");
  ASSERT_EQ(messages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(messages[i].first - start, 2.0 * double(i + 1), 0.1) << messages[i].second;
  }
  // From the back of the grid forward.
  auto opps = r.opponents();
  ASSERT_EQ(opps.size(), 3u);
  EXPECT_EQ(messages[0].second, opps[2]->racerName + " eliminated.");
  EXPECT_EQ(messages[2].second, opps[0]->racerName + " eliminated.");
  for (auto* o : opps) EXPECT_TRUE(o->knockedOut);
  EXPECT_EQ(r.rm().eliminationList.size(), 1u);
  auto* me = r.stats(r.player());
  EXPECT_TRUE(me->finished);
  EXPECT_EQ(me->rank, 1);
  EXPECT_TRUE(r.rm().raceCompleted);
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::Racing);  // Complete 3 s after the finish
  EXPECT_EQ(r.h.engine->prefs().GetInt("Currency"), 1500);
  EXPECT_EQ(r.Text("rewardCurrencyText"), "You won : 1,500 Cr");
  EXPECT_EQ(r.Text("rewardVehicleText"), "You Unlocked : Sprinter");
  EXPECT_TRUE(r.log.Contains("Reward Currency : 1500"));
  r.Until(start + 9.1);
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::Complete);
  // The results list the whole field: the winner with its race time and what the win paid,
  // then the eliminated, the last to go out first, each at the place it went out at.
  auto* hud = r.h.engine->FindObjectOfType<gl::RaceHud>();
  EXPECT_NEAR(me->raceTime, 6, 0.1);
  EXPECT_EQ(r.Row(1), "1  You  " + r.rm().FormatTime(me->raceTime) + "  1,500 Cr + Sprinter");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Row(i + 2), std::to_string(i + 2) + "  " + opps[i]->racerName + "  OUT  -");
    EXPECT_EQ(opps[i]->rank, i + 2);
    EXPECT_EQ(r.RowColor(i + 2), hud->resultsRowColor);
  }
  EXPECT_EQ(r.RowColor(1), hud->resultsPlayerRowColor);
  EXPECT_NE(hud->resultsRowColor, hud->resultsPlayerRowColor);
}

// At the back of the grid the player goes first: the fail panel, the car driving on by itself
// through the others, the clock going on with the rest; pausing and resuming gives Racing.
TEST(Elimination, PlayerEliminatedFirstDrivesOnAndTheClockGoesOn) {
  Race r(gl::Json{{"_raceType", "Elimination"}, {"playerStartRank", 4}});
  double start = r.UntilStarted();
  r.Until(start + 2.1);
  gl::GameObject* car = r.player();
  EXPECT_TRUE(r.stats(car)->knockedOut);
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::KnockedOut);
  EXPECT_TRUE(r.h.engine->FindPath("Canvas/KnockedOut")->activeSelf());
  EXPECT_EQ(r.Text("failTitleText"), "ELIMINATED");
  EXPECT_EQ(r.Text("failReasonText"), "You were eliminated from the race.");
  EXPECT_EQ(r.Text("messageText"), "You eliminated.");
  // Out of the race, the player's place is the last of the four it went out at.
  EXPECT_EQ(r.stats(car)->rank, 4);
  EXPECT_EQ(r.Text("positionText"), "4/4");
  auto* ai = car->GetComponent<gl::AiDriver>();
  ASSERT_NE(ai, nullptr);
  EXPECT_TRUE(ai->enabled());
  EXPECT_EQ(r.h.engine->FindPath(car->name + "/Body")->layer,
            gl::LayerMask::NameToLayer("IgnoreCollision"));

  r.rm().PauseRace();
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::Paused);
  r.rm().PauseRace();
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::Racing);

  r.Until(start + 7);
  int out = 0;
  for (auto* o : r.opponents()) out += o->knockedOut;
  EXPECT_EQ(out, 2);  // one opponent left, and nobody is paid
  EXPECT_EQ(r.Text("positionText"), "4/4");
  EXPECT_FALSE(r.rm().raceCompleted);
  EXPECT_EQ(r.h.engine->prefs().GetInt("Currency"), 0);
}

// Three racers, two laps: the last racer is out when the second-to-last completes a lap, so
// after lap 1 one racer goes and at the end of lap 2 the winner finishes and the other is out.
TEST(LapKnockout, TheLastRacerGoesAtEachLapEnd) {
  // A lap of 160 m takes about 4 s at 40, 4.6 s at 35, 5.3 s at 30 and 8 s at 20. With the player
  // at 40, the car at 35 is second to last on lap 1 and its lap end removes the one at 30; with
  // two cars left, the leader's own finish removes the other. With the player at 20, the lap end
  // of the car at 30 removes the player.
  struct Case {
    const char* what;
    float playerSpeed;
    bool playerOut;
  } cases[] = {{"player fastest", 40, false}, {"player slowest", 20, true}};
  for (const Case& c : cases) {
    Race r(gl::Json{{"_raceType", "LapKnockout"}, {"totalRacers", 3}});
    // The test and Scene set no lap count. Three racers need two knockouts to leave a winner, one
    // for each lap.
    EXPECT_EQ(r.rm().totalLaps, 2);
    r.player()->AddComponent<PathFollower>()->speed = c.playerSpeed;
    auto opps = r.opponents();
    ASSERT_EQ(opps.size(), 2u);
    opps[0]->gameObject()->AddComponent<PathFollower>()->speed = 35;
    opps[1]->gameObject()->AddComponent<PathFollower>()->speed = 30;
    double start = r.UntilStarted();
    // Long enough for two laps even at 20, which take about 16 s.
    r.Until(start + 20);
    auto messages = r.Messages(" knocked out.");
    // Guards messages[0] in both cases; the exact count is checked only when the player wins.
    ASSERT_GE(messages.size(), 1u) << c.what;
    if (c.playerOut) {
      EXPECT_EQ(messages[0].second, "You knocked out.");
      EXPECT_EQ(r.Text("failTitleText"), "KNOCKED OUT");
      EXPECT_EQ(r.Text("failReasonText"), "You were knocked out of the race.");
      EXPECT_FALSE(r.rm().raceCompleted);
    } else {
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages[0].second, opps[1]->racerName + " knocked out.");
      EXPECT_EQ(messages[1].second, opps[0]->racerName + " knocked out.");
      EXPECT_TRUE(r.stats(r.player())->finished);
      EXPECT_EQ(r.stats(r.player())->rank, 1);
      // The fail panel's title must stay empty for a player who was never knocked out.
      EXPECT_EQ(r.Text("failTitleText"), "");
    }
  }
}

// A race run to the line: the winner's row has its race time and each row after it the gap to
// it; a racer still on the road when the results come up has no time yet, and gets its gap
// when it crosses the line, while the table shows.
TEST(Results, TheWinnersTimeThenEachGapAsTheyCrossTheLine) {
  Race r(gl::Json{{"_raceType", "Circuit"}, {"totalRacers", 3}, {"totalLaps", 1}});
  r.player()->AddComponent<PathFollower>()->speed = 40;
  auto opps = r.opponents();
  ASSERT_EQ(opps.size(), 2u);
  opps[0]->gameObject()->AddComponent<PathFollower>()->speed = 35;
  opps[1]->gameObject()->AddComponent<PathFollower>()->speed = 12;
  double start = r.UntilStarted();
  r.Until(start + 9);
  ASSERT_EQ(r.rm()._raceState, gl::RaceState::Complete);
  auto* me = r.stats(r.player());
  ASSERT_TRUE(me->finished && opps[0]->finished && !opps[1]->finished);
  const auto& fmt = [&](float s) { return r.rm().FormatTime(s); };
  EXPECT_EQ(r.Row(1), "1  You  " + fmt(me->raceTime) + "  1,500 Cr + Sprinter");
  EXPECT_EQ(r.Row(2),
            "2  " + opps[0]->racerName + "  +" + fmt(opps[0]->raceTime - me->raceTime) + "  -");
  EXPECT_EQ(r.Row(3), "3  " + opps[1]->racerName + "  --:--:--  -");
  EXPECT_GT(opps[0]->raceTime, me->raceTime);
  r.Until(start + 16);
  ASSERT_TRUE(opps[1]->finished);
  EXPECT_EQ(r.Row(3),
            "3  " + opps[1]->racerName + "  +" + fmt(opps[1]->raceTime - me->raceTime) + "  -");
  // The race time stopped at the line.
  float at = me->raceTime;
  r.Until(start + 17);
  EXPECT_EQ(me->raceTime, at);
}

// A field larger than the table: the player placed below its last row takes that row, at its own
// place, so its result is never left off.
TEST(Results, APlayerBelowTheLastRowTakesIt) {
  Race r(gl::Json{{"_raceType", "Circuit"}, {"totalRacers", 3}, {"totalLaps", 1}});
  r.h.engine->FindObjectOfType<gl::RaceHud>()->resultsRows.resize(2);
  r.player()->AddComponent<PathFollower>()->speed = 20;
  auto opps = r.opponents();
  opps[0]->gameObject()->AddComponent<PathFollower>()->speed = 40;
  opps[1]->gameObject()->AddComponent<PathFollower>()->speed = 35;
  double start = r.UntilStarted();
  r.Until(start + 13);
  ASSERT_EQ(r.rm()._raceState, gl::RaceState::Complete);
  EXPECT_EQ(r.Row(1).substr(0, 3 + opps[0]->racerName.size()), "1  " + opps[0]->racerName);
  EXPECT_EQ(r.Row(2).substr(0, 6), "3  You");
}

TEST(Checkpoints, TimerRunningOutKnocksThePlayerOut) {
  Race r(
      gl::Json{{"_raceType", "Checkpoints"}, {"initialCheckpointTime", 1.5}, {"totalRacers", 1}});
  double start = r.UntilStarted();
  // The checks at 1.4 and 1.6 s bracket the 1.5 s limit, which counts from the start signal and
  // not from the countdown.
  r.Until(start + 1.4);
  EXPECT_FALSE(r.stats(r.player())->knockedOut);
  r.Until(start + 1.6);
  EXPECT_TRUE(r.stats(r.player())->knockedOut);
  EXPECT_EQ(r.rm()._raceState, gl::RaceState::KnockedOut);
  // Running out of time shares the KnockedOut state with the other knockouts, so these texts are
  // what tells them apart.
  EXPECT_EQ(r.Text("failTitleText"), "TIMED OUT");
  EXPECT_EQ(r.Text("failReasonText"), "You ran out of time.");
  EXPECT_EQ(r.Text("messageText"), "You timed out.");
}

TEST(RaceRewards, PaidByFinishingPosition) {
  struct Case {
    const char* what;
    int pos;
    bool sprinterOwned;
    int currency;  // stored after, from 200
    const char* currencyText;
    const char* vehicleText;
    const char* trackText;
    // What the results' prize column is told the player was paid.
    gl::RacePrize paid;
  } cases[] = {
      {"first: all three",
       1,
       false,
       1700,
       "You won : 1,500 Cr",
       "You Unlocked : Sprinter",
       "You Unlocked : BonusTrack",
       {1500, {"Sprinter", "BonusTrack"}}},
      {"first, vehicle already unlocked",
       1,
       true,
       1700,
       "You won : 1,500 Cr",
       "",
       "You Unlocked : BonusTrack",
       {1500, {"BonusTrack"}}},
      {"second: nothing to pay", 2, false, 200, "", "", "", {}},
      {"beyond the list", 4, false, 200, "", "", "", {}},
  };
  for (const Case& c : cases) {
    gl::Json rewards = gl::Json::array();
    rewards.push_back(
        {{"currency", 1500}, {"vehicleUnlock", "Sprinter"}, {"trackUnlock", "BonusTrack"}});
    rewards.push_back({{"currency", 0}});
    rewards.push_back({{"currency", -5}});
    Race r(gl::Json{{"raceRewards", rewards}});
    r.h.engine->prefs().SetInt("Currency", 200);
    if (c.sprinterOwned) r.h.engine->prefs().SetInt("Sprinter", 7);
    r.rm().CalculateRaceRewards(c.pos);
    EXPECT_EQ(r.h.engine->prefs().GetInt("Currency"), c.currency) << c.what;
    EXPECT_EQ(r.h.engine->prefs().GetInt("Sprinter"), c.sprinterOwned ? 7
                                                      : c.pos == 1    ? 1
                                                                      : 0)
        << c.what;
    EXPECT_EQ(r.Text("rewardCurrencyText"), c.currencyText) << c.what;
    EXPECT_EQ(r.Text("rewardVehicleText"), c.vehicleText) << c.what;
    EXPECT_EQ(r.Text("rewardTrackText"), c.trackText) << c.what;
    gl::RacePrize paid = r.rm().PrizeOf(*r.stats(r.player()), c.pos);
    EXPECT_EQ(paid.currency, c.paid.currency) << c.what;
    EXPECT_EQ(paid.unlocks, c.paid.unlocks) << c.what;
    // An opponent's place is worth its money alone (opponents unlock nothing), past the list
    // nothing, and nothing once it is out of the race.
    gl::RacerStats* opp = r.opponents().front();
    EXPECT_EQ(r.rm().PrizeOf(*opp, c.pos).currency, c.pos == 1 ? 1500 : 0) << c.what;
    EXPECT_TRUE(r.rm().PrizeOf(*opp, c.pos).unlocks.empty()) << c.what;
    opp->knockedOut = true;
    EXPECT_TRUE(r.rm().PrizeOf(*opp, 1).empty()) << c.what;
  }
}
