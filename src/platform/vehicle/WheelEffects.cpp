/*
 * Turns what a drive controller reports about each wheel into particles and tyre marks. Each frame
 * Update sets the exhaust rate from the throttle, then takes the wheels in turn: one off the
 * ground throws nothing, one that slides enough marks the ground, and the surface picks dust,
 * spray or neither. Slide measures how hard a tyre slips, Plume adds a share for rolling speed,
 * and the result scales the emission.
 */
#include "platform/vehicle/WheelEffects.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"
#include "platform/render/TyreMarks.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {
namespace {

template <class T>
T* On(GameObject* g) {
  // An unset reference, an inactive object and a missing component all give null, which Update
  // takes as that effect being off.
  return g && g->activeInHierarchy() ? g->GetComponent<T>() : nullptr;
}

bool Loose(SurfaceType s) {
  return s == SurfaceType::Dirt || s == SurfaceType::DirtRoad || s == SurfaceType::Gravel;
}
bool Snowy(SurfaceType s) { return s == SurfaceType::Snow || s == SurfaceType::SnowRoad; }

DriveControl* DriveOf(GameObject* g) {
  for (auto& c : g->components())
    if (auto* d = dynamic_cast<DriveControl*>(c.get())) return d;
  return nullptr;
}

}  // namespace

float WheelEffects::Slide(int i) const {
  DriveControl* car = DriveOf(gameObject());
  if (!car) return 0;
  DriveControl::WheelContact c = car->wheelContact(i);
  if (!c.grounded) return 0;
  // The stronger of the two signs wins: with fullSlide 5, sliding sideways at 2.5 m/s gives 0.5,
  // but a skid of 0.8 raises it to 0.8, so a tyre that lets go lengthways counts too.
  return std::max(std::clamp(c.slide / std::max(fullSlide, 0.1f), 0.f, 1.f), c.skid);
}

float WheelEffects::Plume(int i) const {
  DriveControl* car = DriveOf(gameObject());
  if (!car || !car->wheelContact(i).grounded) return 0;
  float rolling = std::clamp(std::fabs(car->speed()) / std::max(fullSpeed, 0.1f), 0.f, 1.f);
  return Slide(i) + rolling * speedShare;
}

void WheelEffects::Start() {
  // An unset reference stays silent; only one that names an object lacking the component is
  // reported.
  auto check = [&](const char* field, GameObject* g, bool has, const char* type) {
    if (g && !has)
      Log::Warning("WheelEffects on " + gameObject()->path() + ": " + field + " names " +
                   g->path() + ", which has no " + type);
  };
  check("dust", dust, dust && dust->GetComponent<ParticleEmitter>(), "ParticleEmitter");
  check("spray", spray, spray && spray->GetComponent<ParticleEmitter>(), "ParticleEmitter");
  check("exhaust", exhaust, exhaust && exhaust->GetComponent<ParticleEmitter>(), "ParticleEmitter");
  check("tyreMarks", tyreMarks, tyreMarks && tyreMarks->GetComponent<TyreMarks>(), "TyreMarks");
  if (!DriveOf(gameObject()))
    Log::Warning("WheelEffects on " + gameObject()->path() + ": no drive controller to follow");
}

void WheelEffects::Update() {
  DriveControl* car = DriveOf(gameObject());
  float dt = Time::deltaTime();
  if (!car || dt <= 0) return;
  Engine* engine = Engine::Current();
  EffectsProfile q = EffectsProfileFor(engine ? engine->qualityLevel : 3);
  if (auto* e = On<ParticleEmitter>(exhaust)) e->rateScale = idleExhaust + car->throttleInput();
  auto* marks = On<TyreMarks>(tyreMarks);
  auto* dustE = On<ParticleEmitter>(dust);
  auto* sprayE = On<ParticleEmitter>(spray);
  auto* rb = gameObject()->GetComponent<Rigidbody>();
  glm::vec3 vel = rb ? rb->velocity() : glm::vec3(0);
  // carry_ has four entries, so wheels beyond the fourth are left out.
  int wheels = std::min(car->wheelCount(), int(carry_.size()));
  for (int i = 0; i < wheels; ++i) {
    DriveControl::WheelContact c = car->wheelContact(i);
    if (!c.grounded) {
      if (marks) marks->Lift(i);
      continue;
    }
    float slide = Slide(i);
    if (marks) {
      // Mark strength runs from 0.3 just over the threshold to 1 at a full slide; with markSlide
      // 0.2, a slide of 0.6 gives 0.65.
      if (q.tyreMarks && slide > markSlide)
        marks->Mark(i, c.point, c.normal, (slide - markSlide) / (1 - markSlide) * 0.7f + 0.3f);
      else
        marks->Lift(i);
    }
    SurfaceType s = c.surface;
    ParticleEmitter* e = Loose(s) ? dustE : Snowy(s) ? sprayE : nullptr;
    if (!e) {
      carry_[size_t(i)] = 0;
      continue;
    }
    // Only a car with four wheels has its first two halved; a controller that reports a single
    // contact throws the full plume from it.
    bool front = wheels == 4 && i < 2;
    float k = Plume(i) * (front ? 0.5f : 1.f);
    int n = ParticleEmitter::Due(rate * k * q.effectRate, dt, carry_[size_t(i)]);
    if (n <= 0) continue;
    // Thrown up off the tyre and left behind the car, lagging its speed.
    glm::vec3 up = c.normal * (e->startSpeed * (0.5f + slide));
    e->EmitAt(c.point + c.normal * 0.15f, up + vel * 0.25f, n);
  }
}

void WheelEffects::Reflect(Reflector& r) {
  r.Field("dust", dust);
  r.Field("spray", spray);
  r.Field("exhaust", exhaust);
  r.Field("tyreMarks", tyreMarks);
  r.Field("rate", rate);
  r.Field("fullSlide", fullSlide);
  r.Field("fullSpeed", fullSpeed);
  r.Field("speedShare", speedShare);
  r.Field("markSlide", markSlide);
  r.Field("idleExhaust", idleExhaust);
}

}  // namespace gl
