/*
 * Calls the operations of events_manager in a headless engine and checks what reaches
 * gl::Analytics, the log and gl::Prefs. The fixture adds the component to a new object, and Sent
 * and Count read back the names of the events sent. Two stored flags, firstin and failedrestart,
 * silence repeated calls, so the order of calls within a test decides which of them send.
 */
#include "shell/shared/events_manager.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"
#include "platform/services/Analytics.h"
#include "support/EngineHarness.h"

namespace {

struct EventsFixture : ::testing::Test {
  EngineHarness h;
  events_manager* em = nullptr;
  void SetUp() override {
    em = h.engine->CreateGameObject("Events")->AddComponent<events_manager>();
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (auto& e : gl::Analytics::Get().sent()) out.push_back(e.name);
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& s : Sent()) n += s == name;
    return n;
  }
};

// The rows share one component and its stored flags, so their order matters: the two pause rows
// stand before failedrestart, because the next test expects them silent once that flag is set. The
// event and the log line are separate columns since they differ for car_Buy and LvlSelection.
TEST_F(EventsFixture, EveryOperationSendsItsEventAndLogLine) {
  struct Case {
    const char* op;
    gl::Json arg;
    const char* event;
    const char* logLine;
  };
  const Case cases[] = {
      {"play_btn_event", nullptr, "Grivato_Play_button_QVT", "Grivato_Play_button_QVT"},
      {"CarSelection", nullptr, "Grivato_Selection", "Grivato_Selection"},
      {"car_selected_event", 2, "Grivato_Selection_No_2", "Grivato_Selection_No_2"},
      {"car_rewrd_ad", 7, "Grivato_Unlock_byad_7", "Grivato_Unlock_byad_7"},
      {"car_Buy", 4, "Grivato_Buy_4", "Grivatok_Buy_4"},
      {"ModeSelection", 0, "Grivato_Dirt_Mode_Selected", "Grivato_Dirt_Mode_Selected"},
      {"ModeSelection", 2, "Grivato_Snow_Mode_Selected", "Grivato_Snow_Mode_Selected"},
      {"LvlSelection", nullptr, "Grivato_Level_seletion_", "Grivato_Level_seletion"},
      {"Grivatolevelnum", 12, "Grivato_Level_seletion_No_12", "Grivato_Level_seletion_No_12"},
      {"Grivatolevelnumfree", 5, "Grivato_Level_unlock_ad_5", "Grivato_Level_unlock_ad_5"},
      {"nextgameplay", nullptr, "Grivato_NextTo_Gameplay", "Grivato_NextTo_Gameplay"},
      {"gameplaystart", 3, "Grivato_Start_GameplayLvl3", "Grivato_Start_GameplayLvl3"},
      {"LevelComplete", 9, "Grivato_lvlcomplete_No_9", "Grivato_lvlcomplete_No_9"},
      {"Levelfailed", 3, "Grivato_lvlfail_No_3", "Grivato_lvlfail_No_3"},
      {"pausedpressed", 6, "paused_Grivato_Gameplay6", "paused_Grivato_Gameplay6"},
      {"pausedreaply", 6, "pausedreaply_Grivato_Gameplay6", "pausedreaply_Grivato_Gameplay6"},
      {"failedrestart", 3, "failedrestart3", "failedrestart3"},
      {"completenext", nullptr, "complete_next_btn_pressed", "complete_next_btn_pressed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Log and transcript start empty for each row, so their counts are exactly 1. The analytics
    // list keeps growing, hence the size taken beforehand.
    gl::LogCapture log;
    gl::Transcript::ClearCaptured();
    size_t before = Sent().size();
    ASSERT_TRUE(gl::CallMethod(em, c.op, c.arg.is_null() ? nullptr : &c.arg));
    ASSERT_EQ(Sent().size(), before + 1);
    EXPECT_EQ(Sent().back(), c.event);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, gl::LogLevel::Error);
    EXPECT_EQ(log.lines()[0].msg, c.logLine);
    EXPECT_EQ(h.CountEvents("analytics"), 1);
  }
}

// The first attempt sends start, fail and restart and sets both flags. The second sends only the
// fail, and the third start is silent too, which gives 1, 2 and 1.
TEST_F(EventsFixture, FreshStoreLevelFailedAndRestartedTwiceReportsOncePerStretch) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    em->gameplaystart(3);
    if (attempt == 2) break;
    em->Levelfailed(3);
    em->failedrestart(3);
  }
  EXPECT_EQ(Count("Grivato_Start_GameplayLvl3"), 1);
  EXPECT_EQ(Count("Grivato_lvlfail_No_3"), 2);
  EXPECT_EQ(Count("failedrestart3"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("firstin"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("failedrestart"), 1);

  // A guarded operation whose flag is set does nothing at all.
  gl::LogCapture log;
  size_t before = Sent().size();
  // Neither pause operation has run before in this test, so their silence comes from the flags and
  // not from an earlier pause.
  em->pausedpressed(3);
  em->pausedreaply(3);
  em->failedrestart(3);
  em->gameplaystart(3);
  EXPECT_EQ(Sent().size(), before);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventsFixture, NextLevelStepsOpenANewStretch) {
  for (const char* step : {"nextgameplay", "completenext"}) {
    SCOPED_TRACE(step);
    // On the second pass firstin is still 1 from gameplaystart(2) of the first, so this call sends
    // nothing; the flag is set either way.
    em->gameplaystart(1);
    em->failedrestart(1);
    ASSERT_TRUE(gl::CallMethod(em, step));
    EXPECT_EQ(gl::Prefs::GetInt("firstin"), 0);
    EXPECT_EQ(gl::Prefs::GetInt("failedrestart"), 0);
    // Taken after the step, which sends an event of its own, so the two that follow are start and
    // pause of level 2.
    size_t before = Sent().size();
    em->gameplaystart(2);
    em->pausedpressed(2);
    EXPECT_EQ(Sent().size(), before + 2);
    EXPECT_EQ(Sent()[before], "Grivato_Start_GameplayLvl2");
  }
}

// Unlike a singleton that removes later copies, the newest component becomes the instance while
// the older one stays alive, so the persistent scene ends up with two roots.
TEST(EventsManager, SurvivesSceneLoadsAndTheNewestTakesOver) {
  EngineHarness h;
  const char* scene = R"({"name": "S", "objects": [{"name": "Events", "components": [{"type": "events_manager"}]}]})";
  ASSERT_TRUE(h.LoadSceneText(scene, "First"));
  events_manager* first = events_manager::instance;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(h.LoadSceneText(scene, "Second"));
  h.Frames(1);
  EXPECT_NE(events_manager::instance, first);
  EXPECT_TRUE(first->alive());
  EXPECT_EQ(h.engine->persistentScene().roots().size(), 2u);
  events_manager::instance->play_btn_event();
  EXPECT_EQ(gl::Analytics::Get().sent().back().name, "Grivato_Play_button_QVT");
}

}  // namespace
