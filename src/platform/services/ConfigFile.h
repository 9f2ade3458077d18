#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace gl {

// A small settings file of the data directory (remote_config.json, ads.json), read and checked
// without the engine so that a worker thread can do it: a file just under its size cap can hold
// tens of thousands of keys, and parsing that on the main thread stalls a frame for seconds.
// The caller hands the result over, and writes its log lines, on a frame of its own choosing.
struct ConfigFile {
  enum class Status { Read, Missing, Unreadable, TooLarge, TooManyKeys, TooDeep, NotJson };
  Status status = Status::Missing;
  Json json;           // the parsed file when Read
  std::string detail;  // what the parser said when NotJson
};

// Reads at most maxBytes + 1 bytes, so an oversized file costs no more than its cap; counts the
// keys of every object in the file before parsing it, so one of too many keys is never built.
ConfigFile ReadConfigFile(const std::string& path, size_t maxBytes, size_t maxKeys);

// A log line made off the main thread, written when its result is handed over.
struct DeferredLog {
  LogLevel level;
  std::string msg;
};
void WriteDeferredLog(const std::vector<DeferredLog>& lines);

}  // namespace gl
