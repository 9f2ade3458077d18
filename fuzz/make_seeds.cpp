// Writes the seeds of the binary and generated formats into the folder given: a ghost lap, a
// stored-values file and an analytics file, each made by the code that writes them in play.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/core/Prefs.h"
#include "platform/racekit/GhostLap.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = argv[1];
  std::filesystem::create_directories(out + "/ghost");
  std::filesystem::create_directories(out + "/prefs");
  std::filesystem::create_directories(out + "/analytics");
  fuzz::SharedEngine();
  gl::GhostLap lap;
  lap.track = "Fuzz";
  lap.lapTime = 60;
  for (int i = 0; i < 600; ++i)
    lap.poses.Record({float(i) * 0.1f, std::sin(float(i) * 0.05f), 0}, glm::quat(1, 0, 0, 0));
  lap.poses.Finish();
  if (!lap.Save(out + "/ghost/lap")) return 1;
  {
    std::string dir = fuzz::ScratchDir() + "/seedprefs";
    std::filesystem::create_directories(dir);
    gl::PrefsStore store(dir);
    store.SetInt("coins", 1200);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Wren");
    if (!store.Commit()) return 1;
    std::filesystem::copy_file(store.path(), out + "/prefs/prefs.db",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::ofstream(out + "/analytics/a.jsonl") << R"({"name": "start", "time": 0.5, "session": 3})"
                                            << "\n"
                                            << R"({"name": "race", "time": 9.25, "session": 4})"
                                            << "\n";
  return 0;
}
