#pragma once
#include <array>
#include <string>

namespace gl {

// Named collision layers (assets/layers.json): 32 slots, "Default" is 0.
class LayerMask {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);         // empty when unnamed
  static int GetMask(const std::string& name);       // 0 when unknown
  static void SetName(int layer, const std::string& name);
  static void ResetNames();
};

}  // namespace gl
