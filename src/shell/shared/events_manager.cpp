/*
 * Turns game and menu moments into analytics events, each paired with a log line through Send.
 * Most methods only build a name, adding the car or level number where there is one. Two
 * preference flags, firstin and failedrestart, limit the gameplay events: OpenStretch clears both,
 * gameplaystart and failedrestart each set one, and the pause events read the second.
 */
#include "shell/shared/events_manager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/services/Analytics.h"
#include "progress/PrefKeys.h"

void events_manager::Reflect(gl::Reflector& r) {
  r.Method("play_btn_event", &events_manager::play_btn_event);
  r.Method("CarSelection", &events_manager::CarSelection);
  r.Method("car_selected_event", &events_manager::car_selected_event);
  r.Method("car_rewrd_ad", &events_manager::car_rewrd_ad);
  r.Method("car_Buy", &events_manager::car_Buy);
  r.Method("ModeSelection", &events_manager::ModeSelection);
  r.Method("LvlSelection", &events_manager::LvlSelection);
  r.Method("Grivatolevelnum", &events_manager::Grivatolevelnum);
  r.Method("Grivatolevelnumfree", &events_manager::Grivatolevelnumfree);
  r.Method("nextgameplay", &events_manager::nextgameplay);
  r.Method("gameplaystart", &events_manager::gameplaystart);
  r.Method("LevelComplete", &events_manager::LevelComplete);
  r.Method("Levelfailed", &events_manager::Levelfailed);
  r.Method("failedrestart", &events_manager::failedrestart);
  r.Method("pausedpressed", &events_manager::pausedpressed);
  r.Method("pausedreaply", &events_manager::pausedreaply);
  r.Method("completenext", &events_manager::completenext);
}

void events_manager::Awake() {
  instance = this;
  // Keeps this object, and so the instance, alive across scene loads.
  gl::Engine::Current()->DontDestroyOnLoad(gameObject());
}

void events_manager::OnDestroy() {
  // Leaves the pointer alone if another manager has taken it since.
  if (instance == this) instance = nullptr;
}

void events_manager::Send(const std::string& event, const std::string& logLine) {
  gl::Analytics::LogEvent(event);
  gl::Log::Error(logLine);
}

// Begins a new span of play, in which one start and one failed restart can be reported. Both
// nextgameplay and completenext call it.
void events_manager::OpenStretch() {
  gl::Prefs::SetInt(keys::firstin, 0);
  gl::Prefs::SetInt(keys::failedrestart, 0);
}

void events_manager::play_btn_event() { Send("Grivato_Play_button_QVT"); }
void events_manager::CarSelection() { Send("Grivato_Selection"); }
void events_manager::car_selected_event(int carNo) {
  Send("Grivato_Selection_No_" + std::to_string(carNo));
}
void events_manager::car_rewrd_ad(int carNo) { Send("Grivato_Unlock_byad_" + std::to_string(carNo)); }
void events_manager::car_Buy(int carNo) {
  // The log line's prefix differs from the event's, so a search for one will not find the other.
  Send("Grivato_Buy_" + std::to_string(carNo), "Grivatok_Buy_" + std::to_string(carNo));
}
void events_manager::ModeSelection(int num) {
  // Any number other than 0 counts as snow.
  Send(num == 0 ? "Grivato_Dirt_Mode_Selected" : "Grivato_Snow_Mode_Selected");
}
void events_manager::LvlSelection() { Send("Grivato_Level_seletion_", "Grivato_Level_seletion"); }
void events_manager::Grivatolevelnum(int num) {
  Send("Grivato_Level_seletion_No_" + std::to_string(num));
}
void events_manager::Grivatolevelnumfree(int num) {
  Send("Grivato_Level_unlock_ad_" + std::to_string(num));
}
void events_manager::nextgameplay() {
  Send("Grivato_NextTo_Gameplay");
  OpenStretch();
}
void events_manager::gameplaystart(int no) {
  // After OpenStretch, gameplaystart(4) sends "Grivato_Start_GameplayLvl4" and sets firstin to 1;
  // further calls send nothing, even with another level number, until the flag is cleared.
  if (gl::Prefs::GetInt(keys::firstin) != 0) return;
  Send("Grivato_Start_GameplayLvl" + std::to_string(no));
  gl::Prefs::SetInt(keys::firstin, 1);
}
void events_manager::LevelComplete(int num) { Send("Grivato_lvlcomplete_No_" + std::to_string(num)); }
void events_manager::Levelfailed(int num) { Send("Grivato_lvlfail_No_" + std::to_string(num)); }
void events_manager::failedrestart(int num) {
  // Only the first failed restart of a stretch is sent. Setting the flag also silences
  // pausedpressed and pausedreaply until the next OpenStretch.
  if (gl::Prefs::GetInt(keys::failedrestart) != 0) return;
  Send("failedrestart" + std::to_string(num));
  gl::Prefs::SetInt(keys::failedrestart, 1);
}
void events_manager::pausedpressed(int num) {
  // Reads the flag without setting it, so repeated pauses are each sent as long as no failed
  // restart has been recorded.
  if (gl::Prefs::GetInt(keys::failedrestart) != 0) return;
  Send("paused_Grivato_Gameplay" + std::to_string(num));
}
void events_manager::pausedreaply(int num) {
  if (gl::Prefs::GetInt(keys::failedrestart) != 0) return;
  Send("pausedreaply_Grivato_Gameplay" + std::to_string(num));
}
void events_manager::completenext() {
  Send("complete_next_btn_pressed");
  OpenStretch();
}
