#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Json.h"

namespace gl {

// An RGBA8 image kept on the CPU; the renderer uploads it when it first draws with it and again
// whenever `version` moves. Rows run bottom to top, as GL expects them.
class Texture {
 public:
  Texture(int width, int height);

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Bumped by every change so the renderer knows to upload again.
  uint64_t version() const { return version_; }
  // Unique for the life of the process, so caches never confuse a new texture with a freed one.
  uint64_t id() const { return id_; }
  bool repeat = true;

  // "textures/Dirt": assets/textures/Dirt.png, else the procedural assets/textures/Dirt.json.
  // Loaded once and shared; null (with a log line naming the file) when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& assetPath);
  static std::shared_ptr<Texture> FromPngBytes(const std::string& bytes, const std::string& file);
  // {"kind": "solid"|"stripes"|"checks"|"noise"|"edged"|"camouflage", "size": 64, "colors": [...],
  //  "count": 8, "scale": 6, "seed": 1, "border": 0.06}. A bad description logs and yields null.
  static std::shared_ptr<Texture> FromDescription(const Json& d, const std::string& source);
  static std::shared_ptr<Texture> White();
  // Forgets the shared cache (tests, scene reloads of edited files).
  static void ClearCache();

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
};

// Smooth value noise in [0, 1], tiling with the given period; deterministic for a seed.
float TilingNoise(float x, float y, int period, uint32_t seed);

}  // namespace gl
