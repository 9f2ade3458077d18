/*
 * Reads packaged text and JSON templates from the running engine's asset folder. File reads go
 * through ReadAssetFile, which turns away absolute paths, backslashes and ".." parts before
 * touching the disk. Text then has its UTF-8 repaired, while templates are parsed and shared
 * through a cache that belongs to the engine. An engine must be running, since Engine::Current()
 * is dereferenced without a check.
 */
#include "platform/core/Resources.h"

#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/AssetFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Utf8.h"

namespace gl {
namespace {
// Paths come from data; refuse anything that climbs out of the asset folder.
bool SafeRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  std::stringstream ss(p);
  std::string part;
  // Whole parts are compared, so "a..b/c" passes while "a/../b" is refused.
  while (std::getline(ss, part, '/'))
    if (part == "..") return false;
  return true;
}
// Loaded by path, kept per engine: a later engine reads the files afresh.
struct TemplateCache {
  std::map<std::string, std::shared_ptr<const Json>> byPath;
};
std::map<std::string, std::shared_ptr<const Json>>& Cache() {
  return Engine::Current()->State<TemplateCache>().byPath;
}
}  // namespace

std::string Resources::AssetPath(const std::string& rel) {
  return Engine::Current()->assetDir() + "/" + rel;
}

std::optional<std::string> Resources::ReadAssetFile(const std::string& rel) {
  if (!SafeRelative(rel)) return std::nullopt;
  return ReadWholeFile(AssetPath(rel));
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string rel = "resources/" + path + ".txt";
  auto text = ReadAssetFile(rel);
  if (text) *text = RepairUtf8(*text, AssetPath(rel));
  return text;
}

std::shared_ptr<const Json> Resources::LoadAssetTemplate(const std::string& path) {
  // The folder is part of the key, so equal paths under two asset folders stay separate entries.
  std::string key = Engine::Current()->assetDir() + "|" + path;
  auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  auto text = ReadAssetFile(path + ".json");
  // Failures are not cached: a later call tries the file again.
  if (!text) return nullptr;
  auto j = ParseJsonText(*text, AssetPath(path + ".json"));
  if (!j) return nullptr;
  auto shared = std::make_shared<const Json>(std::move(*j));
  Cache()[key] = shared;
  return shared;
}

std::shared_ptr<const Json> Resources::LoadTemplate(const std::string& path) {
  return LoadAssetTemplate("resources/" + path);
}

}  // namespace gl
