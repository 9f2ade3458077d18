/*
 * Picks a font path for each face in two passes: first the files present in the folder, then
 * substitutes for the text and display faces that are still empty. The icon slot is settled before
 * the second pass, which never touches it.
 */
#include "platform/ui/FontFiles.h"

#include <filesystem>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"

namespace gl {

std::string FontFiles::DefaultDir() { return FindAssetDir() + "/fonts"; }

std::array<std::string, FontFiles::kFaces> FontFiles::Resolve(const std::string& dir) {
  namespace fs = std::filesystem;
  const char* names[kFaces] = {kTextFile, kDisplayFile, kIconFile};
  std::array<std::string, kFaces> found;
  // With an error code passed in, a failed file check reads as "not there" instead of throwing.
  std::error_code ec;
  for (int i = 0; i < kFaces; ++i) {
    fs::path p = fs::path(dir) / names[i];
    if (fs::is_regular_file(p, ec)) found[i] = p.string();
  }
  if (found[2].empty())
    Log::Error("Font " + (fs::path(dir) / kIconFile).string() + " is missing; icons are not drawn");
  std::string system;
  // With both files missing, i = 0 stores the system font in found[0], and i = 1 then borrows it
  // from there without a second search.
  for (int i = 0; i < 2; ++i) {
    if (!found[i].empty()) continue;
    std::string other = found[1 - i];
    if (other.empty()) {
      if (system.empty()) system = SystemFallback();
      other = system;
    }
    Log::Error("Font " + (fs::path(dir) / names[i]).string() + " is missing; " +
               (i == 0 ? "text" : "display") + " labels use " +
               (other.empty() ? std::string("nothing and are not drawn") : other));
    found[i] = other;
  }
  return found;
}

std::string FontFiles::SystemFallback() {
  namespace fs = std::filesystem;
  const char* known[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
  std::error_code ec;
  for (const char* k : known)
    if (fs::exists(k, ec)) return k;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    if (!fs::is_directory(root, ec)) continue;
    // A failed increment(ec) turns the iterator into the end one, so an unreadable folder ends
    // this root's search without an exception.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == "DejaVuSans.ttf") return it->path().string();
  }
  return {};
}

}  // namespace gl
