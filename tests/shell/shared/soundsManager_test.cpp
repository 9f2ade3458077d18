/*
 * Builds a small garage scene as JSON, launches an engine on it and checks how soundsManager
 * handles its two switches and its situation music. The switches are stored in gl::Prefs as Sounds
 * and Music, where 0 means on and 1 means muted; the tests compare them with the button objects
 * shown and the volumes of the music sources. What is played or stopped is read from the captured
 * transcript. Launching again with the same data folder stands for restarting the game.
 */
#include "shell/shared/soundsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AllTypes.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transcript.h"
#include "support/SceneText.h"

namespace {

using gl::Json;
using testsupport::RunFrames;

Json Ref(const std::string& path) { return {{"ref", path}}; }

Json MusicObject(const std::string& name, const std::string& clip, bool active) {
  // The extra braces round the component make an array of one object; without them the pairs would
  // become the object itself.
  return {{"name", name},
          {"active", active},
          {"components",
           {{{"type", "AudioSource"}, {"clip", {{"asset", clip}}}, {"loop", true}}}}};
}

// The persistent sound object as a garage scene would author it. `tag` tells two copies apart.
Json SoundsObject(const std::string& tag = "", bool winHasSource = true) {
  // Without a source the Win object still exists, so the manager's reference resolves and only the
  // AudioSource is missing.
  Json win = winHasSource ? MusicObject("Win", "audio/WinMusic", false)
                          : Json{{"name", "Win"}, {"active", false}};
  // The tag is added to the four button objects alone. The root and the music objects keep their
  // paths, so a second copy is recognised by a button name such as SoundOnCopy.
  return {{"name", "SoundsManager"},
          {"components",
           {{{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "soundsManager"},
             {"soundSource", {{"ref", "SoundsManager"}, {"component", "AudioSource"}}},
             {"mainMenu", Ref("SoundsManager/MainMenu")},
             {"mode1", Ref("SoundsManager/Mode1")},
             {"mode2", Ref("SoundsManager/Mode2")},
             {"Win", Ref("SoundsManager/Win")},
             {"Fail", Ref("SoundsManager/Fail")},
             {"winsound", {{"asset", "audio/WinJingle"}}},
             {"failsound", {{"asset", "audio/FailJingle"}}},
             {"btnClicksound", {{"asset", "audio/Click"}}},
             {"SoundBtnOn", Ref("SoundsManager/SoundOn" + tag)},
             {"SoundBtnOff", Ref("SoundsManager/SoundOff" + tag)},
             {"MusicBtnOn", Ref("SoundsManager/MusicOn" + tag)},
             {"MusicBtnOff", Ref("SoundsManager/MusicOff" + tag)}}}},
          {"children",
           {MusicObject("MainMenu", "audio/MenuMusic", false),
            MusicObject("Mode1", "audio/GameplayMusic", false),
            {{"name", "Mode2"}, {"active", false}}, win,
            MusicObject("Fail", "audio/FailMusic", false),
            {{"name", "SoundOn" + tag}}, {{"name", "SoundOff" + tag}},
            {{"name", "MusicOn" + tag}}, {{"name", "MusicOff" + tag}}}}};
}

class SoundsManagerTest : public testing::Test {
 protected:
  // The listener's pause is global to the process, so it is cleared in case an earlier test left
  // it set.
  SoundsManagerTest() {
    RegisterAllTypes();
    gl::AudioListener::setPause(false);
  }
  // The engine goes first, since it may still be using the folder. An empty dataDir means UseDisk
  // was not called and there is nothing to delete.
  ~SoundsManagerTest() override {
    engine.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }
  // The old engine is destroyed before the new one is built, so the two never exist together.
  // Stored settings carry over to the next launch only if UseDisk has set a folder.
  void Launch(const Json& sounds = SoundsObject()) {
    engine.reset();
    gl::EngineOptions options;
    options.dataDir = dataDir;
    options.captureTranscript = true;
    engine = std::make_unique<gl::Engine>(options);
    ASSERT_TRUE(engine->LoadFirstScene(testsupport::WriteScene("Garage", {sounds})));
    RunFrames(*engine, 1);
  }
  // Call this before Launch, which copies dataDir into the engine options. The process id keeps
  // tests running in parallel apart, and the removal clears what an earlier process with the same
  // id may have left.
  void UseDisk() {
    dataDir = testing::TempDir() + "sounds_" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
  }
  // Valid only after Launch, when the scene has created the instance.
  soundsManager& S() { return *soundsManager::instance; }
  bool Shown(const char* child) {
    return engine->FindPath(std::string("SoundsManager/") + child)->activeSelf();
  }
  float VolumeOf(const char* child) {
    return engine->FindPath(std::string("SoundsManager/") + child)
        ->GetComponent<gl::AudioSource>()
        ->volume;
  }
  // Returns the audio events since the last call as "path clip op" and clears the transcript, so a
  // bare call just discards what came before.
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "audio")
        out.push_back(e["path"].get<std::string>() + " " + e["clip"].get<std::string>() + " " +
                      e["op"].get<std::string>());
    gl::Transcript::ClearCaptured();
    return out;
  }
  std::string dataDir;
  std::unique_ptr<gl::Engine> engine;
};

TEST_F(SoundsManagerTest, AFreshStoreComesOutWithBothSwitchesOnAndStored) {
  gl::LogCapture log;
  Launch();
  ASSERT_TRUE(soundsManager::instance);
  EXPECT_TRUE(gl::Prefs::HasKey("Sounds"));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(gl::Prefs::GetInt("Sounds", -1), 0);
  EXPECT_EQ(gl::Prefs::GetInt("Music", -1), 0);
  EXPECT_TRUE(Shown("SoundOn"));
  EXPECT_FALSE(Shown("SoundOff"));
  EXPECT_TRUE(Shown("MusicOn"));
  EXPECT_FALSE(Shown("MusicOff"));
  // Mode2 is left out because its object has no AudioSource for VolumeOf to read.
  for (const char* m : {"MainMenu", "Mode1", "Win", "Fail"}) EXPECT_EQ(VolumeOf(m), 1.f) << m;
  ASSERT_EQ(log.Count("Sounds ON"), 1);
  for (auto& l : log.lines()) {
    if (l.msg == "Sounds ON") {
      EXPECT_EQ(l.level, gl::LogLevel::Error);
    }
  }
  EXPECT_EQ(engine->FindPath("SoundsManager")->scene(), &engine->persistentScene());
  S().btnClickSoundfunc();
  EXPECT_EQ(Heard(), std::vector<std::string>({"SoundsManager Click oneshot"}));
}

TEST_F(SoundsManagerTest, MutedSwitchesAreRestoredAfterARelaunch) {
  UseDisk();
  Launch();
  // Despite its name this switches sounds off: it stores 1 and, after the relaunch, SoundOff is
  // the button shown. Musiccontrolon does the same for music, and Musiccontroloff brings it back.
  ASSERT_TRUE(gl::CallMethod(&S(), "Soundcontrolon"));
  ASSERT_TRUE(gl::CallMethod(&S(), "Musiccontrolon"));
  EXPECT_EQ(gl::Prefs::GetInt("Sounds"), 1) << "the music switch must leave the sound switch";
  RunFrames(*engine, 1);  // the frame's writes commit

  gl::LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("Sounds Off"));
  EXPECT_TRUE(Shown("SoundOff"));
  EXPECT_FALSE(Shown("SoundOn"));
  EXPECT_TRUE(Shown("MusicOff"));
  EXPECT_FALSE(Shown("MusicOn"));
  for (const char* m : {"MainMenu", "Mode1", "Win", "Fail"}) EXPECT_EQ(VolumeOf(m), 0.f) << m;
  Heard();
  S().btnClickSoundfunc();
  EXPECT_TRUE(Heard().empty()) << "the click stays silent while sounds are muted";
  // A clip played by name is still heard while sounds are muted; the sound switch silences the
  // button click.
  Json arg = "audio/WinJingle";
  ASSERT_TRUE(gl::CallMethod(&S(), "playRandomSound", &arg));
  EXPECT_EQ(Heard(), std::vector<std::string>({"SoundsManager WinJingle oneshot"}));

  // Unmuting music leaves the muted sound effects alone.
  S().Musiccontroloff();
  EXPECT_EQ(gl::Prefs::GetInt("Sounds"), 1);
  EXPECT_EQ(gl::Prefs::GetInt("Music"), 0);
  EXPECT_EQ(VolumeOf("Win"), 1.f);
  EXPECT_TRUE(Shown("MusicOn"));
}

// Each step lists only what changes from the step before, in the order it is heard. Showing a
// music object starts its clip and hiding it stops it. playMode2Sound brings back the menu music
// and leaves the Mode2 object hidden.
TEST_F(SoundsManagerTest, EachSituationShowsItsMusic) {
  Launch();
  Heard();
  struct Step {
    void (soundsManager::*op)();
    std::vector<std::string> heard;
  } steps[] = {
      {&soundsManager::playMainMenuSound, {"SoundsManager/MainMenu MenuMusic play"}},
      {&soundsManager::playMode1Sound,
       {"SoundsManager/MainMenu MenuMusic stop", "SoundsManager/Mode1 GameplayMusic play"}},
      {&soundsManager::winpanelSound,
       {"SoundsManager/Mode1 GameplayMusic stop", "SoundsManager/Win WinMusic play"}},
      // Back in the garage: the menu music returns and nothing hides the win music.
      {&soundsManager::playMainMenuSound, {"SoundsManager/MainMenu MenuMusic play"}},
      {&soundsManager::playMode1Sound,
       {"SoundsManager/MainMenu MenuMusic stop", "SoundsManager/Mode1 GameplayMusic play"}},
      // The level-selection screen after a race.
      {&soundsManager::playMode2Sound,
       {"SoundsManager/MainMenu MenuMusic play", "SoundsManager/Mode1 GameplayMusic stop"}},
      {&soundsManager::FailpanelSound,
       {"SoundsManager/MainMenu MenuMusic stop", "SoundsManager/Fail FailMusic play"}},
  };
  int i = 0;
  for (auto& s : steps) {
    SCOPED_TRACE(i++);
    (S().*s.op)();
    EXPECT_EQ(Heard(), s.heard);
  }
  // Win has been shown since the third step and no later step hides it, so it is still active
  // beside Fail at the end.
  EXPECT_TRUE(Shown("Win"));
  EXPECT_TRUE(Shown("Fail"));
  EXPECT_FALSE(Shown("Mode2"));
}

TEST_F(SoundsManagerTest, ALaterCopyRemovesItselfAndTheFirstKeepsItsState) {
  Launch();
  soundsManager* first = &S();
  S().Soundcontrolon();
  // Capturing begins after the first launch, whose own "Sounds ON" line would otherwise make the
  // check below fail.
  gl::LogCapture log;
  gl::SceneManager::LoadScene(testsupport::WriteScene("Race", {SoundsObject("Copy")}));
  // Gives the requested scene time to load and the copy time to remove itself.
  RunFrames(*engine, 3);
  EXPECT_EQ(soundsManager::instance.get(), first);
  EXPECT_EQ(engine->FindObjectsOfType<soundsManager>(true).size(), 1u);
  EXPECT_EQ(engine->FindPath("SoundsManager/SoundOnCopy"), nullptr);
  EXPECT_FALSE(log.Contains("Sounds ON")) << "the copy must not restore the switches";
  EXPECT_EQ(gl::Prefs::GetInt("Sounds"), 1);
  EXPECT_TRUE(Shown("SoundOff"));
}

TEST_F(SoundsManagerTest, AMusicObjectWithoutASourceIsNamedAndTheOthersStillMute) {
  // Starts before the launch, so the message is caught whether it is logged while the switches are
  // restored or when music is muted.
  gl::LogCapture log;
  Launch(SoundsObject("", /*winHasSource=*/false));
  S().Musiccontrolon();
  EXPECT_TRUE(log.Contains("Win \"SoundsManager/Win\" has no AudioSource"));
  for (const char* m : {"MainMenu", "Mode1", "Fail"}) EXPECT_EQ(VolumeOf(m), 0.f) << m;
  EXPECT_EQ(gl::Prefs::GetInt("Music"), 1);
}

}  // namespace
