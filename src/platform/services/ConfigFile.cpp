#include "platform/services/ConfigFile.h"

#include <filesystem>
#include <fstream>

#include "platform/serialize/SceneIO.h"

namespace gl {

ConfigFile ReadConfigFile(const std::string& path, size_t maxBytes, size_t maxKeys) {
  ConfigFile f;
  if (path.empty()) return f;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    f.status = std::filesystem::exists(path, ec) ? ConfigFile::Status::Unreadable
                                                 : ConfigFile::Status::Missing;
    return f;
  }
  // In chunks up to one byte past the cap: enough to know the file is too large, without
  // allocating the whole cap for a file of a few bytes.
  std::string text;
  char chunk[16384];
  while (text.size() <= maxBytes && in) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, size_t(in.gcount()));
  }
  if (text.size() > maxBytes) {
    f.status = ConfigFile::Status::TooLarge;
    return f;
  }
  JsonShape shape = ScanJsonShape(text);
  if (shape.depth > kMaxJsonDepth) {
    f.status = ConfigFile::Status::TooDeep;
    return f;
  }
  if (shape.keys > maxKeys) {
    f.status = ConfigFile::Status::TooManyKeys;
    return f;
  }
  try {
    f.json = Json::parse(text);
    f.status = ConfigFile::Status::Read;
  } catch (const Json::exception& e) {
    // Besides syntax errors the parser throws for numbers beyond a double's range.
    f.status = ConfigFile::Status::NotJson;
    f.detail = e.what();
  }
  return f;
}

void WriteDeferredLog(const std::vector<DeferredLog>& lines) {
  for (const DeferredLog& l : lines) Log::Write(l.level, l.msg);
}

}  // namespace gl
