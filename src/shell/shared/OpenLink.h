#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// A control's outbound link: `Open` asks the platform to open `url` (the privacy terms from the
// consent screen, for one).
class OpenLink : public gl::Component {
 public:
  std::string url;

  void Open();
  void Reflect(gl::Reflector& r) override {
    r.Field("url", url);
    r.Method("Open", &OpenLink::Open);
  }
};
