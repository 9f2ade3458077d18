#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

// The newcomer's tour of the engine: counts down on a label with a routine, counts the
// visits in the preference store and moves on to the next scene with an asynchronous load.
class SampleTour : public gl::Component {
 public:
  gl::Ref<gl::Text> label;
  int countFrom = 3;
  std::string nextScene;
  std::string visitsKey = "SampleVisits";

  void Start() override;
  void Reflect(gl::Reflector& r) override {
    r.Field("label", label);
    r.Field("countFrom", countFrom);
    r.Field("nextScene", nextScene);
    r.Field("visitsKey", visitsKey);
    r.Method("Greet", &SampleTour::Greet);
  }

 private:
  gl::Routine Tour();
  void Greet();
};
