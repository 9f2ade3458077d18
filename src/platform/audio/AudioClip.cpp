/*
 * Turns clip paths into shared, parsed clips and converts clip references to and from scene JSON.
 * ReadValue builds an AudioClipRef, whose constructor calls Load; that looks in one process-wide
 * cache and calls Parse on a miss. An engine must be current before a non-empty path is loaded,
 * because its asset folder is part of the cache key.
 */
#include "platform/audio/AudioClip.h"

#include <map>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/serialize/SceneIO.h"

namespace gl {
namespace {
struct ClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;  // null: known to be bad
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

std::shared_ptr<const AudioClip> Parse(const std::string& path) {
  std::string file = "audio clip " + Resources::AssetPath(path + ".json");
  auto text = Resources::ReadAssetFile(path + ".json");
  if (!text) {
    Log::Error("Missing " + file + " (asked for as \"" + path + "\")");
    return nullptr;
  }
  auto j = ParseJsonText(*text, Resources::AssetPath(path + ".json"));
  if (!j) return nullptr;
  if (!j->is_object()) {
    Log::Error(file + ": $: expected an object, got " + JsonTypeName(*j));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name; "audio/Click" is cut at
  // index 6.
  clip->name = path.substr(path.find_last_of('/') + 1);
  if (j->contains("length")) {
    const Json& len = (*j)["length"];
    // A bad length does not reject the clip: it keeps the default of 1 second.
    if (len.is_number() && len.get<double>() >= 0 && len.get<double>() <= 1e7)
      clip->length = len.get<float>();
    else
      Log::Error(file + ": $.length: expected seconds (a number of at least 0), got " +
                 JsonTypeName(len) + "; using 1");
  }
  clip->description = std::move(*j);
  return clip;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string key = Engine::Current()->assetDir() + "|" + path;
  ClipCache& cache = Cache();
  // Held through Parse, so threads asking for the same new clip parse it once.
  std::lock_guard lock(cache.mutex);
  auto it = cache.clips.find(key);
  if (it != cache.clips.end()) return it->second;
  auto clip = Parse(path);
  // Null is stored too, so a bad file is not read and logged again on each request.
  cache.clips[key] = clip;
  return clip;
}

AudioClipRef::AudioClipRef(const std::string& assetPath)
    : path(assetPath), clip(AudioClip::Load(assetPath)) {}

bool ReadValue(const Json& j, AudioClipRef& v, ReadContext& c, const std::string& at) {
  std::string path;
  if (j.is_null()) {
    v = AudioClipRef();
    return true;
  }
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
    path = j["asset"].get<std::string>();
  } else {
    c.Error(at, "expected an audio clip {\"asset\": \"audio/NAME\"}, got " + JsonTypeName(j));
    return false;
  }
  v = AudioClipRef(path);
  // The JSON was well formed, so this still returns true and v keeps its path for WriteValue.
  if (!v.clip) c.Error(at, "no usable audio clip \"" + path + "\"; the source stays silent");
  return true;
}

Json WriteValue(const AudioClipRef& v, WriteContext&) {
  if (v.path.empty()) return nullptr;
  return Json{{"asset", v.path}};
}

}  // namespace gl
