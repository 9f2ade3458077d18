#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Json.h"

namespace gl {

// Packaged resources under assets/resources/, by path without extension. A missing resource
// yields nothing; the caller logs its own message.
class Resources {
 public:
  static std::optional<std::string> LoadText(const std::string& path);
  // An object template (assets/resources/PATH.json), parsed once and shared.
  static std::shared_ptr<const Json> LoadTemplate(const std::string& path);
  // Any file under assets/ by path with extension.
  static std::optional<std::string> ReadAssetFile(const std::string& relativePath);
  static std::string AssetPath(const std::string& relativePath);
  // Parses a template file by its path under assets/ without extension
  // ("resources/vehicles/Rover").
  static std::shared_ptr<const Json> LoadAssetTemplate(const std::string& path);
};

}  // namespace gl
