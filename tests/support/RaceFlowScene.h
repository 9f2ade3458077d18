/*
 * Builds a complete small race as JSON and runs it in a headless engine, so race tests can work
 * without authored scenes. Scene assembles the track, grid, controller, board and HUD. Flow loads
 * the result on construction, advances time and reads back what happened. Histories of labels and
 * race states come from the captured transcript, while current values come from the live objects.
 * The objects are tied together by path, so a renamed object needs its references changed too.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transcript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"
#include "support/EngineHarness.h"

// A small race scene in code: a 200 m rectangular loop whose start line is the first node, a
// two-slot grid on the loop's closing leg (behind the line), the race controller with the
// fixture's engineless cars, a standings board and a HUD with its read-outs. `race` is merged
// over the controller's settings, `hud` over the HUD's.
namespace flowscene {

inline const std::string kAssets = std::string(GRITLINE_TEST_FIXTURES) + "/race_assets";

inline gl::Json Text(const std::string& name) {
  return {{"name", name}, {"components", {{{"type", "Text"}}}}};
}
// Takes a path below Canvas, so "RacePanel/Laps" becomes "Canvas/RacePanel/Laps".
inline gl::Json TextRef(const std::string& path) {
  return {{"ref", "Canvas/" + path}, {"component", "Text"}};
}

inline gl::Json Scene(gl::Json race, gl::Json hud = gl::Json::object()) {
  gl::Json rm = {{"type", "RaceManager"},
                 {"spawnpointContainer", {{"ref", "Grid"}}},
                 {"pathContainer", {{"ref", "Path"}}},
                 {"checkpointContainer", {{"ref", "Checkpoints"}}},
                 {"playerCar", {{"template", "resources/vehicles/TestCar"}}},
                 {"opponentCars", {{{"template", "resources/vehicles/Opp1"}}}},
                 {"_playerSpawnPosition", "Selected"},
                 {"playerStartRank", 1},
                 {"totalRacers", 2}};
  // The merge is shallow: a key given by the test replaces the default value whole. Passing
  // opponentCars, for instance, replaces the list instead of adding to it.
  rm.update(race);
  gl::Json path = {{"name", "Path"},
                   {"components", {{{"type", "PathCircuit"}, {"smoothSteps", 1}}}},
                   {"children", gl::Json::array()}};
  // The legs measure 40, 60, 40 and 60 m. The last one closes the loop from z = -30 to z = 30 at x
  // = 0, and the grid slots at z = 0 therefore stand 30 m before the line.
  for (auto p :
       {gl::Json{0, 0, 30}, gl::Json{40, 0, 30}, gl::Json{40, 0, -30}, gl::Json{0, 0, -30}})
    path["children"].push_back({{"name", "Node"}, {"transform", {{"position", p}}}});
  // Halfway down the second leg, 40 + 30 = 70 m after the line. Cars travel along z here, so the
  // box is 24 m wide in x and 2 m deep in z.
  gl::Json checkpoint = {{"name", "Checkpoint1"},
                         {"transform", {{"position", {40, 0, 0}}}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {24, 4, 2}}},
                           {{"type", "RaceCheckpoint"}, {"timeToAdd", 7}}}}};
  // In the middle of the first leg, 20 m after the line. This leg runs along x, so the long side
  // of the box lies along z to span the road.
  gl::Json trap = {{"name", "Trap1"},
                   {"transform", {{"position", {20, 0, 30}}}},
                   {"components",
                    {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 4, 24}}},
                     {{"type", "RaceCheckpoint"}, {"kind", "SpeedTrap"}}}}};
  gl::Json hudc = {{"type", "RaceHud"},
                   {"countdownText", TextRef("Countdown")},
                   {"finishedText", TextRef("Finished")},
                   {"messageText", TextRef("Message")},
                   {"racePanel", {{"ref", "Canvas/RacePanel"}}},
                   {"lapText", TextRef("RacePanel/Laps")},
                   {"bestTimeText", TextRef("RacePanel/Best")},
                   {"failTitleText", TextRef("KnockedOut/Title")},
                   {"failReasonText", TextRef("KnockedOut/Reason")},
                   {"rewardCurrencyText", TextRef("Complete/Currency")},
                   {"rewardVehicleText", TextRef("Complete/Vehicle")},
                   {"rewardTrackText", TextRef("Complete/Track")},
                   {"knockedOutPanel", {{"ref", "Canvas/KnockedOut"}}},
                   {"completePanel", {{"ref", "Canvas/Complete"}}},
                   {"startingGridPanel", {{"ref", "Canvas/Grid"}}},
                   {"fadeImage", {{"ref", "Canvas/Fade"}, {"component", "Image"}}},
                   {"bestTimeFormat", "Best {}"},
                   {"noTimeText", "--:--:--"},
                   {"newBestTimeText", "New best time!"},
                   {"checkpointTimeFormat", "+{} s"},
                   {"trapSpeedFormat", "{} km/h"}};
  // Follows the same shallow rule as the controller's settings, so a test can change one format
  // string and keep the remaining references.
  hudc.update(hud);
  // Two objects are called Grid: the root one holds the spawn points and the one under Canvas is
  // the starting grid panel. Their full paths keep them apart. The result panels start inactive,
  // so seeing one active means the race opened it.
  return {{"name", "Flow"},
          {"objects",
           {path,
            {{"name", "Checkpoints"}, {"children", {checkpoint, trap}}},
            {{"name", "Grid"},
             {"children",
              {{{"name", "S1"}}, {{"name", "S2"}, {"transform", {{"position", {4, 0, 0}}}}}}}},
            {{"name", "Race"}, {"components", {rm}}},
            {{"name", "Board"}, {"components", {{{"type", "StandingsBoard"}}}}},
            {{"name", "Canvas"},
             {"components", {hudc}},
             {"children",
              {Text("Countdown"),
               Text("Finished"),
               Text("Message"),
               {{"name", "RacePanel"}, {"children", {Text("Laps"), Text("Best")}}},
               {{"name", "KnockedOut"},
                {"active", false},
                {"children", {Text("Title"), Text("Reason")}}},
               {{"name", "Complete"},
                {"active", false},
                {"children", {Text("Currency"), Text("Vehicle"), Text("Track")}}},
               {{"name", "Grid"}, {"active", false}},
               {{"name", "Fade"}, {"active", false}, {"components", {{{"type", "Image"}}}}}}}}}}};
}

struct Flow {
  // The options are filled in by a lambda because the harness needs them when it is constructed,
  // in the initializer list. Pass a data directory to carry stored results from one Flow to the
  // next.
  explicit Flow(gl::Json race = gl::Json::object(), gl::Json hud = gl::Json::object(),
                std::string dataDir = "")
      : h([&] {
          gl::EngineOptions o;
          o.assetDir = kAssets;
          // A fixed seed makes random choices repeat from run to run.
          o.seed = 5;
          o.dataDir = dataDir;
          return o;
        }()) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is recorded and the test goes on.
    EXPECT_TRUE(h.LoadSceneText(Scene(std::move(race), std::move(hud)).dump(), "Flow"));
  }
  // Runs until unscaled time reaches t seconds.
  void Until(double t) {
    while (gl::Time::unscaledTimeAsDouble() + 1e-9 < t) h.Frames(1);
  }
  // (frame, text) of every change of a label, by its path.
  std::vector<std::pair<int, std::string>> Texts(const std::string& path) const {
    // One pair is added per recorded change, oldest first, so a test can check the timing as well
    // as the wording.
    std::vector<std::pair<int, std::string>> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "text" && e["path"] == path) out.push_back({e["f"], e["value"]});
    return out;
  }
  std::vector<std::pair<int, std::string>> Countdown() const { return Texts("Canvas/Countdown"); }
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "race") out.push_back(e["state"]);
    return out;
  }
  // Looks in the active scene. "<missing>" stands for an absent object or one without a Text,
  // which keeps that case distinct from an empty label.
  std::string Label(const std::string& path) {
    gl::GameObject* g = h.engine->activeScene().FindByPath(path);
    auto* t = g ? g->GetComponent<gl::Text>() : nullptr;
    return t ? t->text() : "<missing>";
  }
  RaceManager& rm() { return *RaceManager::instance; }
  // Looked up by tag on every call, so it follows the current car. The two accessors below
  // dereference the result and need the player's car to be in the scene already.
  gl::GameObject* player() { return gl::GameObject::FindWithTag("Player"); }
  gl::RacerStats& playerStats() { return *player()->GetComponent<gl::RacerStats>(); }
  gl::Rigidbody* playerBody() { return player()->GetComponent<gl::Rigidbody>(); }
  EngineHarness h;
};

}  // namespace flowscene
