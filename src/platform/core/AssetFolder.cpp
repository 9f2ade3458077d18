#include "platform/core/AssetFolder.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace gl {
namespace {

struct Found {
  std::string dir;
  const char* origin;
};

bool HoldsBuildList(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "build.json", ec);
}

// Looked up once: the executable does not move while it runs.
const Found& Default() {
  static const Found found = [] {
    if (char* base = SDL_GetBasePath()) {
      std::string installed = InstalledAssetDir(base);
      SDL_free(base);
      if (!installed.empty()) return Found{installed, "installed"};
    }
    // The last fallback also serves builds whose assets are packed in at this same path.
    return Found{std::string(GRITLINE_ASSET_DIR), "source"};
  }();
  return found;
}

}  // namespace

std::string InstalledAssetDir(const std::string& exeDir) {
  namespace fs = std::filesystem;
  fs::path bin(exeDir);
  for (const fs::path& candidate : {bin / ".." / "share" / "gritline" / "assets", bin / "assets"}) {
    if (!HoldsBuildList(candidate)) continue;
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(candidate, ec);
    return (ec ? candidate : canonical).string();
  }
  return "";
}

std::string FindAssetDir(const std::string& given) { return given.empty() ? Default().dir : given; }

std::string AssetDirOrigin(const std::string& given) {
  return given.empty() ? Default().origin : "given";
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string bytes;
  Sint64 size = SDL_RWsize(rw);
  if (size > 0 && size < (Sint64(1) << 30)) bytes.reserve(size_t(size));
  char chunk[16384];
  size_t n = 0;
  while ((n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) bytes.append(chunk, n);
  SDL_RWclose(rw);
  // A directory opens on some platforms and reads as nothing; a file that should hold data
  // but gives none is as unreadable as a missing one.
  if (size < 0 && bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace gl
