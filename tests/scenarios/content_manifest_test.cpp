#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentManifest.h"
#include "platform/core/Json.h"

// The content lists are the one place a track, a car or a career level is written down; these
// tests hold what the game builds from them to the lists, so a record that the generators or
// the track pictures have not caught up with fails here by name.
namespace {

const std::string kAssets = GRITLINE_ASSET_DIR;

gl::Json ReadJson(const std::string& file) {
  std::ifstream in(file);
  return gl::Json::parse(in, nullptr, false);
}

const gl::Json* FindComponent(const gl::Json& obj, const std::string& type) {
  if (obj.contains("components"))
    for (const gl::Json& c : obj["components"])
      if (c.value("type", "") == type) return &c;
  if (obj.contains("children"))
    for (const gl::Json& ch : obj["children"])
      if (const gl::Json* c = FindComponent(ch, type)) return c;
  return nullptr;
}

const gl::Json* FindInScene(const gl::Json& scene, const std::string& type) {
  if (!scene.contains("objects")) return nullptr;
  for (const gl::Json& o : scene["objects"])
    if (const gl::Json* c = FindComponent(o, type)) return c;
  return nullptr;
}

// What a track's record needs from the rest of the assets under `assets`: its race scene, in the
// build list, with its checkpoint clock; its picture. Empty when it has everything.
std::vector<std::string> TrackProblems(const gl::Json& t, const std::string& assets) {
  std::vector<std::string> problems;
  std::string scene = t.value("scene", "");
  if (scene.empty()) return {"no scene name"};
  gl::Json file = ReadJson(assets + "/scenes/" + scene + ".scene.json");
  if (file.is_discarded()) {
    problems.push_back(scene + ": no race scene");
  } else {
    const gl::Json* race = FindInScene(file, "RaceManager");
    const gl::Json& clock = t.contains("checkpointClock") ? t["checkpointClock"] : gl::Json();
    if (!clock.is_object() || clock.value("start", 0.0) <= 0 ||
        clock.value("perCheckpoint", 0.0) <= 0)
      problems.push_back(scene + ": no checkpoint clock fitted");
    else if (!race || race->value("initialCheckpointTime", 0.0) != clock.value("start", 0.0))
      problems.push_back(scene + ": the scene's checkpoint clock is not the listed one");
  }
  gl::Json build = ReadJson(assets + "/build.json");
  bool listed = false;
  if (build.is_object() && build.contains("scenes"))
    for (const gl::Json& s : build["scenes"]) listed |= s == scene;
  if (!listed) problems.push_back(scene + ": not in the build list");
  if (!std::filesystem::exists(assets + "/" + t.value("picture", "-") + ".png"))
    problems.push_back(scene + ": no picture");
  return problems;
}

TEST(ContentManifest, EveryTrackHasItsSceneBuildNumberPictureAndClock) {
  gl::Json tracks = content::Records("tracks");
  ASSERT_FALSE(tracks.empty());
  for (const gl::Json& t : tracks)
    EXPECT_EQ(TrackProblems(t, kAssets), std::vector<std::string>{}) << t.dump();
}

// The check itself: a record the assets lack is caught, and says what is missing.
TEST(ContentManifest, ATrackMissingItsSceneOrPictureOrClockIsNamed) {
  gl::Json good = content::Records("tracks").at(0);
  struct Case {
    const char* what;
    gl::Json track;
    std::string problem;
  };
  gl::Json noScene = good, noPicture = good, noClock = good, wrongClock = good;
  noScene["scene"] = "NoSuchTrack";
  noPicture["picture"] = "textures/tracks/NoSuchPicture";
  noClock.erase("checkpointClock");
  wrongClock["checkpointClock"]["start"] = 999;
  std::string scene = good["scene"];
  for (const Case& c : {Case{"scene", noScene, "NoSuchTrack: no race scene"},
                        Case{"build number", noScene, "NoSuchTrack: not in the build list"},
                        Case{"picture", noPicture, scene + ": no picture"},
                        Case{"clock", noClock, scene + ": no checkpoint clock fitted"},
                        Case{"clock fit", wrongClock,
                             scene + ": the scene's checkpoint clock is not the listed one"}}) {
    std::vector<std::string> problems = TrackProblems(c.track, kAssets);
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
        << c.what << ": " << gl::Json(problems).dump();
  }
}

// The build list: the start-up scenes keep the numbers the game loads them by, then the career,
// then a race scene per track in the garage's order.
TEST(ContentManifest, BuildListKeepsStartUpNumbersAndListsTheTracks) {
  gl::Json scenes = ReadJson(kAssets + "/build.json")["scenes"];
  std::vector<std::string> head(scenes.begin(), scenes.begin() + 9);
  EXPECT_EQ(head,
            (std::vector<std::string>{"SplashScreen", "AdsInitialization", "IntroCutScene",
                                      "MainMenu", "LoadingScreen", "ModeSelection",
                                      "challengeModeSelection", "LevelSelection", "GamePlay"}));
  const std::vector<std::string>& tracks = content::TrackScenes();
  std::vector<std::string> races(scenes.begin() + 9, scenes.begin() + 9 + long(tracks.size()));
  EXPECT_EQ(races, tracks);
}

// The garage offers every track and car of the lists, in their order, at their prices.
TEST(ContentManifest, GarageOffersTheListedTracksAndCars) {
  gl::Json menu = ReadJson(kAssets + "/scenes/MainMenu.scene.json");
  const gl::Json* mm = FindInScene(menu, "MenuManager");
  ASSERT_TRUE(mm);
  gl::Json tracks = content::Records("tracks"), cars = content::Records("cars");
  ASSERT_EQ((*mm)["menuTracks"].size(), tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) {
    const gl::Json& shown = (*mm)["menuTracks"][i];
    EXPECT_EQ(shown["name"], tracks[i]["name"]);
    EXPECT_EQ(shown["sceneName"], tracks[i]["scene"]);
    EXPECT_EQ(shown["price"], tracks[i]["price"]);
    EXPECT_EQ(shown["image"]["asset"], tracks[i]["picture"]);
  }
  ASSERT_EQ((*mm)["menuVehicles"].size(), cars.size());
  for (size_t i = 0; i < cars.size(); ++i) {
    const gl::Json& shown = (*mm)["menuVehicles"][i];
    EXPECT_EQ(shown["resourceName"], cars[i]["template"]);
    EXPECT_EQ(shown["price"], cars[i]["price"]);
    std::string tmpl = cars[i]["template"];
    EXPECT_TRUE(std::filesystem::exists(kAssets + "/resources/vehicles/" + tmpl + ".json")) << tmpl;
    if (cars[i].value("aiTwin", false)) {
      EXPECT_TRUE(std::filesystem::exists(kAssets + "/resources/vehicles/" + tmpl + "AI.json"))
          << tmpl;
    }
  }
}

// A track's prizes are its record's rewards, the same in its race, which pays them, and on the
// garage's track panel, which shows them before the race; and what a reward unlocks is a car or
// a track of the garage by the name it owns it under, or the unlock would be stored under a
// key nothing reads.
TEST(ContentManifest, TrackPrizesAreTheSameInTheRaceAndTheGarage) {
  gl::Json menu = ReadJson(kAssets + "/scenes/MainMenu.scene.json");
  const gl::Json* mm = FindInScene(menu, "MenuManager");
  ASSERT_TRUE(mm);
  gl::Json tracks = content::Records("tracks"), cars = content::Records("cars");
  std::vector<std::string> carNames, trackNames;
  for (const gl::Json& c : cars) carNames.push_back(c["name"]);
  for (const gl::Json& t : tracks) trackNames.push_back(t["name"]);
  auto named = [](const std::vector<std::string>& names, const std::string& key) {
    return key.empty() || std::find(names.begin(), names.end(), key) != names.end();
  };
  ASSERT_EQ((*mm)["menuTracks"].size(), tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string scene = tracks[i]["scene"];
    gl::Json raceScene = ReadJson(kAssets + "/scenes/" + scene + ".scene.json");
    const gl::Json* race = FindInScene(raceScene, "RaceManager");
    ASSERT_TRUE(race) << scene;
    EXPECT_EQ((*race)["raceRewards"], tracks[i]["rewards"]) << scene;
    EXPECT_EQ((*mm)["menuTracks"][i]["raceRewards"], tracks[i]["rewards"]) << scene;
    for (const gl::Json& r : tracks[i]["rewards"]) {
      EXPECT_TRUE(named(carNames, r["vehicleUnlock"])) << scene << ": " << r["vehicleUnlock"];
      EXPECT_TRUE(named(trackNames, r["trackUnlock"])) << scene << ": " << r["trackUnlock"];
    }
  }
}

void CollectTexts(const gl::Json& obj, std::vector<std::string>& out) {
  if (obj.is_object()) {
    if (obj.value("type", "") == "Text" && obj.contains("text") && obj["text"].is_string())
      out.push_back(obj["text"]);
    for (const auto& [key, value] : obj.items()) CollectTexts(value, out);
  } else if (obj.is_array()) {
    for (const gl::Json& v : obj) CollectTexts(v, out);
  }
}

// A house ad that invites the player to "race the" a track names one the garage offers.
TEST(ContentManifest, HouseAdsPromoteListedTracks) {
  std::vector<std::string> names;
  for (const gl::Json& t : content::Records("tracks")) names.push_back(t["name"]);
  int promotions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/templates/ui")) {
    std::string file = entry.path().filename().string();
    if (file.rfind("HouseAd", 0) != 0) continue;
    std::vector<std::string> texts;
    CollectTexts(ReadJson(entry.path().string()), texts);
    for (const std::string& text : texts) {
      const std::string invite = "race the ";
      size_t at = text.find(invite);
      if (at == std::string::npos) continue;
      ++promotions;
      std::string track = text.substr(at + invite.size());
      EXPECT_NE(std::find(names.begin(), names.end(), track), names.end())
          << file << ": \"" << text << "\" names no listed track";
    }
  }
  EXPECT_GT(promotions, 0) << "no house ad promotes a track";
}

// Each career level's clock is its own record's, and its difficulty is a field of its own
// between 0 and 1, never worked out from where the level stands in the list.
TEST(ContentManifest, CareerLevelsCarryTheirOwnDifficultyAndLimits) {
  gl::Json levels = content::Records("levels");
  gl::Json scene = ReadJson(kAssets + "/scenes/GamePlay.scene.json");
  const gl::Json* gm = FindInScene(scene, "GameManager");
  ASSERT_TRUE(gm);
  ASSERT_EQ((*gm)["MyLevels"].size(), levels.size());
  EXPECT_EQ((*gm)["level"], int(levels.size()) - 1);
  for (size_t i = 0; i < levels.size(); ++i) {
    const gl::Json& l = levels[i];
    SCOPED_TRACE(l.value("name", "?"));
    ASSERT_TRUE(l.contains("difficulty") && l["difficulty"].is_number());
    EXPECT_GE(l["difficulty"].get<double>(), 0.0);
    EXPECT_LE(l["difficulty"].get<double>(), 1.0);
    EXPECT_EQ((*gm)["MyLevels"][i]["LevelTime"], l["limits"]["time"]);
    EXPECT_EQ((*gm)["MyLevels"][i]["SnowAllowance"], l["limits"]["snowAllowance"]);
    EXPECT_EQ((*gm)["MyLevels"][i]["LevelObject"]["ref"], "Levels/" + l["name"].get<std::string>());
  }
}

}  // namespace
