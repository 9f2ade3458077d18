/*
 * Keeps one process-wide table of 32 layer names, built on first use, and converts between a name,
 * its slot and a one-bit mask.
 */
#include "platform/core/Layers.h"

namespace gl {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // An empty query matches nothing, since unnamed slots hold empty strings; of duplicate names the
  // lowest slot wins.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && Names()[i] == name) return i;
  return -1;
}
std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[layer];
}
int LayerMask::GetMask(const std::string& name) {
  int l = NameToLayer(name);
  // Shifted as unsigned so slot 31 works too; "Water" in slot 4 gives 16.
  return l < 0 ? 0 : int(1u << l);
}
void LayerMask::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}
void LayerMask::ResetNames() {
  for (auto& n : Names()) n.clear();
  Names()[0] = "Default";
}

}  // namespace gl
