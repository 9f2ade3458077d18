#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace gl::test {

// An offscreen window of w x h pixels with an engine on the render fixtures, for tests that
// draw a small scene and read its pixels back. Skips the test where no GL context opens.
class OffscreenWindow : public ::testing::Test {
 protected:
  struct Px {
    int r, g, b;
    int sum() const { return r + g + b; }
  };
  static constexpr int w = 160, h = 120;

  void SetUp() override {
    // The offscreen driver needs no display, so the test is the same on a desk and in CI.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.screenshot = "test";
    host_ = std::make_unique<WindowHost>(o);
    std::string why;
    if (!host_->Open(&why)) GTEST_SKIP() << "no GL context under the offscreen driver: " << why;
    // Every pixel drawn, so a picture does not depend on the machine's renderer.
    host_->renderer().setSoftware(false);
    EngineOptions e;
    e.assetDir = std::string(GRITLINE_TEST_FIXTURES) + "/render_assets";
    engine_ = std::make_unique<Engine>(e);
  }
  void TearDown() override {
    engine_.reset();
    host_.reset();
  }
  GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 pos, glm::vec3 scale,
                    std::shared_ptr<Material> m) {
    GameObject* g = engine_->CreateGameObject(name);
    g->transform().localPosition = pos;
    g->transform().localScale = scale;
    g->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    g->AddComponent<MeshRenderer>()->setSharedMaterials({std::move(m)});
    return g;
  }
  static std::shared_ptr<Material> Plain(Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->color = c;
    return m;
  }
  Camera* MainCamera(glm::vec3 pos, glm::vec3 lookAt, Color background = Color::Black()) {
    GameObject* c = engine_->CreateGameObject("Camera");
    c->tag = "MainCamera";
    c->transform().localPosition = pos;
    c->transform().LookAt(lookAt);
    Camera* cam = c->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }
  // A sun shining along its forward axis, set by Euler angles (x: how far down it points).
  Light* Sun(glm::vec3 euler, Color color, float intensity = 1) {
    GameObject* s = engine_->CreateGameObject("Sun");
    s->transform().setEulerAngles(euler);
    Light* l = s->AddComponent<Light>();
    l->color = color;
    l->intensity = intensity;
    return l;
  }
  RenderSettings* Settings() {
    auto* rs = engine_->CreateGameObject("Settings")->AddComponent<RenderSettings>();
    rs->fog = false;
    return rs;
  }
  void Render(int quality = 3) {
    engine_->qualityLevel = quality;
    engine_->Frame(1.0 / 60, 1.0 / 60);
    host_->Draw(*engine_);
    pixels_ = host_->ReadPixels();
  }
  // x, y in pixels from the bottom left.
  Px At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<Engine> engine_;
  std::vector<uint8_t> pixels_;
};

}  // namespace gl::test
