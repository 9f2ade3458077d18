/*
 * Runs audio sources inside a live engine and checks them from two sides: the transcript's audio
 * events, which Heard turns into short strings, and the calls arriving at a backend, which
 * RecordingBackend appends to the fixture's list. Scenes are built as JSON, loaded and stepped by
 * frames, 30 of them to half a second. The listener's volume and pause state are static and
 * outlast an engine, so the fixture resets them around each test.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "app/AllTypes.h"
#include "platform/core/Transcript.h"
#include "platform/serialize/SceneIO.h"
#include "support/SceneText.h"

namespace {

using gl::Json;
using testsupport::RunFrames;

// Records what reaches a backend: the same interface a real mixer implements.
struct RecordingBackend : gl::AudioBackend {
  // What value holds depends on the call: the volume for play, volume, oneshot and master, 1 or 0
  // for pause, and a plain 0 for stop.
  struct Call {
    std::string what;
    float value;
  };
  std::vector<Call>* calls;
  // Hands out the voice ids and knows when a voice ends, so Play, Stop and IsPlaying are passed on
  // to it. Volumes, one-shots and pauses are only recorded and never reach it.
  gl::SilentAudioBackend timing;
  explicit RecordingBackend(std::vector<Call>* c) : calls(c) {}
  gl::VoiceId Play(const gl::AudioClip& clip, float v, bool loop) override {
    calls->push_back({"play " + clip.name, v});
    return timing.Play(clip, v, loop);
  }
  void Stop(gl::VoiceId id) override {
    calls->push_back({"stop", 0});
    timing.Stop(id);
  }
  void SetVolume(gl::VoiceId, float v) override { calls->push_back({"volume", v}); }
  bool IsPlaying(gl::VoiceId id) const override { return timing.IsPlaying(id); }
  void PlayOneShot(const gl::AudioClip& clip, float v) override {
    calls->push_back({"oneshot " + clip.name, v});
  }
  void SetMasterVolume(float v) override { calls->push_back({"master", v}); }
  void SetPaused(bool p) override { calls->push_back({"pause", p ? 1.f : 0.f}); }
};

class AudioTest : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the engine already exists when the types are
  // registered; what matters is that this comes before Load reads a scene.
  AudioTest() {
    RegisterAllTypes();
    gl::AudioListener::setVolume(1);
    gl::AudioListener::setPause(false);
  }
  // The engine goes first, while the test's backend can still receive its last stops. The backend
  // is replaced next, before the calls list it writes to is destroyed with the members.
  ~AudioTest() override {
    engine.reset();
    gl::Audio::SetBackend(nullptr);
    gl::AudioListener::setPause(false);
    gl::AudioListener::setInBackground(false);
  }
  void Load(const std::vector<Json>& objects) {
    ASSERT_TRUE(engine->LoadFirstScene(testsupport::WriteScene("Audio", objects)));
  }
  // Used for objects that start active; the tests reach the hidden ones, Win and Off, through
  // engine->FindPath.
  gl::AudioSource* Source(const std::string& path) {
    return gl::GameObject::Find(path)->GetComponent<gl::AudioSource>();
  }
  // "path clip op" of every audio event so far.
  std::vector<std::string> Heard() {
    // Rebuilt from the whole transcript on each call, oldest first, so back() is the latest event
    // and indexes count from the test's start.
    std::vector<std::string> out;
    for (auto& e : gl::Transcript::Captured())
      if (e["ev"] == "audio")
        out.push_back(e["path"].get<std::string>() + " " + e["clip"].get<std::string>() + " " +
                      e["op"].get<std::string>());
    return out;
  }
  static Json Music(const std::string& name, const std::string& clip, bool loop,
                    bool active = true) {
    // A braced list of string-keyed pairs becomes a JSON object, so the extra braces around the
    // component are what make "components" an array of one.
    return {{"name", name},
            {"active", active},
            {"components",
             {{{"type", "AudioSource"}, {"clip", {{"asset", clip}}}, {"loop", loop}}}}};
  }
  std::vector<RecordingBackend::Call> calls;  // outlives the engine, whose teardown stops voices
  std::unique_ptr<gl::Engine> engine = std::make_unique<gl::Engine>([] {
    gl::EngineOptions o;
    o.captureTranscript = true;
    return o;
  }());
};

TEST_F(AudioTest, MusicPlaysWhileItsObjectIsShown) {
  Load({Music("Menu", "audio/MenuMusic", true), Music("Win", "audio/WinMusic", true, false)});
  RunFrames(*engine, 2);
  EXPECT_TRUE(Source("Menu")->isPlaying());
  gl::GameObject* win = engine->FindPath("Win");
  EXPECT_FALSE(win->GetComponent<gl::AudioSource>()->isPlaying());
  gl::GameObject::Find("Menu")->SetActive(false);
  win->SetActive(true);
  win->SetActive(true);  // showing a shown object restarts nothing
  RunFrames(*engine, 1);
  EXPECT_EQ(Heard(), std::vector<std::string>(
                         {"Menu MenuMusic play", "Menu MenuMusic stop", "Win WinMusic play"}));
  engine->Destroy(win);
  RunFrames(*engine, 1);
  EXPECT_EQ(Heard().back(), "Win WinMusic stop");
}

TEST_F(AudioTest, AClipThatDoesNotLoopEndsAfterItsLengthAndPauseHoldsIt) {
  Load({Music("Jingle", "audio/WinJingle", false)});  // 0.9 s long
  gl::AudioSource* s = Source("Jingle");
  RunFrames(*engine, 30);  // 0.5 s
  EXPECT_TRUE(s->isPlaying());
  gl::AudioListener::setPause(true);
  // Two seconds' worth of frames, more than the whole clip, so a pause that let time run on would
  // end it here.
  RunFrames(*engine, 120);
  EXPECT_TRUE(s->isPlaying()) << "time spent paused must not count";
  gl::AudioListener::setPause(false);
  // Unpaused frames now total 50, about 0.83 s and still short of 0.9; the ten after them make 1.0
  // s, past the end.
  RunFrames(*engine, 20);
  EXPECT_TRUE(s->isPlaying());
  RunFrames(*engine, 10);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Heard(), std::vector<std::string>({"Jingle WinJingle play", "Jingle WinJingle end"}));
  s->Play();
  s->Play();  // a restart is a stop and a new start
  // Play, end, play, stop, play: the first Play after the natural end has nothing to stop, the
  // second stops the running voice at index 3.
  EXPECT_EQ(Heard().size(), 5u);
  EXPECT_EQ(Heard()[3], "Jingle WinJingle stop");
}

// The game's own pause and the window going to the background both hold the sound; coming
// back to the foreground does not undo a pause the game asked for, nor the other way round.
TEST_F(AudioTest, BackgroundAndGamePauseEachHoldTheSound) {
  gl::Audio::SetBackend(std::make_unique<RecordingBackend>(&calls));
  // The newest pause call is the state the backend was left in, hence the search from the back; no
  // such call at all counts as not paused.
  auto paused = [&] {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "pause") return it->value != 0;
    return false;
  };
  gl::AudioListener::setPause(true);
  gl::AudioListener::setInBackground(true);
  gl::AudioListener::setInBackground(false);
  EXPECT_TRUE(paused()) << "the game's pause outlasts the trip to the background";
  gl::AudioListener::setInBackground(true);
  gl::AudioListener::setPause(false);
  EXPECT_TRUE(paused()) << "a game that resumes in the background stays quiet";
  // pause() reports the game's own request alone, so it is already false while the background
  // still holds the backend paused.
  EXPECT_FALSE(gl::AudioListener::pause());
  gl::AudioListener::setInBackground(false);
  EXPECT_FALSE(paused());
}

TEST_F(AudioTest, OneShotsAndVolumesReachTheBackend) {
  gl::AudioListener::setVolume(0.5f);
  gl::Audio::SetBackend(std::make_unique<RecordingBackend>(&calls));
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "master");  // the listener's volume carries over to a new backend
  EXPECT_FLOAT_EQ(calls[0].value, 0.5f);
  calls.clear();

  Load({Music("Menu", "audio/MenuMusic", true)});
  gl::AudioSource* s = Source("Menu");
  s->volume = 0.25f;
  RunFrames(*engine, 1);
  s->volume = 3;  // out of range: clamped
  // Two frames at the clamped volume add just one volume call: the level is sent when it changes,
  // not every frame.
  RunFrames(*engine, 2);
  s->PlayOneShot(gl::AudioClipRef("audio/Click"), 2);
  gl::AudioListener::setVolume(-1);
  gl::AudioListener::setPause(true);
  // One play, two volumes, a one-shot, a master and a pause. The one-shot's 2 arrives as 1 and the
  // listener's -1 as 0.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].what, "play MenuMusic");
  EXPECT_EQ(calls[1].what, "volume");
  EXPECT_FLOAT_EQ(calls[1].value, 0.25f);
  EXPECT_FLOAT_EQ(calls[2].value, 1.f);
  EXPECT_EQ(calls[3].what, "oneshot Click");
  EXPECT_FLOAT_EQ(calls[3].value, 1.f);
  EXPECT_EQ(calls[4].what, "master");
  EXPECT_FLOAT_EQ(calls[4].value, 0.f);
  EXPECT_EQ(calls[5].what, "pause");
  EXPECT_EQ(Heard().back(), "Menu Click oneshot");
}

TEST_F(AudioTest, MissingAndMalformedClipsAreLoggedAndPlayNothing) {
  gl::LogCapture log;
  // Two different failures: Ghost is well formed but names a clip that cannot be found, Bad gives
  // a number where an object belongs. Neither makes the scene load fail.
  Load({Music("Ghost", "audio/NoSuchClip", true),
        {{"name", "Bad"}, {"components", {{{"type", "AudioSource"}, {"clip", 5}}}}}});
  RunFrames(*engine, 1);
  EXPECT_TRUE(log.Contains("audio/NoSuchClip.json"));
  EXPECT_TRUE(log.Contains("expected an audio clip {\"asset\": \"audio/NAME\"}"));
  EXPECT_FALSE(Source("Ghost")->isPlaying());
  Source("Ghost")->PlayOneShot(Source("Ghost")->clip);
  EXPECT_TRUE(log.Contains("a one-shot without a clip (\"audio/NoSuchClip\") was skipped"));
  EXPECT_TRUE(Heard().empty());
  // The dump still names what the scene asked for.
  Json dump = gl::DumpWorld(*engine);
  EXPECT_NE(dump.dump().find("audio/NoSuchClip"), std::string::npos);
}

TEST_F(AudioTest, AHiddenSourceRefusesToPlay) {
  Load({Music("Off", "audio/MenuMusic", true, false)});
  gl::LogCapture log;
  gl::AudioSource* s = engine->FindPath("Off")->GetComponent<gl::AudioSource>();
  s->Play();
  s->PlayOneShot(gl::AudioClipRef("audio/Click"));
  // One message for each of the two refused calls.
  EXPECT_EQ(log.Count("a disabled audio source cannot play"), 2);
  EXPECT_TRUE(Heard().empty());
}

}  // namespace
