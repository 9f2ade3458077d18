#pragma once
#include <array>
#include <string>

#include "platform/ui/Text.h"

namespace gl {

// The font file each face draws with. The game ships its own fonts under assets/fonts, so a
// packaged or browser build looks the same as the desk; a text or display face whose file is
// missing borrows the other, and with neither the machine's DejaVu Sans Bold is the last resort.
// The icon face borrows nothing: its code points are private to it, and in another face they
// would draw as empty boxes, so without its file icons are left out.
class FontFiles {
 public:
  static constexpr const char* kTextFile = "Inter-Bold.otf";
  static constexpr const char* kDisplayFile = "BebasNeue-Bold.otf";
  static constexpr const char* kIconFile = "MaterialIcons-Regular.ttf";
  static constexpr int kFaces = 3;
  static std::string DefaultDir();
  // Every face's file in `dir`, indexed by FontFace; a face that must fall back (or, the icon
  // face, go without) logs one line naming the file it could not find. Empty where no font is
  // found.
  static std::array<std::string, kFaces> Resolve(const std::string& dir = DefaultDir());
  // Where the DejaVu font lives on this machine; empty when it is not installed.
  static std::string SystemFallback();
};

}  // namespace gl
