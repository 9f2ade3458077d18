/*
 * Hands a non-empty url to the platform; an empty one only logs a warning.
 */
#include "shell/shared/OpenLink.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

void OpenLink::Open() {
  if (url.empty()) {
    gl::Log::Warning("OpenLink on " + name() + ": no url set; nothing opened");
    return;
  }
  gl::Application::OpenURL(url);
}
