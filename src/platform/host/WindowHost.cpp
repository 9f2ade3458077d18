#include "platform/host/WindowHost.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/QuietStderr.h"
#include "platform/core/SettingsKeys.h"
#include "platform/core/Transcript.h"
#include "platform/host/InputScript.h"
#include "platform/host/StartupClock.h"
#include "platform/host/WindowIcon.h"
#if GRITLINE_INSPECTOR
#include "platform/inspector/Inspector.h"
#endif
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace gl {
namespace {

// SDL's finger ids are the touch device's own; this one stands for the mouse's left button.
constexpr SDL_FingerID kMouseFinger = -1;

// Open hands this to the UI as its textInputSwitch. SDL sends SDL_TEXTINPUT events only while text
// input is on.
void SwitchTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Game controller buttons by the names the bindings and the focus read them by.
const char* ControllerKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return pad::A;
    case SDL_CONTROLLER_BUTTON_B:
      return pad::B;
    case SDL_CONTROLLER_BUTTON_X:
      return pad::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return pad::Y;
    case SDL_CONTROLLER_BUTTON_START:
      return pad::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return pad::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return pad::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return pad::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return pad::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return pad::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return pad::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return pad::Right;
    default:
      return nullptr;
  }
}

// The left stick as four keys for moving between controls: pressed past half way, let go
// under a third, so a stick resting near the edge does not chatter.
void StickKeys(InputState& in, bool& held, float v, const char* negative, const char* positive) {
  const char* key = v < 0 ? negative : positive;
  if (!held && std::fabs(v) > 0.5f) {
    held = true;
    in.SetKey(key, true);
  } else if (held && std::fabs(v) < 0.33f) {
    held = false;
    in.SetKey(negative, false);
    in.SetKey(positive, false);
  }
}

// Past the dead zone the rest is stretched to the full range, so steering starts from 0 instead of
// jumping to 0.15. A raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about 0.41. The clamp
// catches -32768, which lies just beyond -1.
float StickValue(Sint16 raw) {
  float v = raw / 32767.f;
  const float dead = 0.15f;
  if (std::fabs(v) < dead) return 0;
  return std::clamp((v - std::copysign(dead, v)) / (1 - dead), -1.f, 1.f);
}

}  // namespace

struct WindowHost::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<UiRenderer> uiRenderer;
  UiSystem ui;
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  std::map<SDL_FingerID, Touch> touches;
  glm::vec2 mouse{0};
  bool mouseDown = false;
  float steer = 0, throttle = 0, brake = 0;
  bool stickX = false, stickY = false;
  // The display settings as last applied, so a change in the store (the settings panel, F11)
  // is applied once; -1 before the first frame.
  int fullscreenSetting = -1, vsyncSetting = -1;
  bool videoStarted = false;
  // The debug overlay (F3): its text is rebuilt a few times a second, so it can be read and
  // the UI keeps few text textures.
  bool overlay = false;
  std::string overlayText;
  int overlayAge = 0;
#if GRITLINE_INSPECTOR
  std::unique_ptr<Inspector> inspector;
  Uint64 lastDraw = 0;
#endif
};

WindowHost::WindowHost(WindowOptions o) : impl_(std::make_unique<Impl>()), options_(std::move(o)) {}

WindowHost::~WindowHost() {
#if GRITLINE_INSPECTOR
  impl_->inspector.reset();
#endif
  impl_->uiRenderer.reset();
  impl_->renderer.reset();
  for (auto& [id, p] : impl_->pads) SDL_GameControllerClose(p);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool WindowHost::Open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // Touches arrive as touches; the UI would otherwise see each tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  int videoRc = 0;
  {
    QuietStderr quiet;  // SDL's own XDG_RUNTIME_DIR and Wayland lines; the failure is told below
    videoRc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
  if (videoRc != 0)
    return fail(std::string("no display and no offscreen video driver: ") + SDL_GetError());
  impl_->videoStarted = true;
  // Without a display SDL falls back on its offscreen driver by itself; a game nobody can see
  // is no window at all unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string d = driver ? driver : "";
  if ((d == "offscreen" || d == "dummy") && !(asked && *asked) && !options_.invisibleOk)
    return fail("no display (DISPLAY and WAYLAND_DISPLAY are unset; SDL found only its \"" + d +
                "\" driver)");
#ifdef __EMSCRIPTEN__
  // A browser's GL is WebGL2, that is OpenGL ES 3.0. The canvas has no multisampling of its
  // own: the renderer resolves its multisampled view into it.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
  if (!impl_->window) return fail(std::string("the window cannot be created: ") + SDL_GetError());
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_GL_SetSwapInterval(options_.vsync && options_.screenshot.empty() ? 1 : 0);
  const std::string assets = FindAssetDir(options_.assetDir);
  SetWindowIcon(impl_->window, assets);
  impl_->renderer = std::make_unique<GlRenderer>(options_.shaderDir.empty() ? assets + "/shaders"
                                                                            : options_.shaderDir);
  if (!impl_->renderer->ok())
    return fail("the shaders in " + impl_->renderer->shaders().dir() +
                " cannot be read or do not compile on this GL driver");
  impl_->uiRenderer = std::make_unique<UiRenderer>(*impl_->renderer, assets + "/fonts");
  impl_->ui.textInputSwitch = &SwitchTextInput;
#if GRITLINE_INSPECTOR
  impl_->inspector = std::make_unique<Inspector>(impl_->window, impl_->context);
#endif
  SDL_StopTextInput();
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* p = SDL_GameControllerOpen(i))
        impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = p;
  Camera::setScreenSize(drawableSize());
  return true;
}

// May be larger than the window's own size on a high-DPI display. Before the window exists it
// gives the requested size, and never less than 1 by 1, so callers can divide by it.
glm::ivec2 WindowHost::drawableSize() const {
  int w = options_.width, h = options_.height;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

UiSystem& WindowHost::ui() { return impl_->ui; }
GlRenderer& WindowHost::renderer() { return *impl_->renderer; }

bool WindowHost::overlayShown() const {
#if GRITLINE_INSPECTOR
  // The inspector's frame-time graph stands in for the plain figures in these builds.
  if (impl_->inspector) return impl_->inspector->graphShown();
#endif
  return impl_->overlay;
}

bool WindowHost::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of plain fullscreen too, so either mode counts.
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowHost::PumpEvents(Engine& engine) {
  Impl& m = *impl_;
  InputState& in = engine.input();
  glm::ivec2 screen = drawableSize();
  Camera::setScreenSize(screen);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(m.window, &ww, &wh);
  // Window coordinates (top left) to drawable pixels (bottom left).
  glm::vec2 px(float(screen.x) / std::max(1, ww), float(screen.y) / std::max(1, wh));
  auto toScreen = [&](float x, float y) { return glm::vec2(x * px.x, screen.y - y * px.y); };
  m.ui.Layout(engine, screen);
  for (auto& [id, t] : m.touches) {
    t.deltaPosition = glm::vec2(0);
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
  }
  for (auto it = m.touches.begin(); it != m.touches.end();)
    it = (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled)
             ? m.touches.erase(it)
             : std::next(it);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
#if GRITLINE_INSPECTOR
    if (m.inspector->HandleEvent(e)) continue;
#endif
    switch (e.type) {
      case SDL_QUIT:
        close_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine.SetFocus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine.SetFocus(true);
        break;
      case SDL_WINDOWEVENT:
        // A minimised or hidden window has left the foreground even where the window manager
        // leaves it the keyboard focus; it is back once it is shown with the focus again.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          engine.SetFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
        if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
             e.window.event == SDL_WINDOWEVENT_SHOWN) &&
            (SDL_GetWindowFlags(m.window) & SDL_WINDOW_INPUT_FOCUS))
          engine.SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Camera::setScreenSize(drawableSize());
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        std::string key = SDL_GetKeyName(e.key.keysym.sym);
        bool down = e.type == SDL_KEYDOWN;
        if (down && !e.key.repeat && key == "F3") {
          m.overlay = !m.overlay;
          m.overlayAge = 0;
          break;
        }
        if (down && !e.key.repeat && key == "F11") {
          bool full = SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          // Remembered for the next start, as the settings' switch is.
          m.fullscreenSetting = full ? 0 : 1;
          Prefs::SetInt(settingskeys::FullScreen, m.fullscreenSetting);
          break;
        }
        // While a field is being edited its keys are text, not driving.
        if (down && m.ui.Key(key)) break;
        if (!e.key.repeat) in.SetKey(key, down);
        break;
      }
      case SDL_TEXTINPUT:
        m.ui.TextInput(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        m.mouse = toScreen(float(e.motion.x), float(e.motion.y));
        m.ui.Pointer(0, m.mouse, PointerPhase::Moved);
        if (auto it = m.touches.find(kMouseFinger); it != m.touches.end() && m.mouseDown) {
          it->second.deltaPosition += m.mouse - it->second.position;
          it->second.position = m.mouse;
          it->second.phase = TouchPhase::Moved;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        m.mouse = toScreen(float(e.button.x), float(e.button.y));
        m.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        m.ui.Pointer(0, m.mouse, m.mouseDown ? PointerPhase::Began : PointerPhase::Ended);
        // Fed at once as well as at the end of the poll, so a click shorter than a frame counts.
        in.SetPointer(m.mouse, m.mouseDown);
        // The left button and its drags are also one finger, so controls that only read
        // touches (the on-screen pedals and steering) work with a mouse on desktop.
        if (m.mouseDown) {
          m.touches[kMouseFinger] = Touch{0, m.mouse, glm::vec2(0), TouchPhase::Began};
        } else if (auto it = m.touches.find(kMouseFinger); it != m.touches.end()) {
          it->second.deltaPosition += m.mouse - it->second.position;
          it->second.position = m.mouse;
          it->second.phase = TouchPhase::Ended;
        }
        break;
      case SDL_MOUSEWHEEL: {
        // Over a scroll list the wheel moves it; a flipped wheel reports its notches reversed.
        float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        m.ui.Wheel(m.mouse, notches);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        glm::vec2 p(e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y);
        Touch& t = m.touches[e.tfinger.fingerId];
        int id = static_cast<int>(e.tfinger.fingerId & 0x7fff) + 1;
        if (e.type == SDL_FINGERDOWN) {
          t = Touch{id, p, glm::vec2(0), TouchPhase::Began};
          m.ui.Pointer(id, p, PointerPhase::Began);
        } else {
          t.deltaPosition += p - t.position;
          t.position = p;
          t.phase = e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
          m.ui.Pointer(id, p, e.type == SDL_FINGERUP ? PointerPhase::Ended : PointerPhase::Moved);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which))
          m.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = p;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = m.pads.find(e.cdevice.which); it != m.pads.end()) {
          SDL_GameControllerClose(it->second);
          m.pads.erase(it);
          m.steer = m.throttle = m.brake = 0;
          // A button held as the pad went is let go, not held for good.
          for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (const char* k = ControllerKey(Uint8(b))) in.SetKey(k, false);
          for (const char* k : {pad::StickUp, pad::StickDown, pad::StickLeft, pad::StickRight})
            in.SetKey(k, false);
          m.stickX = m.stickY = false;
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (std::abs(int(e.caxis.value)) > 16000) in.NotePadUsed();
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          m.steer = StickValue(e.caxis.value);
          // The stick moves no focus off a field being edited: A or B leaves it first.
          if (!m.ui.editing()) StickKeys(in, m.stickX, m.steer, pad::StickLeft, pad::StickRight);
        }
        // SDL's y grows downwards.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY && !m.ui.editing())
          StickKeys(in, m.stickY, -StickValue(e.caxis.value), pad::StickDown, pad::StickUp);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
          m.throttle = std::max(0.f, e.caxis.value / 32767.f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
          m.brake = std::max(0.f, e.caxis.value / 32767.f);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const char* k = ControllerKey(e.cbutton.button)) {
          // While a field is being edited the pad's A and B end it, as Enter and Escape do.
          if (e.type == SDL_CONTROLLERBUTTONDOWN && m.ui.Key(k)) break;
          in.SetKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
      default:
        break;
    }
  }
  in.SetPointer(m.mouse, m.mouseDown);
  std::vector<Touch> list;
  for (auto& [id, t] : m.touches) list.push_back(t);
  in.SetTouches(std::move(list));
  // A controller's accelerometer is the desktop's tilt: in m/s^2 with y up, as a phone's.
  bool tilt = false;
  for (auto& [id, pad] : m.pads) {
    if (!SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) continue;
    SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    float a[3] = {0, 0, 0};
    if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, a, 3) == 0) {
      in.SetTilt(glm::vec3(a[0], a[1], a[2]) / float(SDL_STANDARD_GRAVITY));
      tilt = true;
      break;
    }
  }
  in.SetTiltAvailable(tilt);
  in.SetPadConnected(!m.pads.empty());
  // A touch screen that comes and goes (a tablet's detachable one) leaves the pedals up.
  if (SDL_GetNumTouchDevices() > 0) in.SetTouchScreen(true);
  // Rumble on every pad that has motors; SDL stops it by itself when the time is up.
  if (InputState::Rumble r = in.TakeRumble(); r.seconds > 0)
    for (auto& [id, p] : m.pads)
      SDL_GameControllerRumble(p, Uint16(r.low * 0xffff), Uint16(r.high * 0xffff),
                               Uint32(r.seconds * 1000));
  in.SetAxisExtra("Horizontal", m.steer);
  in.SetAxisExtra("Vertical", m.throttle - m.brake);
}

void WindowHost::Draw(Engine& engine) {
  glm::ivec2 size = drawableSize();
  Camera::setScreenSize(size);
  impl_->renderer->RenderWorld(engine, size);
  impl_->ui.Layout(engine, size);
  impl_->uiRenderer->Draw(impl_->ui, size);
  if (auto frame = FocusNavigatorOf(engine).FrameRect(size))
    impl_->uiRenderer->DrawFocusFrame(*frame, float(size.y) / 720.f);
  if (impl_->overlay) DrawOverlay(size);
#if GRITLINE_INSPECTOR
  Uint64 now = SDL_GetPerformanceCounter();
  float frameMs =
      impl_->lastDraw
          ? float(double(now - impl_->lastDraw) * 1000.0 / double(SDL_GetPerformanceFrequency()))
          : 0.f;
  impl_->lastDraw = now;
  impl_->inspector->Draw(engine, frameMs, float(impl_->renderer->lastFrameMs()));
#endif
}

void WindowHost::DrawOverlay(glm::ivec2 size) {
  Impl& m = *impl_;
  if (m.overlayAge-- <= 0) {
    const GlRenderer& r = *m.renderer;
    char line[160];
    std::snprintf(line, sizeof line,
                  "frame %.1f ms\n3D scale %.2f\ndraws %d\ntriangles %d\nparticles %d",
                  r.lastFrameMs(), r.renderScale(), r.stats().drawCalls, r.stats().triangles,
                  r.stats().particles);
    m.overlayText = line;
    m.overlayAge = 15;
  }
  float px = std::max(12.f, float(size.y) / 45.f);
  m.uiRenderer->DrawPanel(m.overlayText, int(px), glm::vec2(px), size);
}

void WindowHost::Present() { SDL_GL_SwapWindow(impl_->window); }

int WindowHost::ApplyDisplaySettings() {
  Impl& m = *impl_;
  int full = Prefs::GetInt(settingskeys::FullScreen, 0) == 1 ? 1 : 0;
  if (full != m.fullscreenSetting) {
    // A window opened full screen from the command line stays so until the player says.
    if (m.fullscreenSetting != -1 || full == 1)
      SDL_SetWindowFullscreen(m.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m.fullscreenSetting = full;
  }
  int vsync = Prefs::GetInt(settingskeys::VSync, 1) == 0 ? 0 : 1;
  if (vsync != m.vsyncSetting) {
    SDL_GL_SetSwapInterval(vsync && options_.vsync ? 1 : 0);
    m.vsyncSetting = vsync;
  }
  int cap = Prefs::GetInt(settingskeys::FrameCap, 0);
  return cap == 30 || cap == 60 ? cap : 0;
}

// Reads the back buffer, so it must run after Draw and before Present: a swap leaves that buffer's
// contents undefined. Rows come bottom first.
std::vector<uint8_t> WindowHost::ReadPixels() const {
  glm::ivec2 s = drawableSize();
  std::vector<uint8_t> px(static_cast<size_t>(s.x) * s.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Every fourth byte is alpha. What blending left there would make parts of a saved image
  // see-through.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

bool WindowHost::SaveScreenshot(const std::string& file) {
  glm::ivec2 s = drawableSize();
  std::vector<uint8_t> px = ReadPixels();
  // GL's first row is the bottom one and a PNG's is the top one.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(file.c_str(), s.x, s.y, 4, px.data(), s.x * 4)) {
    Log::Error("The screenshot " + file + " could not be written");
    return false;
  }
  return true;
}

// Really opens a small window and lets the destructor close it. The screenshot name only turns
// vsync off here; no file is written, as that is RunWindow's job.
bool CanOpenWindow(std::string* why) {
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.screenshot = "probe";
  WindowHost host(o);
  return host.Open(why);
}

int RunWindow(const HostOptions& o, const WindowOptions& window) {
  WindowOptions w = window;
  if (!w.screenshot.empty()) w.invisibleOk = true;
  // Another asset folder (an older checkout's, say) brings its own shaders and fonts.
  w.assetDir = o.assetDir;
  if (!o.transcript.empty() && !Transcript::OpenFile(o.transcript)) {
    std::fprintf(stderr, "gritline: cannot write the transcript %s\n", o.transcript.c_str());
    return kExitBadArguments;
  }
  Transcript::SetTrace(o.trace);
  Log::SetStderr(true);
  int logSink = Log::AddSink([](LogLevel level, const std::string& msg) {
    Transcript::Emit("log", {{"level", LogLevelName(level)}, {"msg", msg}});
  });
  int code = kExitOk;
  {
    WindowHost host(w);
    std::string why;
    if (!host.Open(&why)) {
      std::fprintf(
          stderr,
          "gritline: cannot open a window: %s\n(run with a display, set SDL_VIDEODRIVER=offscreen, "
          "or use --headless)\n",
          why.c_str());
      Log::RemoveSink(logSink);
      Transcript::Close();
      return kExitNoWindow;
    }
    Engine engine(EngineOptionsFor(o, false));
    // A player's links open in their browser; a screenshot run, like a headless one, only
    // records them. SDL hands the address to the desktop's opener as one argument, no shell.
    if (w.screenshot.empty())
      Application::SetLinkOpener(
          [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    Audio::SetBackend(std::make_unique<SdlMixerAudioBackend>());
    FocusNavigatorOf(engine).beginEditing = [&host](InputField* f) { host.ui().BeginEditing(f); };
    WindowDrawStep draw(host, engine);
    engine.AddSubsystem(&draw);
    InputScript script;
    if (!o.input.empty()) script = InputScript::Load(o.input);
    script.SetUi(&host.ui());
    std::string start = o.scene.empty() ? SceneManager::SceneNameAt(0) : o.scene;
    if (start.empty() || !engine.LoadFirstScene(start)) {
      ReportStartFailure(start, engine.assetDir());
      code = kExitSceneFailed;
    } else if (!w.screenshot.empty()) {
      // Fixed frames, so a screenshot shows the same moment every time; only the last is drawn,
      // at every pixel even on a software renderer, as no one waits for it.
      double dt = o.dt > 0 ? o.dt : 1.0 / 60.0;
      host.renderer().setSoftware(false);
      draw.enabled = false;
      while (!engine.quitRequested()) {
        double next = engine.time().unscaledTime + dt;
        bool last = next + dt > o.seconds + 1e-9;
        draw.enabled = last;
        engine.Frame(dt, dt, [&] {
          host.PumpEvents(engine);
          script.Feed(next);
        });
        if (last) break;
      }
      if (!host.SaveScreenshot(w.screenshot)) code = 1;
    } else {
      InstallQuitSignals();
      host.renderer().dynamicScale = true;
      uint64_t freq = SDL_GetPerformanceFrequency(), before = SDL_GetPerformanceCounter();
      bool focused = true, shown = false;
      while (!engine.quitRequested() && !host.closeRequested() && !QuitSignalled()) {
        // A frame cap (a phone's battery wants 30) waits out the rest of the frame's share.
        if (int cap = host.ApplyDisplaySettings(); cap > 0) {
          double spent = double(SDL_GetPerformanceCounter() - before) / double(freq);
          if (spent < 1.0 / cap) SDL_Delay(Uint32((1.0 / cap - spent) * 1000.0));
        }
        uint64_t now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) must not throw the cars a huge time step.
        double dt = std::min(0.1, double(now - before) / double(freq));
        host.renderer().NoteFrame(double(now - before) * 1000.0 / double(freq));
        before = now;
        engine.Frame(dt, dt, [&] {
          host.PumpEvents(engine);
          script.Feed(engine.time().unscaledTime + dt);
          // The game falls silent while it is in the background.
          if (focused != engine.focused())
            AudioListener::setInBackground(!(focused = engine.focused()));
        });
        host.Present();
        if (!shown) {
          // Shown means done: the driver may still be drawing what the swap was handed.
          glFinish();
          shown = true;
          double ms = MsSinceStartup();
          Transcript::Emit("first_frame", {{"ms", ms}});
          if (w.startupTime) {
            std::printf("first frame %.1f ms after start-up\n", ms);
            std::fflush(stdout);
            Application::Quit();
          }
        }
      }
      // Closing the window or a SIGTERM ends the run as a quit does: it is in the transcript,
      // and the store commits as the engine goes.
      if (!engine.quitRequested()) Application::Quit();
    }
    AudioListener::setInBackground(false);
    Audio::SetBackend(nullptr);
    engine.RemoveSubsystem(&draw);
  }
  Log::RemoveSink(logSink);
  Transcript::Close();
  return code;
}

}  // namespace gl
