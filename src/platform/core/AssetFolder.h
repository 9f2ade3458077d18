#pragma once
#include <optional>
#include <string>

namespace gl {

// The asset folder a run reads, decided here for the scenes, the shaders and the fonts alike:
// the folder given (--assets) when there is one; else an installed game's, found from the
// executable (share/gritline/assets beside its bin/, or assets/ beside it in a build tree);
// else the source tree the build was configured in, for development. A folder counts only when
// it holds a build list, so an empty or half-copied one is passed over.
std::string FindAssetDir(const std::string& given = "");

// The installed asset folder for an executable in `exeDir`, or "" when there is none.
std::string InstalledAssetDir(const std::string& exeDir);

// Where FindAssetDir came from, for messages and `--paths`: "given", "installed", "source".
std::string AssetDirOrigin(const std::string& given = "");

// The whole of a file, read through SDL's file layer, which on a phone reads the packed asset
// archive by the same paths; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace gl
