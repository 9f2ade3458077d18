#pragma once
#include <array>
#include <string>

#include "platform/ui/Text.h"

namespace gl {

// The font file each face draws with. The game ships its own fonts under assets/fonts, so a
// packaged or browser build looks the same as the desk; a face whose file is missing borrows
// the other face, and with neither the machine's DejaVu Sans Bold is the last resort.
class FontFiles {
 public:
  static constexpr const char* kTextFile = "Inter-Bold.otf";
  static constexpr const char* kDisplayFile = "BebasNeue-Bold.otf";
  static std::string DefaultDir();
  // Both faces' files in `dir`, indexed by FontFace; a face that must fall back logs one line
  // naming the file it could not find. Empty where no font at all is found.
  static std::array<std::string, 2> Resolve(const std::string& dir = DefaultDir());
  // Where the DejaVu font lives on this machine; empty when it is not installed.
  static std::string SystemFallback();
};

}  // namespace gl
