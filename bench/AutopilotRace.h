#pragma once
// The race both race benchmarks drive: DirtCircuit, a circuit with five computer drivers, the
// autopilot at the player's wheel and a fixed seed, so their figures describe the same race.
#include <memory>

#include "platform/core/Engine.h"
#include "app/AllTypes.h"

inline std::unique_ptr<gl::Engine> StartAutopilotRace(int laps) {
  RegisterAllTypes();
  gl::EngineOptions o;
  o.seed = 1;
  o.autopilot = true;
  auto e = std::make_unique<gl::Engine>(o);
  e->prefs().SetString("RaceType", "Circuit");
  e->prefs().SetInt("Opponents", 5);
  e->prefs().SetInt("Laps", laps);
  e->LoadFirstScene("DirtCircuit");
  return e;
}
