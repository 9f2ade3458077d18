#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/AssetFolder.h"
#include "support/EngineHarness.h"

namespace {
namespace fs = std::filesystem;

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{}";
}

// An installed game (bin/ beside share/) and a build tree with its assets beside the executable
// are found; a folder without a build list, or none at all, is not.
TEST(AssetFolder, AnInstalledFolderIsFoundFromTheExecutable) {
  fs::path root = EngineHarness::MakeTempDir();
  Touch(root / "prefix/share/gritline/assets/build.json");
  fs::create_directories(root / "prefix/bin");
  Touch(root / "tree/assets/build.json");
  fs::create_directories(root / "half/share/gritline/assets");
  fs::create_directories(root / "half/bin");
  EXPECT_EQ(gl::InstalledAssetDir((root / "prefix/bin").string()),
            (root / "prefix/share/gritline/assets").string());
  EXPECT_EQ(gl::InstalledAssetDir((root / "tree").string()), (root / "tree/assets").string());
  EXPECT_EQ(gl::InstalledAssetDir((root / "half/bin").string()), "");
  EXPECT_EQ(gl::InstalledAssetDir((root / "nowhere").string()), "");
}

TEST(AssetFolder, AGivenFolderWinsAndTheSourceTreeIsTheLastFallback) {
  EXPECT_EQ(gl::FindAssetDir("/some/assets"), "/some/assets");
  EXPECT_EQ(gl::AssetDirOrigin("/some/assets"), "given");
  // The test binary sits in a build tree with no assets of its own.
  EXPECT_EQ(gl::FindAssetDir(), GRITLINE_ASSET_DIR);
  EXPECT_EQ(gl::AssetDirOrigin(), "source");
}

TEST(AssetFolder, WholeFilesAreReadThroughSdlByteForByte) {
  fs::path dir = EngineHarness::MakeTempDir();
  std::string bytes("a\0b\r\n\xff", 6);
  std::ofstream(dir / "f.bin", std::ios::binary) << bytes;
  EXPECT_EQ(gl::ReadWholeFile((dir / "f.bin").string()), bytes);
  std::ofstream(dir / "empty.txt");
  EXPECT_EQ(gl::ReadWholeFile((dir / "empty.txt").string()), "");
  EXPECT_EQ(gl::ReadWholeFile((dir / "missing.txt").string()), std::nullopt);
}

}  // namespace
