/*
 * Plays timed player actions from JSON lines into the running engine. Parse turns the lines into
 * actions sorted by time. Feed, called once per frame, first releases what earlier calls pressed,
 * then runs the actions now due through Perform, and last merges the scripted finger into the
 * engine's touch list. Taps, holds and the finger are carried between calls as members, and next_
 * only moves forward, so the time passed in should not go back. Feed and Perform need a current
 * engine.
 */
#include "platform/host/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Utf8.h"
#include "platform/render/Camera.h"
#include "platform/serialize/SceneIO.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {
// Real fingers are numbered from 1 by the window host.
constexpr int kScriptFinger = 1 << 20;
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
  InputScript s;
  s.name_ = name;
  std::stringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Json j;
    std::string where = name + ":" + std::to_string(n) + ": ";
    // Measured on the raw text, so a line nested too deeply is turned away before a document is
    // built from it.
    if (JsonNestingDepth(line) > kMaxJsonDepth) {
      Log::Error(where + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      ++s.badLines_;
      continue;
    }
    try {
      j = Json::parse(IsValidUtf8(line) ? line : RepairUtf8(line, name + ":" + std::to_string(n)));
    } catch (const Json::exception& e) {
      Log::Error(where + "not valid JSON (" + e.what() + ")");
      ++s.badLines_;
      continue;
    }
    if (!j.is_object() || !j.contains("at") || !j["at"].is_number()) {
      Log::Error(where + "expected an action with a number \"at\"");
      ++s.badLines_;
      continue;
    }
    s.actions_.push_back({j["at"].get<double>(), j, n});
  }
  // Stable, so lines with equal times run in the order written: a "set" above a "click", both at
  // 2, is performed first.
  std::stable_sort(s.actions_.begin(), s.actions_.end(),
                   [](const Action& a, const Action& b) { return a.at < b.at; });
  return s;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error(path + ": the input script cannot be read");
    InputScript bad;
    bad.name_ = path;
    // Lets a caller tell a file that could not be read from an empty script. Feeding this result
    // performs nothing.
    bad.unreadable_ = true;
    return bad;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

void InputScript::Feed(double now) {
  Engine* e = Engine::Current();
  // A tap lasts one frame. The release comes before the new actions, so a key tapped again in this
  // call ends up down.
  for (auto& k : taps_) e->input().SetKey(k, false);
  taps_.clear();
  for (auto it = holds_.begin(); it != holds_.end();) {
    // A hold counts from the call that performed it, not from its "at": performed at 1.02 for 0.5
    // s, it is released by the first call at about 1.52 or later.
    if (now + 1e-9 >= it->until) {
      e->input().SetKey(it->key, false);
      it = holds_.erase(it);
    } else {
      ++it;
    }
  }
  // A lifted finger has now been seen for one frame. The list is updated here because the call at
  // the end of this function runs only while a finger exists.
  if (touch_ && (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled)) {
    touch_.reset();
    ApplyTouch();
  }
  // A finger that went down or moved on an earlier frame rests where it is until the next touch
  // line, as the window host reports a real one: a move is reported once, not on every frame.
  if (touch_ && (touch_->phase == TouchPhase::Began || touch_->phase == TouchPhase::Moved)) {
    touch_->phase = TouchPhase::Stationary;
    touch_->deltaPosition = glm::vec2(0);
  }
  // Catches up on everything due: if the time steps from 1.0 to 1.5, lines at 1.1 and 1.4 both run
  // now, in that order.
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
    // The index advances before the action runs, so a line that throws is not tried again on the
    // next frame.
    const Action& a = actions_[next_++];
    // A field of the wrong type that an action reads must cost that one line, not the run.
    try {
      Perform(a, now);
    } catch (const Json::exception& ex) {
      Log::Error(name_ + ":" + std::to_string(a.line) + ": the action does not fit (" + ex.what() +
                 ")");
    }
  }
  // Repeated on each call while the finger exists, which puts it back over a touch list the host
  // may have replaced since.
  if (touch_) ApplyTouch();
}

// Rebuilds the touch list with the other fingers kept and the scripted one replaced. With no
// scripted finger it only removes the old entry and leaves the pointer as it was.
void InputScript::ApplyTouch() {
  InputState& in = Engine::Current()->input();
  std::vector<Touch> touches;
  for (const Touch& t : in.touches())
    if (t.fingerId != kScriptFinger) touches.push_back(t);
  if (touch_) {
    touches.push_back(*touch_);
    in.SetPointer(touch_->position,
                  touch_->phase != TouchPhase::Ended && touch_->phase != TouchPhase::Canceled);
  }
  in.SetTouches(std::move(touches));
}

// The first test in this chain that matches decides the action, so a line with both "key" and
// "click" is a key tap. A key whose value has the wrong type falls through to the later tests, and
// may end as an unknown action.
void InputScript::Perform(const Action& a, double now) {
  Engine* e = Engine::Current();
  const Json& j = a.fields;
  std::string where = name_ + ":" + std::to_string(a.line) + ": ";
  auto findObj = [&](const std::string& path) -> GameObject* {
    GameObject* g = e->FindPath(path);
    if (!g) Log::Warning(where + "no object at \"" + path + "\"");
    return g;
  };
  auto findComp = [&](GameObject* g, const std::string& type) -> Component* {
    Component* c = g->GetComponentByName(type);
    if (!c) Log::Warning(where + "\"" + g->path() + "\" has no " + type);
    return c;
  };
  if (j.contains("key") && j["key"].is_string()) {
    std::string k = j["key"].get<std::string>();
    e->input().SetKey(k, true);
    taps_.push_back(k);
  } else if (j.contains("hold") && j["hold"].is_string()) {
    std::string k = j["hold"].get<std::string>();
    // Without a numeric "for" the key is held for 0.1 s.
    double len = j.contains("for") && j["for"].is_number() ? j["for"].get<double>() : 0.1;
    e->input().SetKey(k, true);
    holds_.push_back({k, now + len});
  } else if (j.contains("click") && j["click"].is_string()) {
    GameObject* g = findObj(j["click"].get<std::string>());
    if (!g) return;
    auto* b = g->GetComponent<Button>();
    if (!b) {
      Log::Warning(where + "\"" + g->path() + "\" has no Button");
      return;
    }
    if (!b->Press())
      Log::Info(where + "click on \"" + g->path() + "\" ignored: not active or not interactable");
  } else if (j.contains("call") && j["call"].is_string()) {
    GameObject* g = findObj(j["call"].get<std::string>());
    if (!g || !j.contains("method") || !j["method"].is_string()) return;
    Component* c = j.contains("component") && j["component"].is_string()
                       ? findComp(g, j["component"].get<std::string>())
                       : nullptr;
    if (!c) return;
    const Json* arg = j.contains("arg") ? &j["arg"] : nullptr;
    // Stays null unless "arg" is an object with a text "ref" whose path is found; the method is
    // called either way.
    GameObject* objArg = nullptr;
    if (arg && arg->is_object() && arg->contains("ref") && (*arg)["ref"].is_string())
      objArg = findObj((*arg)["ref"].get<std::string>());
    CallMethod(c, j["method"].get<std::string>(), arg, objArg);
  } else if (j.contains("set") && j["set"].is_string()) {
    GameObject* g = findObj(j["set"].get<std::string>());
    if (!g) return;
    if (!j.contains("component") || !j["component"].is_string() || !j.contains("field") ||
        !j["field"].is_string()) {
      Log::Error(where + "expected \"component\" and \"field\" as text for \"set\"");
      return;
    }
    Component* c = findComp(g, j["component"].get<std::string>());
    if (!c) return;
    // The value is wrapped in a one-field object and read through the component's own Reflect. A
    // missing "value" is passed as null. References are resolved last, against the paths of the
    // live objects, because the read has to fill the context first.
    Json patch = Json::object();
    patch[j["field"].get<std::string>()] = j.contains("value") ? j["value"] : Json();
    ReadContext ctx;
    ctx.file = name_ + ":" + std::to_string(a.line);
    Reflector r = Reflector::Reading(patch, ctx, "$");
    c->Reflect(r);
    r.ReportUnknown(c->typeName(), {});
    ResolveReferences(ctx, nullptr, [e](const std::string& p) { return e->FindPath(p); });
  } else if (j.contains("touch")) {
    const Json& at = j["touch"];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number() ||
        std::abs(at[0].get<double>()) > 1e6 || std::abs(at[1].get<double>()) > 1e6) {
      Log::Error(where + "expected \"touch\": [x, y] in pixels, got " + JsonTypeName(at));
      return;
    }
    std::string ph =
        j.contains("phase") && j["phase"].is_string() ? j["phase"].get<std::string>() : "began";
    Touch t;
    t.fingerId = kScriptFinger;
    // Script positions are pixels of the 1280x720 reference screen; the window may be any size.
    glm::vec2 screen(Camera::screenSize());
    // In a 1920x1080 window, [640, 360] becomes (960, 540).
    t.position = glm::vec2(at[0].get<float>(), at[1].get<float>()) * screen / glm::vec2(1280, 720);
    t.phase = ph == "moved"        ? TouchPhase::Moved
              : ph == "ended"      ? TouchPhase::Ended
              : ph == "stationary" ? TouchPhase::Stationary
              : ph == "canceled"   ? TouchPhase::Canceled
                                   : TouchPhase::Began;
    // The movement is measured from the finger's last position, so this must come before touch_ is
    // overwritten.
    if (touch_) t.deltaPosition = t.position - touch_->position;
    touch_ = t;
    // Widgets are told at once, while the engine's touch list waits for the end of Feed. Without
    // SetUi only that list carries the finger.
    if (ui_ && t.phase != TouchPhase::Stationary)
      ui_->Pointer(kScriptFinger, t.position,
                   t.phase == TouchPhase::Began   ? PointerPhase::Began
                   : t.phase == TouchPhase::Moved ? PointerPhase::Moved
                   : t.phase == TouchPhase::Ended ? PointerPhase::Ended
                                                  : PointerPhase::Canceled);
  } else if (j.contains("focus") && j["focus"].is_boolean()) {
    e->SetFocus(j["focus"].get<bool>());
  } else if (j.contains("quit")) {
    Application::Quit();
  } else {
    Log::Error(where + "unknown action " + DumpJson(j));
  }
}

}  // namespace gl
