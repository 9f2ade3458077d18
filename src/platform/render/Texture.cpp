#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace gl {
namespace {

// Loaded by path, kept per engine: a later engine reads the files afresh.
struct TextureCache {
  std::map<std::string, std::weak_ptr<Texture>> byPath;
};
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
  return Engine::Current()->State<TextureCache>().byPath;
}

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Lattice(int x, int y, int period, uint32_t seed) {
  // The double remainder brings negative coordinates into range as well: with period 8, -1 gives 7
  // and 8 gives 0.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
  return static_cast<float>(Hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

float TilingNoise(float x, float y, int period, uint32_t seed) {
  period = std::max(1, period);
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // Smoothstep flattens the slope at the lattice points so that cells join without creases: 0.25
  // becomes 0.15625 and 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Lattice(xi, yi, period, seed), b = Lattice(xi + 1, yi, period, seed);
  float c = Lattice(xi, yi + 1, period, seed), d = Lattice(xi + 1, yi + 1, period, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Texture::Texture(int w, int h) : width_(std::max(1, w)), height_(std::max(1, h)) {
  static std::atomic<uint64_t> nextId{1};
  id_ = nextId++;
  // Every byte at 255 makes a new image opaque white, which White() relies on.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  p[0] = q(c.r);
  p[1] = q(c.g);
  p[2] = q(c.b);
  p[3] = q(c.a);
  ++version_;
}

std::shared_ptr<Texture> Texture::White() {
  static auto t = [] {
    auto w = std::make_shared<Texture>(1, 1);
    w->name = "White";
    return w;
  }();
  return t;
}

void Texture::ClearCache() {
  // The cache belongs to an engine, so without one there is nothing to clear. Textures still held
  // elsewhere live on; the next Load of their path makes a new one.
  if (Engine::Current()) Cache().clear();
}

std::shared_ptr<Texture> Texture::FromPngBytes(const std::string& bytes, const std::string& file) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture " + file + " cannot be read: " + stbi_failure_reason());
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * h * 4, t->pixels_.begin());
  stbi_image_free(data);
  return t;
}

namespace {
// A marker's badge on a clear ground: a disc, or an arrow pointing down (a triangle with its
// point at the bottom edge), filled with `fill` inside an outline `border` of the width wide.
// Edges are smoothed over a pixel, so the badge stays clean when drawn small.
Color Badge(bool disc, float u, float v, int size, float border, Color fill, Color outline) {
  // Signed distance from the shape's edge, in texture widths, negative inside.
  float d;
  if (disc) {
    d = glm::length(glm::vec2(u, v) - 0.5f) - 0.5f;
  } else {
    // Rows run up from the bottom: the point is at v = 0, the flat top at v = 1.
    glm::vec2 p(std::abs(u - 0.5f), v);
    glm::vec2 slope = glm::normalize(glm::vec2(1.f, -0.5f));  // the sides, seen from inside
    d = std::max(glm::dot(p, slope), v - 1.f);
  }
  float px = 1.f / size;
  float inShape = std::clamp(0.5f - d / px, 0.f, 1.f);
  float inFill = std::clamp(0.5f - (d + border) / px, 0.f, 1.f);
  Color c = Mix(outline, fill, inFill);
  c.a *= inShape;
  return c;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromDescription(const Json& d, const std::string& source) {
  if (!d.is_object()) {
    Log::Error("Texture " + source + ": expected an object, got " + JsonTypeName(d));
    return nullptr;
  }
  ReadContext ctx;
  ctx.file = source;
  std::string kind = d.value("kind", std::string("solid"));
  int size = std::clamp(d.value("size", 64), 1, 2048);
  int count = std::max(1, d.value("count", 8));
  float scale = std::max(1.f, d.value("scale", 6.f));
  uint32_t seed = d.value("seed", 1u);
  float border = std::clamp(d.value("border", 0.06f), 0.f, 0.5f);
  std::vector<Color> colors;
  if (d.contains("colors")) Reflector::ReadAny(d["colors"], colors, ctx, "$.colors");
  if (ctx.errors) return nullptr;
  if (colors.empty()) colors = {Color::White(), Color{0.5f, 0.5f, 0.5f, 1}};
  if (colors.size() == 1) colors.push_back(colors[0]);

  auto t = std::make_shared<Texture>(size, size);
  int period = static_cast<int>(scale);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      Color c = colors[0];
      if (kind == "solid") {
      } else if (kind == "stripes") {
        c = colors[static_cast<int>(v * count) % colors.size()];
      } else if (kind == "checks") {
        int cx = static_cast<int>(u * count), cy = static_cast<int>(v * count);
        c = colors[(cx + cy) % colors.size()];
      } else if (kind == "noise") {
        float n = 0.5f * TilingNoise(u * period, v * period, period, seed) +
                  0.3f * TilingNoise(u * period * 2, v * period * 2, period * 2, seed + 1) +
                  0.2f * TilingNoise(u * period * 4, v * period * 4, period * 4, seed + 2);
        c = Mix(colors[0], colors[1], std::clamp(n, 0.f, 1.f));
      } else if (kind == "edged") {
        // A road's face (u runs across a ribbon): noise between the first two colours, and a
        // band of the third down both sides, `border` of the width each, so the edge reads.
        float n = 0.6f * TilingNoise(u * period, v * period, period, seed) +
                  0.4f * TilingNoise(u * period * 4, v * period * 4, period * 4, seed + 3);
        c = Mix(colors[0], colors[1], std::clamp(n, 0.f, 1.f));
        if (colors.size() > 3) {
          // A fourth colour wears two lanes where the wheels run, a third of the way in from
          // each edge, ragged along their sides so they read as tracks and not paint.
          float ragged = 0.03f * TilingNoise(u * 2, v * period * 2, period * 2, seed + 5);
          float lane = std::min(std::abs(u - 0.3f), std::abs(u - 0.7f)) + ragged;
          float wear = std::clamp((0.09f - lane) / 0.04f, 0.f, 1.f);
          c = Mix(c, colors[3], wear * (0.55f + 0.45f * std::clamp(n, 0.f, 1.f)));
        }
        if (colors.size() > 2 && (u < border || u > 1.f - border)) c = colors[2];
      } else if (kind == "camouflage") {
        // Thresholded octaves give the blotchy patches of a military paint job.
        float n = 0.65f * TilingNoise(u * period, v * period, period, seed) +
                  0.35f * TilingNoise(u * period * 2, v * period * 2, period * 2, seed + 7);
        size_t idx = std::min(colors.size() - 1, static_cast<size_t>(n * colors.size()));
        c = colors[idx];
      } else if (kind == "twoTone") {
        // A paint split across its height (v runs up a car's body): the first colour below
        // `border` of it, the second above, and a third, when given, as a thin line between.
        c = v < border ? colors[0] : colors[1];
        if (colors.size() > 2 && std::abs(v - border) < 1.5f / size) c = colors[2];
      } else if (kind == "racing") {
        // Twin bands of the second colour either side of the middle of u (across a car's body,
        // so they run over its bonnet, roof and tail), each `border` of the width wide.
        float off = std::abs(u - 0.5f) - border / 6.f;
        if (off > 0 && off < border) c = colors[1];
      } else if (kind == "disc" || kind == "arrow") {
        c = Badge(kind == "disc", u, v, size, border, colors[0], colors[1]);
      } else {
        Log::Error(
            "Texture " + source + ": unknown kind \"" + kind +
            "\" (solid, stripes, checks, noise, edged, camouflage, twoTone, racing, disc, arrow)");
        return nullptr;
      }
      t->SetPixel(x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& assetPath) {
  if (assetPath.empty()) return nullptr;
  auto& cache = Cache();
  std::string key = Resources::AssetPath(assetPath);
  if (auto it = cache.find(key); it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::shared_ptr<Texture> t;
  if (auto bytes = Resources::ReadAssetFile(assetPath + ".png")) {
    t = FromPngBytes(*bytes, assetPath + ".png");
  } else if (auto text = Resources::ReadAssetFile(assetPath + ".json")) {
    Json d = Json::parse(*text, nullptr, false);
    if (d.is_discarded())
      Log::Error("Texture " + assetPath + ".json is not valid JSON");
    else
      t = FromDescription(d, assetPath + ".json");
  } else {
    Log::Error("Texture " + assetPath + " not found (.png or .json under assets/)");
  }
  // A failure is not cached, so the next Load looks at the files again.
  if (t) {
    t->name = assetPath;
    cache[key] = t;
  }
  return t;
}

}  // namespace gl
