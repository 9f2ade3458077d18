#pragma once
#include <memory>
#include <string>

#include "platform/core/Json.h"

namespace gl {

struct ReadContext;
struct WriteContext;

// A sound asset: assets/audio/NAME.json, referenced from scene data as {"asset": "audio/NAME"}.
// The file describes the sound rather than holding samples, e.g.
//   {"length": 0.12, "synth": {"wave": "square", "freq": 880, "decay": 0.1}}
// "length" (seconds, default 1) is all the engine itself reads: it is how long a voice that
// does not loop keeps playing. Everything else is for the mixer that turns it into sound.
class AudioClip {
 public:
  std::string path;  // "audio/Click"
  std::string name;  // "Click": the name the transcript shows
  float length = 1.f;
  Json description;

  // Parsed once per asset folder and shared. A missing or malformed file logs one line naming
  // it and yields null.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
};

// A component field or call argument that names a clip. It keeps the path even when the
// asset is missing, so a dump still shows what the scene asked for.
struct AudioClipRef {
  std::string path;
  std::shared_ptr<const AudioClip> clip;

  AudioClipRef() = default;
  // Loads the clip at once (logging when it is missing).
  explicit AudioClipRef(const std::string& assetPath);
  const AudioClip* get() const { return clip.get(); }
  explicit operator bool() const { return clip != nullptr; }
};

// In files {"asset": "audio/NAME"} or null; as an operation's argument also plain text.
bool ReadValue(const Json& j, AudioClipRef& v, ReadContext& c, const std::string& at);
Json WriteValue(const AudioClipRef& v, WriteContext& c);

}  // namespace gl
