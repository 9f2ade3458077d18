#include <gtest/gtest.h>

#include <algorithm>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/racekit/PlayerInput.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"
#include "platform/render/TyreMarks.h"
#include "platform/serialize/SceneIO.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelEffects.h"

using namespace gl;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A player's car, dressed as the game dresses it, on a flat field of one surface.
struct Field {
  Engine e;
  GameObject* car = nullptr;
  DriveControl* drive = nullptr;
  WheelEffects* fx = nullptr;
  ParticleEmitter *dust = nullptr, *spray = nullptr;
  TyreMarks* marks = nullptr;

  Field(SurfaceType surface, int quality, const std::string& name = "Rover") {
    RegisterAllTypes();
    e.qualityLevel = quality;
    GameObject* g = e.CreateGameObject("Ground");
    g->layer = LayerMask::NameToLayer("Terrain");
    g->transform().setPosition({0, -0.5f, 0});
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {2000, 1, 2000};
    box->surface = surface;
    auto tmpl = TemplateRef{"resources/vehicles/" + name}.Load();
    if (!tmpl) return;
    car = e.InstantiateTemplate(*tmpl, name, {0, 1.2f, 0}, glm::quat(1, 0, 0, 0));
    if (auto* input = car->GetComponent<PlayerInput>()) input->setEnabled(false);
    for (auto& c : car->components())
      if (auto* d = dynamic_cast<DriveControl*>(c.get())) drive = d;
    fx = car->GetComponent<WheelEffects>();
    if (!fx) return;
    dust = fx->dust->GetComponent<ParticleEmitter>();
    spray = fx->spray->GetComponent<ParticleEmitter>();
    marks = fx->tyreMarks->GetComponent<TyreMarks>();
  }
  bool ok() const { return drive && fx && dust && spray && marks; }
  int rearWheel() const { return drive->wheelCount() == 4 ? 2 : 0; }
  void Drive(double seconds, float steer, float throttle, bool handbrake = false) {
    for (int i = 0; i < int(seconds / kDt + 0.5); ++i) {
      drive->SetInputs(steer, throttle, 0, handbrake);
      e.Frame(kDt, kDt);
    }
  }
  // Where the dust or spray hangs, along the car's heading from its centre (negative: behind).
  float MeanAhead(const ParticleEmitter& p) const {
    glm::vec3 c = car->transform().position(), f = car->transform().forward();
    float sum = 0;
    for (auto& q : p.particles()) sum += glm::dot(q.position - c, f);
    return p.particles().empty() ? 0 : sum / float(p.particles().size());
  }
};

}  // namespace

// Standing still a car throws nothing up; sliding it throws dust off loose ground and spray off
// snow, never the other, and behind it; on a sealed road neither, though the slide marks every
// surface. The raycast car's four wheels and the arcade drives' contact alike.
TEST(WheelEffects, LooseGroundDustsSnowSpraysRoadMarksOnly) {
  struct Case {
    const char* car;
    SurfaceType surface;
    bool dust, spray;
  };
  for (Case c : {Case{"Rover", SurfaceType::Dirt, true, false},
                 Case{"Rover", SurfaceType::Gravel, true, false},
                 Case{"Rover", SurfaceType::DirtRoad, true, false},
                 Case{"Rover", SurfaceType::Snow, false, true},
                 Case{"Rover", SurfaceType::Road, false, false},
                 Case{"Buggy", SurfaceType::Dirt, true, false},
                 Case{"Trailbike", SurfaceType::Snow, false, true}}) {
    SCOPED_TRACE(std::string(c.car) + " on " + std::to_string(int(c.surface)));
    Field f(c.surface, 3, c.car);
    ASSERT_TRUE(f.ok());
    f.Drive(1.5, 0, 0);
    EXPECT_EQ(f.dust->aliveCount() + f.spray->aliveCount(), 0) << "standing still";
    EXPECT_EQ(f.marks->liveQuads(), 0);
    EXPECT_FLOAT_EQ(f.fx->Plume(f.rearWheel()), 0);
    f.Drive(3, 0, 1);
    float rolling = f.fx->Plume(f.rearWheel());
    f.Drive(0.8, 1, 1, true);
    float sliding = f.fx->Plume(f.rearWheel());
    EXPECT_GT(sliding, rolling + 0.2f);
    EXPECT_GT(rolling, 0.f);
    EXPECT_EQ(f.dust->aliveCount() > 10, c.dust);
    EXPECT_EQ(f.spray->aliveCount() > 10, c.spray);
    if (c.dust) {
      EXPECT_LT(f.MeanAhead(*f.dust), 0.f);
    }
    if (c.spray) {
      EXPECT_LT(f.MeanAhead(*f.spray), 0.f);
    }
    EXPECT_GT(f.marks->liveQuads(), 4);
  }
}

// The cheaper levels throw less: Very Low no dust and no marks, Low a little, High the full
// plume; and however hard the cars slide, the live particles stay within the level's budget.
TEST(WheelEffects, CheaperLevelsThrowLessAndTheBudgetHolds) {
  int dustAt[6] = {};
  for (int level : {0, 1, 3}) {
    Field f(SurfaceType::Dirt, level);
    ASSERT_TRUE(f.ok());
    f.Drive(3, 0, 1);
    int most = 0;
    for (int i = 0; i < 90; ++i) {
      f.Drive(kDt, 1, 1, true);
      dustAt[level] += f.dust->aliveCount();
      most = std::max(most, ParticleEmitter::liveTotal());
    }
    EXPECT_LE(most, EffectsProfileFor(level).particleBudget) << level;
    if (level == 0) {
      EXPECT_EQ(f.marks->liveQuads(), 0);
    }
  }
  EXPECT_EQ(dustAt[0], 0);
  EXPECT_GT(dustAt[1], 0);
  EXPECT_LT(dustAt[1] * 3, dustAt[3]);
}

// Effects whose references name the wrong objects say so once, by name, and the car drives on
// with what is left.
TEST(WheelEffects, AMisnamedEffectIsLoggedAndLeftOut) {
  LogCapture log;
  Field f(SurfaceType::Dirt, 3);
  ASSERT_TRUE(f.ok());
  f.fx->dust = f.fx->tyreMarks;  // an object without a ParticleEmitter
  f.fx->Start();
  EXPECT_TRUE(
      log.Contains("WheelEffects on Rover(Clone): dust names "
                   "Rover(Clone)/Visual/Effects, which has no ParticleEmitter"));
  EXPECT_EQ(log.Count("WheelEffects on"), 1);
  f.Drive(3, 0, 1);
  f.Drive(0.8, 1, 1, true);
  EXPECT_GT(f.marks->liveQuads(), 4);
}
