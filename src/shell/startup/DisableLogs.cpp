#include "shell/startup/DisableLogs.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void DisableLogs::Awake() {
  Instance = this;
  gl::Engine::Current()->DontDestroyOnLoad(gameObject());
  // Only ever switches the log off: a copy in a later scene that leaves `disable` clear does
  // not bring back lines that the run was told to drop.
  if (disable) gl::Log::SetEnabled(false);
}

void DisableLogs::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
