#pragma once
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceController.h"
#include "platform/racekit/RacerStats.h"
#include "race/RaceRewards.h"

namespace gl {
struct RaceSettings;
}

// The race controller: one per race scene (the career level included). It takes over the
// stored race settings, spawns and names the racers, and runs the race from the grid to the
// player's finish. Kit components reach it through gl::RaceController::instance.
class RaceManager : public gl::Component, public gl::RaceController {
 public:
  // The kit's vocabulary is the race's own: one definition, shared with the kit components.
  using RaceType = gl::RaceType;
  using RaceState = gl::RaceState;
  using TimerType = gl::TimerType;
  enum class PlayerSpawnPosition { Randomized, Selected };
  enum class AISpawnType { Randomized, Order };

  static inline const gl::Instance<RaceManager> instance;

  bool iskinematic_Check = true;
  gl::AiDriver::AiDifficulty aiDifficulty = gl::AiDriver::AiDifficulty::Custom;
  RaceType _raceType = RaceType::Circuit;
  RaceState _raceState = RaceState::StartingGrid;
  PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
  AISpawnType _aiSpawnType = AISpawnType::Randomized;
  TimerType timerType = TimerType::CountUp;
  int totalLaps = 3;
  int totalRacers = 4;
  int playerStartRank = 4;
  int countdownFrom = 3;
  int currentCountdownTime = 0;
  float raceDistance = 0;    // world units
  float countdownDelay = 3;  // seconds
 private:
  float countdownTimer = 1;  // seconds left in the current countdown second
 public:
  float initialCheckpointTime = 10;  // seconds
  float driftTimeLimit = 60;         // seconds
  float eliminationTime = 30;        // seconds
  float eliminationCounter = 0;      // seconds
  float ghostAlpha = 0.3f;
  float goldDriftPoints = 10000;
  float silverDriftPoints = 5000;
  float bronzeDriftPoints = 1000;
  gl::Ref<gl::GameObject> pathContainer;
  gl::Ref<gl::GameObject> spawnpointContainer;
  gl::Ref<gl::GameObject> checkpointContainer;
  gl::Ref<gl::GameObject> timeTrialStartPoint;
  gl::TemplateRef playerCar;
  gl::TemplateRef playerPointer;
  gl::TemplateRef opponentPointer;
  gl::TemplateRef racerName;
  gl::Ref<gl::GameObject> activeGhostCar;
  std::vector<gl::TemplateRef> opponentCars;
  std::vector<gl::Ref<gl::GameObject>> spawnpoints;
  std::vector<RaceRewards> raceRewards;
  std::vector<std::string> opponentNamesList;
  std::vector<gl::Ref<gl::RacerStats>> eliminationList;
  std::string opponentNames;  // the text of the loaded names resource
  std::istringstream nameReader;
  std::string playerName = "You";
  std::string ghostShader;
  gl::AssetRef ghostMaterial;

 private:
  bool startCountdown = false;

 public:
  bool continueAfterFinish = true;
  bool showRacerNames = true;
  bool showRacerPointers = true;
  bool showRaceInfoMessages = true;
  bool forceWrongwayRespawn = false;
  bool raceStarted = false;
  bool raceCompleted = false;
  bool loadRacePreferences = false;
  bool allowDuplicateRacers = false;
  bool assignAiRacerNames = true;
  bool assignPlayerName = true;
  bool enableGhostVehicle = true;
  bool useGhostMaterial = false;
  bool enableReplay = true;
  bool autoStartReplay = false;
  bool showStartingGrid = false;
  bool timeTrialAutoDrive = true;
  bool penalties = true;
  bool timeLimit = false;
  bool timeLevelCheck = false;

  ~RaceManager() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ConfigureNodes();
  void SpawnRacers();
  void SetRacerPreferences();
  void LoadRacerNames();
  int SetValue(int val, int otherVal);
  std::string ReplaceString(std::string stringValue, const std::string& toRemove);

  // Knockouts, elimination and rewards (RaceManagerKnockout.cpp).
  void CalculateEliminationTime();
  gl::RacerStats* GetLastPlace() override;
  void KnockoutRacer(gl::RacerStats* racer);
  void AllOpponentsEliminated();
  void CalculateRaceRewards(int pos);

  // Ghost car, replay, respawn and the racers' looks (RaceManagerGhost.cpp,
  // RaceManagerRespawn.cpp).
  void CreateGhostVehicle(gl::GameObject* racer) override;
  void ChangeLayer(gl::GameObject* racer, const std::string& LayerName);
  void ChangeMaterial(gl::GameObject* racer);
  void DisableRacerInput(gl::GameObject* racer) override;
  void RespawnRacer(gl::GameObject* racer, gl::GameObject* node, float ignoreCollisionTime);
  gl::Routine Respawn(gl::GameObject* racer, gl::GameObject* node, float ignoreCollisionTime);
  void AutoStartReplay();

  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  gl::Routine Countdown(float delay);
  gl::Routine startTime();
  void StartRace() override;
  void SwitchRaceState(RaceState state) override;
  void PauseRace();
  void EndRace(int rank);
  gl::Routine EndRaceRoutine();
  std::string FormatTime(float time) const;
  // Starts the countdown routine: the scene start with countdownDelay, RaceHud's start
  // control with its own delay.
  void BeginCountdown(float delay) override;

  void Reflect(gl::Reflector& r) override;

  // gl::RaceController.
  const gl::RaceRules& raceRules() const override {
    return gl::RaceRules::Of(static_cast<int>(_raceType));
  }
  RaceState raceState() const override { return _raceState; }
  gl::RaceConfig raceConfig() const override;
  bool raceHasStarted() const override { return raceStarted; }
  bool raceHasCompleted() const override { return raceCompleted; }
  float raceEliminationCounter() const override { return eliminationCounter; }
  gl::GameObject* raceCheckpointContainer() const override { return checkpointContainer.get(); }
  std::string FormatRaceTime(float seconds) const override { return FormatTime(seconds); }
  gl::RacePrize PrizeOf(const gl::RacerStats& racer, int place) const override;
  void RacerFinished(gl::RacerStats& racer, int rank) override;
  void RacerKnockedOut(gl::RacerStats& racer, const std::string& reason) override;
  void RequestRespawn(gl::GameObject* racer) override;
  void RequestPause() override;

 private:
  // The stored settings, taken over once when the race is created.
  void ApplySettings(const gl::RaceSettings& settings);
  void AdjustForRaceType();
  // Holds or releases a car's physics body (kinematic while held).
  static void Hold(gl::GameObject* car, bool held);
  gl::GameObject* Spawn(const gl::TemplateRef& tmpl, const glm::vec3& pos, const glm::quat& rot);
  std::optional<std::string> NextOpponentName();
  // The start signal hands the racers to the ReplayRecorder on this object.
  void RecordReplay(const std::vector<gl::RacerStats*>& racers);
  // Puts a racer back on the path at the node before it (every respawn request ends here).
  void PutBackOnPath(gl::RacerStats& racer);
  // Puts back on the path racers that no drive brings back (RaceManagerRespawn.cpp).
  void WatchStrays();
  struct Stray {
    gl::Ref<gl::RacerStats> racer;
    float away = 0;   // seconds far off the path
    float stuck = 0;  // seconds barely moving with a pedal held (the player)
  };
  std::vector<Stray> strays_;
  // The latest respawn of each racer: an earlier one's wait ending leaves the racer alone.
  std::vector<std::pair<gl::Ref<gl::GameObject>, int>> respawnSerials_;
  int nextRespawnSerial_ = 0;
  // The names list as the race started (scene-authored or loaded), refilled from when the
  // opponents outnumber it, and the names handed out so far.
  std::vector<std::string> nameSource_;
  std::set<std::string> namesInUse_;
  // What the player's finish paid (an unlock already owned is not paid again).
  gl::RacePrize playerPrize_;
  // The listener's volume when the race was paused, given back on resuming.
  float volumeBeforePause_ = 1;
};

GL_ENUM_NAMES(RaceManager::PlayerSpawnPosition, "Randomized", "Selected")
GL_ENUM_NAMES(RaceManager::AISpawnType, "Randomized", "Order")
