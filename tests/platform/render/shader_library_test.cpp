/*
 * Tests how ShaderLibrary turns shader files on disk into source text. Each test writes small
 * files into its own temporary folder, loads them by name, and compares the assembled text or the
 * logged fault. The fixture makes the folder before a test and deletes it afterwards, so the
 * library reads real files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/ShaderLibrary.h"

namespace gl {
namespace {

namespace fs = std::filesystem;

class ShaderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("gritline_shaders_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::map<std::string, std::string>& files) {
    // The temporary stream closes at the end of each statement, so the text is on disk before a
    // library reads it.
    for (auto& [name, text] : files) std::ofstream(dir_ / name) << text;
  }
  fs::path dir_;
};

TEST_F(ShaderFiles, IncludesResolveOnceAfterThePreludeAndDefines) {
  // Includes expand depth first: light.glsl brings in common.glsl ahead of its own line, giving C,
  // L, F, then main. The indented include must count too.
  Write({{"a.frag", "#include \"light.glsl\"\n  #include \"fog.glsl\"\nvoid main() {}\n"},
         {"light.glsl", "#include \"common.glsl\"\nfloat L;\n"},
         {"fog.glsl", "#include \"common.glsl\"\n#include \"a.frag\"\nfloat F;\n"},
         {"common.glsl", "float C;\n"}});
  ShaderLibrary lib(dir_.string(), "#version 300 es\nprecision highp float;\n");
  ASSERT_TRUE(lib.Load({"a.frag"}));
  // A file shared by two includes, and the loop back to the shader itself, add nothing twice.
  EXPECT_EQ(lib.Source("a.frag", {"SHADOWS", "TEXTURED"}),
            "#version 300 es\nprecision highp float;\n#define SHADOWS\n#define TEXTURED\n"
            "float C;\nfloat L;\nfloat F;\nvoid main() {}\n");
  EXPECT_EQ(lib.Source("b.frag"), "");
}

TEST_F(ShaderFiles, AMissingOrBrokenFileIsNamedAndTheRestLoad) {
  struct Case {
    std::map<std::string, std::string> files;
    std::string logged;
  } cases[] = {
      {{}, "s.frag cannot be read"},
      {{{"s.frag", "#include \"gone.glsl\"\n"}}, "gone.glsl cannot be read (included from s.frag)"},
      {{{"s.frag", "#include <fog.glsl>\n"}}, "s.frag line 1: #include wants a file name"},
  };
  for (const Case& c : cases) {
    // Emptying the folder keeps one case's files from reaching the next.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write(c.files);
    Write({{"ok.vert", "void main() {}\n"}});
    LogCapture log;
    ShaderLibrary lib(dir_.string());
    EXPECT_FALSE(lib.Load({"s.frag", "ok.vert"})) << c.logged;
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_EQ(lib.Source("s.frag"), "") << c.logged;
    // With no prelude passed to the constructor, the source opens with the default version line.
    EXPECT_EQ(lib.Source("ok.vert"), "#version 330 core\nvoid main() {}\n");
  }
}

}  // namespace
}  // namespace gl
