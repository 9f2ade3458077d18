#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/racekit/RaceController.h"

// A race controller for kit tests that run without the game's race: a circuit that has started
// and never ends, which notes what the kit asks of it.
class CountingRace : public gl::RaceController {
 public:
  CountingRace() { instance = this; }
  ~CountingRace() override { Unregister(); }

  std::vector<std::string> respawnsAsked;  // the racers' object names, in order
  int pausesAsked = 0;

  const gl::RaceRules& raceRules() const override { return gl::RaceRules::Of(0); }
  gl::RaceState raceState() const override { return gl::RaceState::Racing; }
  gl::RaceConfig raceConfig() const override {
    return {.totalLaps = 1000, .showsInfoMessages = false, .enablesGhostVehicle = false};
  }
  bool raceHasStarted() const override { return true; }
  bool raceHasCompleted() const override { return false; }
  float raceEliminationCounter() const override { return 0; }
  gl::GameObject* raceCheckpointContainer() const override { return nullptr; }
  std::string FormatRaceTime(float) const override { return ""; }
  void CreateGhostVehicle(gl::GameObject*) override {}
  void DisableRacerInput(gl::GameObject*) override {}
  gl::RacerStats* GetLastPlace() override { return nullptr; }
  void RacerFinished(gl::RacerStats&, int) override {}
  void RacerKnockedOut(gl::RacerStats&, const std::string&) override {}
  void RequestRespawn(gl::GameObject* racer) override {
    respawnsAsked.push_back(racer ? racer->name : "");
  }
  void RequestPause() override { ++pausesAsked; }
  void BeginCountdown(float) override {}
  void StartRace() override {}
  void SwitchRaceState(gl::RaceState) override {}
};
