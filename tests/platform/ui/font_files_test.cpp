#include <SDL2/SDL_ttf.h>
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
  EXPECT_EQ(theme["font"]["icon"], FontFiles::kIconFile);
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
  auto files = FontFiles::Resolve();
  Log::RemoveSink(sink);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(fs::path(files[int(FontFace::Text)]),
            fs::path(FontFiles::DefaultDir()) / FontFiles::kTextFile);
  EXPECT_EQ(fs::path(files[int(FontFace::Display)]),
            fs::path(FontFiles::DefaultDir()) / FontFiles::kDisplayFile);
  EXPECT_EQ(fs::path(files[int(FontFace::Icon)]),
            fs::path(FontFiles::DefaultDir()) / FontFiles::kIconFile);
}

// A face whose file is missing borrows the other face, and with neither the system's font;
// the icon face borrows nothing (its code points would be empty boxes in another face). Each
// face that falls back or goes without logs one line naming the file it looked for.
TEST(FontFiles, MissingFileFallsBackWithALogLine) {
  struct Case {
    bool text, display, icon;
  };
  const std::string system = FontFiles::SystemFallback();
  for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, true},
                 Case{true, true, false}}) {
    fs::path dir = fs::temp_directory_path() / ("gritline_fonts_" + std::to_string(c.text) +
                                                std::to_string(c.display) + std::to_string(c.icon));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* names[3] = {FontFiles::kTextFile, FontFiles::kDisplayFile, FontFiles::kIconFile};
    bool present[3] = {c.text, c.display, c.icon};
    for (int i = 0; i < 3; ++i)
      if (present[i]) fs::copy_file(fs::path(FontFiles::DefaultDir()) / names[i], dir / names[i]);
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    auto files = FontFiles::Resolve(dir.string());
    Log::RemoveSink(sink);
    SCOPED_TRACE(dir.string());
    ASSERT_EQ(lines.size(), size_t(3 - c.text - c.display - c.icon));
    if (c.icon) {
      EXPECT_EQ(fs::path(files[2]), dir / names[2]);
    } else {
      EXPECT_TRUE(files[2].empty());
      EXPECT_NE(lines[0].find((dir / names[2]).string()), std::string::npos);
    }
    for (int i = 0, line = c.icon ? 0 : 1; i < 2; ++i) {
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

// Every icon a screen names must be a glyph of the shipped icon face: a wrong code point draws
// nothing at all, which is how the showroom's coin came to be an empty square.
TEST(FontFiles, ThemeIconsAreGlyphsOfTheIconFace) {
  std::ifstream in(std::string(GRITLINE_ASSET_DIR) + "/templates/ui/theme.json");
  nlohmann::json theme = nlohmann::json::parse(in);
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
  std::string file = FontFiles::Resolve()[int(FontFace::Icon)];
  TTF_Font* font = TTF_OpenFont(file.c_str(), 48);
  ASSERT_NE(font, nullptr) << file;
  ASSERT_GE(theme["icons"].size(), 6u);
  for (auto& [name, code] : theme["icons"].items()) {
    if (name == "note") continue;
    uint32_t cp = std::stoul(code.get<std::string>(), nullptr, 16);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << name << " " << code;
  }
  TTF_CloseFont(font);
}

}  // namespace
}  // namespace gl
