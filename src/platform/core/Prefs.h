#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gl {

// One stored value: a 32-bit integer, a 32-bit float or text.
using PrefValue = std::variant<int32_t, float, std::string>;
const char* PrefKindName(const PrefValue& v);

// The preference store: SQLite on disk, read from an in-memory copy. A frame's writes commit
// together at the end of the frame, so a deduction and its unlock land together or not at all.
class PrefsStore {
 public:
  // An empty dir keeps everything in memory (tests).
  explicit PrefsStore(std::string dataDir);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A value of another kind than asked for (text read as a number, a number read as text,
  // NaN) counts as absent, with one warning per key; a finite float read as an int is clamped
  // into the int range.
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  // The same reads, with nothing for an absent value or one of a kind that does not convert.
  std::optional<int32_t> ReadInt(const std::string& key) const;
  std::optional<float> ReadFloat(const std::string& key) const;
  std::optional<std::string> ReadString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int32_t v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  const PrefValue* Find(const std::string& key) const;
  const std::map<std::string, PrefValue>& all() const { return values_; }

  // Writes pending values in one transaction. On failure every value stays in memory and
  // pending, and the next commit tries again. Returns true when nothing is left pending.
  bool Commit();
  size_t pending() const { return dirty_.size(); }
  const std::string& path() const { return path_; }
  // Whether the database file is open (an in-memory store has none).
  bool fileOpen() const { return db_ != nullptr; }

 private:
  void Set(const std::string& key, PrefValue v);
  bool Open();
  bool LoadAll();
  void CloseDb();
  void MoveAside(const std::string& why);

  std::string dir_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, PrefValue> values_;
  std::vector<std::string> dirty_;
  bool failureLogged_ = false;
  void WarnKind(const std::string& key, const PrefValue& found, const char* wanted) const;
  mutable std::set<std::string> kindWarned_;
};

// The game's face of the store of the running engine.
class Prefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static std::optional<int32_t> ReadInt(const std::string& key);
  static std::optional<float> ReadFloat(const std::string& key);
  static std::optional<std::string> ReadString(const std::string& key);
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int32_t v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static void Save();
  static PrefsStore& Store();
};

}  // namespace gl
