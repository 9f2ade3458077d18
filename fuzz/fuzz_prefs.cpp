// A stored-values file as found on disk: opened by the store, every value read back in each
// kind, one value written and committed.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  static std::string dir = fuzz::ScratchDir() + "/prefs";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  {
    FILE* f = std::fopen((dir + "/prefs.db").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  gl::PrefsStore store(dir);
  std::vector<std::string> keys;
  for (auto& [k, v] : store.all()) keys.push_back(k);
  for (const std::string& k : keys) {
    store.GetInt(k);
    store.GetFloat(k);
    store.GetString(k);
  }
  store.SetInt("fuzz", 1);
  store.Commit();
  return 0;
}
