#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/FontFiles.h"

namespace gl {
namespace {

namespace fs = std::filesystem;

// The theme names the two faces' files for the screen generators; the renderer must draw from
// the very same files, shipped under the game's assets.
TEST(FontFiles, ThemeFacesAreTheShippedFiles) {
  std::ifstream in(std::string(GRITLINE_ASSET_DIR) + "/templates/ui/theme.json");
  nlohmann::json theme = nlohmann::json::parse(in);
  EXPECT_EQ(theme["font"]["text"], FontFiles::kTextFile);
  EXPECT_EQ(theme["font"]["display"], FontFiles::kDisplayFile);
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
  std::array<std::string, 2> files = FontFiles::Resolve();
  Log::RemoveSink(sink);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(fs::path(files[int(FontFace::Text)]),
            fs::path(FontFiles::DefaultDir()) / FontFiles::kTextFile);
  EXPECT_EQ(fs::path(files[int(FontFace::Display)]),
            fs::path(FontFiles::DefaultDir()) / FontFiles::kDisplayFile);
}

// A face whose file is missing borrows the other face, and with neither the system's font;
// each face that falls back logs one line naming the file it looked for.
TEST(FontFiles, MissingFileFallsBackWithALogLine) {
  struct Case {
    bool text, display;
  };
  const std::string system = FontFiles::SystemFallback();
  for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    fs::path dir = fs::temp_directory_path() /
                   ("gritline_fonts_" + std::to_string(c.text) + std::to_string(c.display));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* names[2] = {FontFiles::kTextFile, FontFiles::kDisplayFile};
    bool present[2] = {c.text, c.display};
    for (int i = 0; i < 2; ++i)
      if (present[i]) fs::copy_file(fs::path(FontFiles::DefaultDir()) / names[i], dir / names[i]);
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    std::array<std::string, 2> files = FontFiles::Resolve(dir.string());
    Log::RemoveSink(sink);
    SCOPED_TRACE(dir.string());
    ASSERT_EQ(lines.size(), size_t(2 - c.text - c.display));
    for (int i = 0, line = 0; i < 2; ++i) {
      if (present[i]) {
        EXPECT_EQ(fs::path(files[i]), dir / names[i]);
        continue;
      }
      EXPECT_NE(lines[line++].find((dir / names[i]).string()), std::string::npos);
      fs::path other = dir / names[1 - i];
      EXPECT_EQ(files[i], present[1 - i] ? other.string() : system);
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace gl
