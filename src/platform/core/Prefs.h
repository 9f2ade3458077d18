#pragma once
#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Signal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gl {

// One stored value: a 32-bit integer, a 32-bit float or text.
using PrefValue = std::variant<int32_t, float, std::string>;
const char* PrefKindName(const PrefValue& v);

// The preference store: SQLite on disk, read from an in-memory copy. A frame's writes commit
// together at the end of the frame, so a deduction and its unlock land together or not at all.
// Whatever the disk does (full, read-only, locked by another program) the in-memory copy stays
// whole and readable, each trouble is logged once, and saving is retried at the next commit. Only
// a file SQLite itself finds not to be a database, or corrupt, is moved aside.
class PrefsStore {
 public:
  // An empty dir keeps everything in memory (tests). pageLimit caps the file at that many
  // database pages (PRAGMA max_page_count, 0 for no cap): writes beyond it fail exactly as on a
  // full disk, which is how tests make one.
  explicit PrefsStore(std::string dataDir, int pageLimit = 0);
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
  // Whether the values stored in the file were read (also when the file cannot be written).
  // Until they are, a key missing from memory is unknown rather than absent: nothing is written
  // to the file, and a worker reads it again until it can, off the frame.
  bool storedValuesRead() const { return loaded_; }
  // Raised at the end of the frame on which the stored values arrive after the store started
  // without them. A stored value takes the place of one set before it arrived, which was set
  // without knowing it.
  Signal<> storedValuesArrived;
  // Tells this store from an earlier one at the same address.
  uint64_t serial() const { return serial_; }
  // Moves the page cap (0 lifts it), as when space on the disk runs out or returns.
  void SetPageLimit(int pages);
  // Times SQLite found the file locked by another connection, and times the store answered by
  // waiting for it. The main thread must never wait, so the second stays 0.
  int busyCalls() const { return busyCalls_; }
  int busyWaits() const { return busyWaits_; }

 private:
  // Why the file cannot be used right now; each is logged once until a save succeeds.
  enum class Trouble { None, Full, ReadOnly, Locked, Corrupt, Misplaced, Other };

  // What a read of the file gives: SQLITE_OK with the values, or the code that stopped it.
  struct Read {
    int code = 0;
    std::map<std::string, PrefValue> values;
    std::vector<std::string> warnings;
  };
  static Read ReadRows(sqlite3* db);
  static Read ReadUntilReadable(std::string path, std::shared_ptr<std::atomic<bool>> stop);
  void StartReader();
  // Takes the reader's values once it has them; false while the file is still unread.
  bool TakeReaderResult();
  void Merge(Read& read);

  void Set(const std::string& key, PrefValue v);
  bool Open();
  int OpenWritable(std::string& msg);
  void LoadReadOnly();
  int LoadAll();
  void ApplyPageLimit();
  // Without a checkpoint when the file is in doubt: folding its WAL in would change the very
  // bytes that are about to be moved aside.
  void CloseDb(bool checkpoint = true);
  void MoveAside(const std::string& why);
  void Report(Trouble t, const std::string& msg);
  // What is in the way when the store's path is a folder or the data folder sits under a file
  // (empty when neither): SQLite only says it cannot open the file.
  std::string PathProblem() const;
  static int OnBusy(void* self, int count);

  std::string dir_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, PrefValue> values_;
  std::vector<std::string> dirty_;
  int pageLimit_ = 0;
  bool loaded_ = false;
  bool checked_ = false;
  bool movedAside_ = false;
  Trouble reported_ = Trouble::None;
  int busyCalls_ = 0;
  int busyWaits_ = 0;
  void WarnKind(const std::string& key, const PrefValue& found, const char* wanted) const;
  mutable std::set<std::string> kindWarned_;
  std::future<Read> reader_;
  std::shared_ptr<std::atomic<bool>> stopReader_;
  uint64_t serial_ = 0;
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
