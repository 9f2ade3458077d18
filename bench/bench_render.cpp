// Frame time of the window host drawing a dirt track with six cars at 1280x720 under the
// offscreen driver, and the time from start to the first frame shown.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {

std::shared_ptr<gl::Material> Mat(const char* shader, gl::Color c) {
  auto m = std::make_shared<gl::Material>(shader);
  m->color = c;
  return m;
}

void Shape(gl::Engine& e, const char* mesh, glm::vec3 pos, glm::vec3 scale, std::shared_ptr<gl::Material> m,
           gl::GameObject* parent = nullptr) {
  gl::GameObject* g = e.CreateGameObject(mesh, parent);
  g->transform().localPosition = pos;
  g->transform().localScale = scale;
  g->AddComponent<gl::MeshFilter>()->mesh = mesh;
  g->AddComponent<gl::MeshRenderer>()->setSharedMaterials({std::move(m)});
}

// A loop of road over faceted terrain, trees and rocks, six cars of a body and four wheels.
void BuildTrack(gl::Engine& e) {
  gl::GameObject* sun = e.CreateGameObject("Sun");
  sun->transform().setEulerAngles({45, 30, 0});
  sun->AddComponent<gl::Light>();
  e.CreateGameObject("Settings")->AddComponent<gl::RenderSettings>();
  auto sky = Mat("Skybox/Procedural", gl::Color::White());
  gl::RenderSettings::setSkybox(sky);
  gl::GameObject* t = e.CreateGameObject("Terrain");
  auto* tf = t->AddComponent<gl::MeshFilter>();
  tf->mesh = "terrain";
  tf->size = {400, 8, 400};
  tf->resolution = 64;
  t->transform().localPosition = {0, -4.5f, 0};
  t->AddComponent<gl::MeshRenderer>()->setSharedMaterials({Mat("Standard", {0.55f, 0.42f, 0.28f, 1})});
  gl::GameObject* road = e.CreateGameObject("Road");
  auto* rf = road->AddComponent<gl::MeshFilter>();
  rf->mesh = "road";
  rf->width = 12;
  for (int i = 0; i < 48; ++i) {
    float a = 6.2831853f * i / 48;
    rf->points.push_back({std::cos(a) * 120, 0.05f, std::sin(a) * 70});
  }
  road->AddComponent<gl::MeshRenderer>()->setSharedMaterials({Mat("Standard", {0.45f, 0.33f, 0.22f, 1})});
  auto tree = Mat("Standard", {0.2f, 0.45f, 0.2f, 1}), rock = Mat("Standard", {0.5f, 0.5f, 0.48f, 1});
  for (int i = 0; i < 80; ++i) {
    float a = i * 2.39996f, r = 150 + (i % 7) * 12;
    Shape(e, i % 3 ? "cylinder" : "sphere", {std::cos(a) * r, 3, std::sin(a) * r * 0.7f},
          i % 3 ? glm::vec3(3, 8, 3) : glm::vec3(4), i % 3 ? tree : rock);
  }
  auto wheel = Mat("Standard", {0.1f, 0.1f, 0.1f, 1});
  for (int c = 0; c < 6; ++c) {
    gl::GameObject* car = e.CreateGameObject("Car");
    car->transform().localPosition = {120 - (c % 2) * 5.f, 0.7f, float(c / 2) * 8.f};
    Shape(e, "box", {0, 0.3f, 0}, {2, 0.8f, 4}, Mat("Standard", {0.8f, 0.2f + c * 0.1f, 0.1f, 1}), car);
    for (int w = 0; w < 4; ++w) {
      gl::GameObject* wh = e.CreateGameObject("Wheel", car);
      wh->transform().localPosition = {(w % 2 ? 1.f : -1.f), -0.2f, (w / 2 ? 1.4f : -1.4f)};
      wh->transform().setLocalEulerAngles({0, 0, 90});
      wh->transform().localScale = {0.8f, 0.4f, 0.8f};
      wh->AddComponent<gl::MeshFilter>()->mesh = "cylinder";
      wh->AddComponent<gl::MeshRenderer>()->setSharedMaterials({wheel});
    }
  }
  gl::GameObject* cam = e.CreateGameObject("Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {128, 4, -12};
  cam->transform().LookAt({118, 1, 10});
  cam->AddComponent<gl::Camera>();
}

void BM_RaceFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  gl::WindowOptions w;
  w.screenshot = "bench";
  gl::WindowHost host(w);
  std::string why;
  if (!host.Open(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  gl::Engine e;
  e.qualityLevel = static_cast<int>(state.range(0));
  BuildTrack(e);
  std::vector<double> ms;
  for (auto _ : state) {
    uint64_t t0 = SDL_GetPerformanceCounter();
    e.Frame(1.0 / 60, 1.0 / 60);
    host.Draw(e);
    host.ReadPixels();  // waits for the frame to be finished, as a swap would
    ms.push_back(double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(SDL_GetPerformanceFrequency()));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}
BENCHMARK(BM_RaceFrame)->Arg(3)->Arg(1)->Arg(5)->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (auto _ : state) {
    gl::WindowOptions w;
    w.screenshot = "bench";
    gl::WindowHost host(w);
    std::string why;
    if (!host.Open(&why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    gl::Engine e;
    BuildTrack(e);
    e.Frame(1.0 / 60, 1.0 / 60);
    host.Draw(e);
    host.Present();
    host.ReadPixels();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
