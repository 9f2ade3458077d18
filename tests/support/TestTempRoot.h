#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The temporary folder of one test process, removed with everything in it when the process
// ends: the suite runs as hundreds of processes, and folders left by each run pile up.
class TestTempRoot {
 public:
  TestTempRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gritline-test-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data()))
      path_ = d;
    else
      path_ = std::filesystem::temp_directory_path();
  }
  ~TestTempRoot() {
    std::error_code ec;
    if (path_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& ProcessTempRoot() {
  static TestTempRoot root;
  return root.path();
}
