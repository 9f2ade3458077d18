#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"

namespace gl {

class Engine;
class UiSystem;
class GlRenderer;

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Gritline";
  // Screenshot runs: fixed frame time, the scene drawn once at the end and written here.
  std::string screenshot;
  // Whether SDL's invisible drivers (offscreen, dummy) will do when SDL_VIDEODRIVER does not ask
  // for one: yes for a screenshot, never for play, where no one would see the window.
  bool invisibleOk = false;
  // Play runs: print how long the first frame took to appear after start-up, then quit.
  bool startupTime = false;
  // The asset folder whose shaders, fonts and icon the window uses; empty: FindAssetDir's.
  std::string assetDir;
  // The GLSL files the renderer compiles; empty: the asset folder's shaders.
  std::string shaderDir;
};

// Exit code when no window can be opened (no display and no offscreen driver).
constexpr int kExitNoWindow = 4;

// The desktop host: an SDL window with a GL 3.3 core context, the renderer, the UI and input.
class WindowHost {
 public:
  explicit WindowHost(WindowOptions options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // False with a message naming what failed (video driver, window, GL context, shaders).
  bool Open(std::string* error);
  // Reads the window's events into the engine's input and the UI; call from Frame's feedInput.
  void PumpEvents(Engine& engine);
  // Draws the world and the UI into the back buffer (not yet shown).
  void Draw(Engine& engine);
  void Present();
  // Follows the stored display settings (full screen, vsync) when they change; returns the
  // stored frame cap in frames per second, 0 for none (the display's own pace).
  int ApplyDisplaySettings();
  bool SaveScreenshot(const std::string& file);
  // The back buffer as RGBA, bottom row first.
  std::vector<uint8_t> ReadPixels() const;
  glm::ivec2 drawableSize() const;
  UiSystem& ui();
  GlRenderer& renderer();
  bool closeRequested() const { return close_; }
  bool fullscreen() const;
  // The debug overlay of frame time, 3D scale, draw calls and triangles, which F3 shows and hides
  // (in inspector builds, the inspector's frame-time graph).
  bool overlayShown() const;

 private:
  void DrawOverlay(glm::ivec2 size);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  WindowOptions options_;
  bool close_ = false;
};

// Draws the frame at the renderer's point in the frame loop.
class WindowDrawStep : public Subsystem {
 public:
  WindowDrawStep(WindowHost& host, Engine& engine) : host_(host), engine_(engine) {}
  void Render() override {
    if (enabled) host_.Draw(engine_);
  }
  bool enabled = true;

 private:
  WindowHost& host_;
  Engine& engine_;
};

// Whether a window can be opened here (a display, or SDL_VIDEODRIVER=offscreen).
bool CanOpenWindow(std::string* why = nullptr);

// Plays in a window until the player closes it (or, for a screenshot, for `seconds` of fixed
// frames). Returns the command's exit code.
int RunWindow(const HostOptions& options, const WindowOptions& window);

}  // namespace gl
