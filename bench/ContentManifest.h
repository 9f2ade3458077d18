#pragma once
// The content manifests under assets/content/ (tracks.json, cars.json, levels.json) as the tests
// and the benchmarks read them, so neither keeps its own list of tracks or levels.
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace content {

// The records of one manifest ("tracks", "cars" or "levels"); a missing or broken file logs a
// line naming it and reads as no records.
inline gl::Json Records(const std::string& kind) {
  std::string file = std::string(GRITLINE_ASSET_DIR) + "/content/" + kind + ".json";
  std::ifstream in(file);
  gl::Json doc = gl::Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains(kind) || !doc[kind].is_array()) {
    gl::Log::Error(file + ": expected {\"" + kind + "\": [ ... ]}");
    return gl::Json::array();
  }
  return doc[kind];
}

// The race scene of every track, in the garage's order. Held for the process, so callers may
// keep pointers to the names (test parameters do).
inline const std::vector<std::string>& TrackScenes() {
  static const std::vector<std::string> scenes = [] {
    std::vector<std::string> out;
    for (const gl::Json& t : Records("tracks"))
      if (t.contains("scene") && t["scene"].is_string()) out.push_back(t["scene"]);
    return out;
  }();
  return scenes;
}

// The same names as C strings, for test parameters of const char*.
inline const std::vector<const char*>& TrackSceneNames() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> out;
    for (const std::string& s : TrackScenes()) out.push_back(s.c_str());
    return out;
  }();
  return names;
}

// The race type a track's own scene sets (its record's race settings), "Circuit" unless told.
inline std::string TrackRaceType(const gl::Json& track) {
  if (track.contains("race") && track["race"].is_object() && track["race"].contains("_raceType"))
    return track["race"]["_raceType"].get<std::string>();
  return "Circuit";
}

// The scene of the first track whose own race is of that type, or "" when none is.
inline std::string TrackWithRaceType(const std::string& raceType) {
  for (const gl::Json& t : Records("tracks"))
    if (TrackRaceType(t) == raceType) return t.value("scene", "");
  return "";
}

inline int LevelCount() { return int(Records("levels").size()); }

// The first career levels teach: their clocks are set against the key scripts of
// bench_playability (a practised player and a newcomer), not against the autopilot.
constexpr int kTeachingLevels = 3;

}  // namespace content
