// Drives every garage vehicle on a flat dirt road and prints what it does: top speed, 0-80 km/h,
// braking from 80 km/h and cornering on a fixed circle, with the 0..1 bars the garage shows.
// With --write it stores them in assets/resources/vehicles/stats.json for make_garage_scene.py;
// run scripts/build_assets after. Exits 1 when a vehicle could not be measured.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "VehicleStats.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  bool write = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--write") == 0) {
      write = true;
    } else {
      std::fprintf(stderr, "usage: %s [--write]\n", argv[0]);
      return 2;
    }
  }
  gl::Log::SetStderr(false);
  gl::Json file = gl::Json::object();
  bool failed = false;
  std::printf("%-10s %9s %9s %9s %9s   %5s %5s %5s %5s\n", "vehicle", "top km/h", "0-80 s",
              "brake m", "lat m/s2", "speed", "accel", "handl", "brake");
  for (const std::string& name : vehicle_stats::GarageVehicles()) {
    vehicle_stats::Figures f = vehicle_stats::MeasureVehicle(name);
    if (!f.error.empty()) {
      std::printf("%-10s %s\n", name.c_str(), f.error.c_str());
      failed = true;
      continue;
    }
    vehicle_stats::Bars b = vehicle_stats::StatBars(f);
    std::printf("%-10s %9.1f %9.2f %9.1f %9.1f   %5.2f %5.2f %5.2f %5.2f\n", name.c_str(),
                f.topSpeedKmh, f.zeroTo80s, f.brake80m, f.corneringMs2, b.speed, b.acceleration,
                b.handling, b.braking);
    file[name] = vehicle_stats::ToJson(f, b);
  }
  if (write && !failed) {
    std::string path = std::string(GRITLINE_ASSET_DIR) + "/" + vehicle_stats::kStatsFile;
    std::ofstream out(path);
    out << file.dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return failed ? 1 : 0;
}
