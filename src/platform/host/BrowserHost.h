#pragma once
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"

namespace gl {

// The browser page's host (built for the web only): the window host's canvas, renderer, UI and
// input, driven one frame per animation callback of the browser. It returns at once and the
// page keeps running; the store is synced to the browser's storage after every commit.
int RunBrowser(const HostOptions& options, const WindowOptions& window);

}  // namespace gl
