// The garage's stat bars against how the cars really drive: each car is driven on the flat
// dirt road of bench_vehicle_stats (simulated time at a fixed step) and its bars must still be
// the ones the garage shows, so a tuning change that makes a bar lie fails here until the stats
// file is measured again (build/bench/bench_vehicle_stats --write, then scripts/build_assets).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "VehicleStats.h"
#include "platform/core/Json.h"

namespace {

constexpr float kTolerance = 0.08f;

gl::Json ReadAsset(const std::string& rel) {
  std::ifstream in(std::string(GRITLINE_ASSET_DIR) + "/" + rel);
  return gl::Json::parse(in, nullptr, false);
}

// The MenuManager's vehicle records in the garage scene as it ships.
gl::Json GarageVehicles() {
  gl::Json scene = ReadAsset("scenes/MainMenu.scene.json");
  gl::Json found = gl::Json::array();
  std::function<void(const gl::Json&)> walk = [&](const gl::Json& o) {
    for (const auto& c : o.value("components", gl::Json::array()))
      if (c.value("type", "") == "MenuManager") found = c.value("menuVehicles", gl::Json::array());
    for (const auto& ch : o.value("children", gl::Json::array())) walk(ch);
  };
  for (const auto& o : scene.value("objects", gl::Json::array())) walk(o);
  return found;
}

const char* const kBars[] = {"speed", "acceleration", "handling", "braking"};

}  // namespace

TEST(VehicleStats, GarageBarsAgreeWithHowEachCarDrives) {
  gl::Json file = ReadAsset(vehicle_stats::kStatsFile);
  ASSERT_TRUE(file.is_object()) << vehicle_stats::kStatsFile << " is missing or not JSON";
  gl::Json garage = GarageVehicles();
  ASSERT_FALSE(garage.empty()) << "no MenuManager vehicles in MainMenu";
  for (const auto& v : garage) {
    std::string name = v.value("resourceName", "");
    SCOPED_TRACE(name);
    ASSERT_TRUE(file.contains(name)) << vehicle_stats::kStatsFile << " has no figures for it";
    const gl::Json& stored = file[name];
    for (const char* bar : kBars) EXPECT_EQ(v.value(bar, -1.f), stored.value(bar, -2.f)) << bar;

    vehicle_stats::Figures f = vehicle_stats::MeasureVehicle(name);
    ASSERT_EQ(f.error, "");
    vehicle_stats::Bars b = vehicle_stats::StatBars(f);
    std::string measured = "measured " + vehicle_stats::ToJson(f, b).dump();
    float now[] = {b.speed, b.acceleration, b.handling, b.braking};
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(now[i], stored.value(kBars[i], -1.f), kTolerance) << kBars[i] << ", " << measured;
  }
}

// Paying more buys a better car overall: the mean of the four bars never falls as the price
// rises, and no car for sale is worse than one the player owns from the start.
TEST(VehicleStats, PricesRiseWithTheMeanOfTheBars) {
  std::vector<std::pair<int, float>> cars;  // price, mean bar
  for (const auto& v : GarageVehicles()) {
    float sum = 0;
    for (const char* bar : kBars) sum += v.value(bar, 0.f);
    cars.push_back({v.value("price", 0), sum / 4});
  }
  ASSERT_GE(cars.size(), 2u);
  std::sort(cars.begin(), cars.end());
  float freeBest = 0;
  for (auto [price, mean] : cars)
    if (price == 0) freeBest = std::max(freeBest, mean);
  float last = freeBest;
  for (auto [price, mean] : cars) {
    if (price == 0) continue;
    EXPECT_GE(mean, last) << "the car at " << price << " is no better than a cheaper one";
    last = mean;
  }
}
