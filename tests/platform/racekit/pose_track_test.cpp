#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/racekit/GhostLap.h"
#include "platform/racekit/PoseTrack.h"
#include "platform/racekit/RacerStats.h"
#include "platform/racekit/ReplayRecorder.h"
#include "support/EngineHarness.h"

namespace {
float AngleDeg(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2 * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}
}  // namespace

// Positions to the millimetre and rotations to a fraction of a degree, whichever component is
// largest and whichever sign the quaternion was stored with.
TEST(PoseTrack, QuantisesWithinAMillimetreAndAFifthOfADegree) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1), far(-900, 900);
  float worstMm = 0, worstDeg = 0;
  for (int i = 0; i < 2000; ++i) {
    glm::vec3 p(far(rng), far(rng) * 0.1f, far(rng));
    glm::quat q = glm::normalize(glm::quat(u(rng), u(rng), u(rng), u(rng)));
    if (i % 2) q = -q;
    auto packed = gl::PoseTrack::Pack(p, q);
    worstMm = std::max(worstMm, glm::distance(gl::PoseTrack::UnpackPosition(packed), p) * 1000);
    worstDeg = std::max(worstDeg, AngleDeg(gl::PoseTrack::UnpackRotation(packed.rotation), q));
  }
  EXPECT_LT(worstMm, 1.0f);
  EXPECT_LT(worstDeg, 0.2f);
}

TEST(PoseTrack, InterpolatesLinearlyAndSphericallyAndHoldsAtTheEnds) {
  gl::PoseTrack t;
  glm::vec3 p;
  glm::quat q;
  EXPECT_FALSE(t.Sample(0, p, q));
  t.stepTime = 0.5f;
  t.Record({0, 0, 0}, glm::angleAxis(0.f, glm::vec3(0, 1, 0)));
  t.Record({10, 2, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  t.Finish();
  EXPECT_FLOAT_EQ(t.duration(), 0.5f);
  ASSERT_TRUE(t.Sample(0.25f, p, q));
  EXPECT_NEAR(glm::distance(p, glm::vec3(5, 1, 0)), 0, 1e-3f);
  EXPECT_LT(AngleDeg(q, glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0))), 0.2f);
  t.Sample(-1, p, q);
  EXPECT_NEAR(glm::length(p), 0, 1e-3f);
  t.Sample(7, p, q);
  EXPECT_NEAR(glm::distance(p, glm::vec3(10, 2, 0)), 0, 1e-3f);
}

// A straight run keeps a pose only every maxGap steps, a bend keeps more, and a knock (a sudden
// change of direction) keeps the step where it happened; every step plays back within the
// tolerance.
TEST(PoseTrack, KeepsOnlyThePosesPlaybackNeeds) {
  gl::PoseTrack t;
  std::vector<glm::vec3> truth;
  glm::vec3 p(0), v(0, 0, 30);
  for (int i = 0; i < 600; ++i) {
    float dt = t.stepTime;
    if (i == 240) v = glm::vec3(12, 0, 25);  // knocked sideways
    if (i >= 360) v = glm::angleAxis(glm::radians(120.f) * dt, glm::vec3(0, 1, 0)) * v;  // a bend
    p += v * dt;
    truth.push_back(p);
    t.Record(p, glm::quatLookAt(-glm::normalize(v), glm::vec3(0, 1, 0)));
  }
  t.Finish();
  EXPECT_EQ(t.steps(), 600u);
  float worst = 0;
  for (int i = 0; i < 600; ++i) {
    glm::vec3 at;
    glm::quat q;
    t.Sample(float(i) * t.stepTime, at, q);
    worst = std::max(worst, glm::distance(at, truth[size_t(i)]));
  }
  EXPECT_LE(worst, t.tolerance + 0.001f);
  const auto& steps = t.poseSteps();
  EXPECT_TRUE(std::find(steps.begin(), steps.end(), 239u) != steps.end());
  auto straight = std::count_if(steps.begin(), steps.end(), [](uint32_t s) { return s < 239; });
  auto bend = std::count_if(steps.begin(), steps.end(), [](uint32_t s) { return s >= 360; });
  EXPECT_LE(straight, 5);  // 239 steps, a pose every 60
  EXPECT_GT(bend, straight * 2);
}

// The saved lap names its track and carries a version: a lap of another track, of another
// version, or a damaged file is ignored with a line that names the file and why.
TEST(GhostLap, SavedLapLoadsOnlyForItsTrackAndVersion) {
  std::string dir = EngineHarness::MakeTempDir();
  gl::GhostLap lap;
  lap.track = "DirtCircuit";
  lap.lapTime = 41.5f;
  for (int i = 0; i < 30; ++i)
    lap.poses.Record({float(i * i), 0.5f, -float(i)}, glm::angleAxis(0.1f * i, glm::vec3(0, 1, 0)));
  lap.poses.Finish();
  ASSERT_GT(lap.poses.size(), 3u);
  std::string file = gl::GhostLap::FileFor(dir, "DirtCircuit");
  EXPECT_EQ(std::filesystem::path(file).filename(), "ghost-DirtCircuit.lap");
  EXPECT_EQ(std::filesystem::path(gl::GhostLap::FileFor(dir, "../x/y")).filename(),
            "ghost-___x_y.lap");
  ASSERT_TRUE(lap.Save(file));

  auto back = gl::GhostLap::Load(file, "DirtCircuit");
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->lapTime, 41.5f);
  EXPECT_FLOAT_EQ(back->poses.stepTime, lap.poses.stepTime);
  ASSERT_EQ(back->poses.size(), lap.poses.size());
  EXPECT_EQ(back->poses.poseSteps(), lap.poses.poseSteps());
  EXPECT_EQ(back->poses.poses().back().x, lap.poses.poses().back().x);
  EXPECT_EQ(back->poses.poses().back().rotation, lap.poses.poses().back().rotation);

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto write = [&](const std::string& b) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(b.data(), std::streamsize(b.size()));
  };
  std::string otherVersion = bytes;
  otherVersion[4] = 9;
  struct Case {
    std::string contents, track, line;
  } cases[] = {
      {bytes, "OtherTrack", "it was driven on \"DirtCircuit\", not on \"OtherTrack\""},
      {otherVersion, "DirtCircuit", "it is of version 9, this game reads version 1"},
      {bytes.substr(0, bytes.size() - 5), "DirtCircuit", "its pose count does not match"},
      {bytes.substr(0, 10), "DirtCircuit", "it is cut short"},
      {"not a lap", "DirtCircuit", "it is not a lap file"},
  };
  for (const Case& c : cases) {
    gl::LogCapture log;
    write(c.contents);
    EXPECT_EQ(gl::GhostLap::Load(file, c.track), nullptr) << c.line;
    EXPECT_TRUE(log.Contains("ignoring the saved lap " + file + ": " + c.line)) << c.line;
  }
  gl::LogCapture log;
  EXPECT_EQ(gl::GhostLap::Load(dir + "/none.lap", "DirtCircuit"), nullptr);
  EXPECT_TRUE(log.lines().empty());  // no saved lap yet is no fault
}

// An endless race keeps only its latest stretch: the recorder trims whole chunks, the replay
// then starts keepSeconds before the end, and the kept poses are the ones recorded there.
TEST(ReplayRecorderLimit, KeepsOnlyTheLastStretchOfAnEndlessRace) {
  using namespace gl;
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(R"({"name": "T", "objects": [
    {"name": "Car", "components": [{"type": "RacerStats"}]},
    {"name": "Replay", "components": [{"type": "ReplayRecorder"}]}]})"));
  GameObject* car = h.engine->FindPath("Car");
  auto* replay = h.engine->FindPath("Replay")->GetComponent<ReplayRecorder>();
  replay->keepSeconds = 10;
  replay->StartRecording({car->GetComponent<RacerStats>()});
  double t = 0;
  size_t bytesAt30 = 0;
  for (int f = 0; f < 60 * 60; ++f) {
    t += 1.0 / 60;
    // One metre a second along a wiggle, so every pose is kept.
    car->transform().setPosition({float(t), float(std::sin(t * 7)), 0});
    h.Frames(1);
    if (f == 30 * 60) bytesAt30 = replay->bytes();
    ASSERT_LE(replay->recordedTime(), 10.f + 1.f + 1e-3f);
  }
  replay->StopRecording();
  EXPECT_GE(replay->duration(), 10.f - 1e-3f);
  EXPECT_LE(replay->duration(), 11.f + 1e-3f);
  EXPECT_LE(replay->bytes(), bytesAt30 * 2);
  glm::vec3 first, last;
  glm::quat q;
  ASSERT_TRUE(replay->PoseAt(0, 0, first, q));
  ASSERT_TRUE(replay->PoseAt(0, replay->duration(), last, q));
  EXPECT_NEAR(last.x - first.x, replay->duration(), 0.05f);
  EXPECT_NEAR(last.x, 60.f, 0.05f);
}
