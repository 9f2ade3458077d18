#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Reflect.h"

// The one door to analytics: an operation per event, each sending the event by name and echoing
// it to the log at error level. It survives scene loads; the newest copy takes over `instance`.
// Callers skip the call when `instance` is null.
class events_manager : public gl::Component {
 public:
  static inline const gl::Instance<events_manager> instance;

  void play_btn_event();
  void CarSelection();
  void car_selected_event(int carNo);
  void car_rewrd_ad(int carNo);
  void car_Buy(int carNo);
  void ModeSelection(int num);
  void LvlSelection();
  void Grivatolevelnum(int num);
  void Grivatolevelnumfree(int num);
  void nextgameplay();
  void gameplaystart(int no);
  void LevelComplete(int num);
  void Levelfailed(int num);
  void failedrestart(int num);
  void pausedpressed(int num);
  void pausedreaply(int num);
  void completenext();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(gl::Reflector& r) override;

 private:
  static void Send(const std::string& event, const std::string& logLine);
  static void Send(const std::string& event) { Send(event, event); }
  // A next-level step opens a new stretch of play: the level start and the fail restart are
  // reported again.
  static void OpenStretch();
};
