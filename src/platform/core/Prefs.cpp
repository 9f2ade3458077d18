#include "platform/core/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Tasks.h"
#include "platform/core/Transcript.h"
#include "platform/core/Utf8.h"

namespace gl {

const char* PrefKindName(const PrefValue& v) {
  switch (v.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "text";
  }
}

namespace {

// SQLite's primary result code, without the extended detail.
int Primary(int rc) { return rc & 0xff; }

// A "file:" URI for path: every byte outside the unreserved set is percent-encoded, since a data
// folder may hold '?', '#' or '%', which would otherwise end or escape the path.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  if (*query) uri += std::string("?") + query;
  return uri;
}

bool Exec(sqlite3* db, const char* sql, std::string* msg = nullptr) {
  char* err = nullptr;
  bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
  if (!ok && msg) *msg = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return ok;
}

}  // namespace

PrefsStore::PrefsStore(std::string dataDir, int pageLimit)
    : dir_(std::move(dataDir)), pageLimit_(pageLimit) {
  static std::atomic<uint64_t> serials{0};
  serial_ = ++serials;
  loaded_ = dir_.empty();  // a store in memory holds all there is
  if (dir_.empty()) return;
  path_ = dir_ + "/prefs.db";
  if (!Open() && !loaded_) StartReader();
}

PrefsStore::~PrefsStore() {
  Commit();
  if (stopReader_) stopReader_->store(true);
  if (reader_.valid()) reader_.wait();
  CloseDb();
  if (dirty_.empty()) return;
  const char* why = reported_ == Trouble::Full        ? "the disk is still full"
                    : reported_ == Trouble::ReadOnly  ? "it is still read-only"
                    : reported_ == Trouble::Locked    ? "another program still holds it"
                    : reported_ == Trouble::Misplaced ? "its path is still in the way"
                                                      : "it still cannot be written";
  Log::Error("Preference store " + path_ + ": " + std::to_string(dirty_.size()) +
             (dirty_.size() == 1 ? " value was" : " values were") + " not saved at exit, " + why);
}

std::string PrefsStore::PathProblem() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path_, ec)) return path_ + " is a folder, not a file";
  for (fs::path p = fs::path(dir_); !p.empty(); p = p.parent_path()) {
    fs::file_status st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) {
      if (p == p.parent_path()) break;
      continue;
    }
    if (!fs::is_directory(st))
      return "the data folder " + dir_ + " cannot be made, " + p.string() +
             " is a file, not a folder";
    break;
  }
  return "";
}

void PrefsStore::CloseDb(bool checkpoint) {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_ && !checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Answers SQLite's "the file is locked, shall I wait?" with no: a frame must never stall on
// another program. The transaction fails with SQLITE_BUSY and the next frame tries again.
int PrefsStore::OnBusy(void* self, int) {
  auto* store = static_cast<PrefsStore*>(self);
  ++store->busyCalls_;
  const int retry = 0;
  if (retry) ++store->busyWaits_;
  return retry;
}

void PrefsStore::SetPageLimit(int pages) {
  pageLimit_ = pages;
  if (db_) ApplyPageLimit();
}

void PrefsStore::ApplyPageLimit() {
  // SQLite clamps a cap beyond its own largest to that largest, so this also lifts the cap.
  std::string sql = "PRAGMA max_page_count = " +
                    std::to_string(pageLimit_ > 0 ? pageLimit_ : std::numeric_limits<int>::max());
  Exec(db_, sql.c_str());
}

void PrefsStore::MoveAside(const std::string& why) {
  CloseDb(false);
  movedAside_ = true;
  // Never onto an earlier copy: two bad files within one second keep both.
  std::string base = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = base;
  auto taken = [](const std::string& p) {
    std::error_code ignore;
    return std::filesystem::symlink_status(p, ignore).type() !=
               std::filesystem::file_type::not_found ||
           std::filesystem::symlink_status(p + "-wal", ignore).type() !=
               std::filesystem::file_type::not_found ||
           std::filesystem::symlink_status(p + "-shm", ignore).type() !=
               std::filesystem::file_type::not_found;
  };
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  // The WAL and shared memory belong to the file: left behind, they would be read into the
  // fresh store, and the copy aside would lack the changes they hold.
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code side, ignore;
    if (std::filesystem::symlink_status(path_ + suffix, ignore).type() ==
        std::filesystem::file_type::not_found)
      continue;
    std::filesystem::rename(path_ + suffix, aside + suffix, side);
    if (side && !ec) ec = side;
  }
  if (ec)
    Log::Error("Preference store " + path_ + " " + why + " and could not be moved aside (" +
               ec.message() + "); values are kept in memory");
  else
    Log::Error("Preference store " + path_ + " " + why + "; moved aside to " + aside +
               ", starting from an empty store");
  // The fresh file holds nothing: everything known in memory is written to it.
  loaded_ = true;
  dirty_.clear();
  for (auto& [key, value] : values_) dirty_.push_back(key);
}

void PrefsStore::Report(Trouble t, const std::string& msg) {
  if (t == reported_) return;
  reported_ = t;
  std::string head = "Preference store " + path_;
  std::error_code ec;
  switch (t) {
    case Trouble::Full:
      Log::Error(head + " cannot be saved, the disk is full (" + msg +
                 "); values are kept in memory and saved when there is space");
      break;
    case Trouble::ReadOnly:
      Log::Error(head + " cannot be saved, its folder or file is read-only (" + msg + "); " +
                 (loaded_ && std::filesystem::is_regular_file(path_, ec)
                      ? "the stored values were read, "
                      : "") +
                 "changes are kept in memory and saved if it becomes writable");
      break;
    case Trouble::Locked:
      Log::Error(head + " is locked by another program (" + msg +
                 "); values are kept in memory and saved on a later frame");
      break;
    case Trouble::Misplaced:
      Log::Error(head + " cannot be used: " + msg +
                 "; values are kept in memory and saved once it is put right");
      break;
    case Trouble::Corrupt:
      Log::Error(head + " is still unreadable after being moved aside (" + msg +
                 "); values are kept in memory");
      break;
    default:
      Log::Error(head + " could not be saved (" + msg +
                 "); values are kept in memory and saving is retried");
      break;
  }
}

// Opens the file for writing, creating it when needed, and reads what it holds. Returns
// SQLITE_OK, or the primary code of what stopped it with msg set and nothing left open.
int PrefsStore::OpenWritable(std::string& msg) {
  int rc = sqlite3_open_v2(FileUri(path_, "").c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  // A file that failed to open or to check is left exactly as it was found.
  auto fail = [&](int code, std::string why) {
    msg = std::move(why);
    CloseDb(false);
    return Primary(code);
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_busy_handler(db_, &PrefsStore::OnBusy, this);
  // SQLite quietly opens a file it may not write read-only.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
  ApplyPageLimit();
  if (!Exec(db_,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
            " kind TEXT NOT NULL, value);",
            &msg))
    return fail(sqlite3_errcode(db_), msg);
  if (!checked_) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(check, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (rc == SQLITE_ROW && !ok) return fail(SQLITE_CORRUPT, "failed its integrity check");
    if (!ok) return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    checked_ = true;
  }
  if (!loaded_ && (rc = LoadAll()) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = "
                         "excluded.value",
                         -1, &upsert_, nullptr) != SQLITE_OK)
    return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  return SQLITE_OK;
}

// Reads the stored values from a file that cannot be written. A read-only open needs WAL's
// shared-memory file; when even that cannot be made, an immutable open reads the database
// itself (without changes still waiting in a WAL file, which only a writer could fold in).
void PrefsStore::LoadReadOnly() {
  for (const char* query : {"mode=ro", "immutable=1"}) {
    if (sqlite3_open_v2(FileUri(path_, query).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
      sqlite3_busy_handler(db_, &PrefsStore::OnBusy, this);
      LoadAll();
    }
    CloseDb();
    if (loaded_) return;
  }
}

// Opens the file for writing. A file that is not a database, or that fails its check, is moved
// aside once and a fresh one is made; any other trouble keeps the values in memory (read from
// the file when it can still be read) and is logged once.
bool PrefsStore::Open() {
  CloseDb();
  std::string msg;
  int code = OpenWritable(msg);
  if ((code == SQLITE_NOTADB || code == SQLITE_CORRUPT) && !movedAside_) {
    MoveAside("is corrupt (" + msg + ")");
    code = OpenWritable(msg);
  }
  if (code == SQLITE_OK) return true;
  Trouble t = Trouble::Other;
  if (code == SQLITE_FULL) t = Trouble::Full;
  if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM ||
      code == SQLITE_AUTH)
    t = Trouble::ReadOnly;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) t = Trouble::Locked;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) t = Trouble::Corrupt;
  if (t == Trouble::ReadOnly || t == Trouble::Other) {
    if (std::string problem = PathProblem(); !problem.empty()) {
      t = Trouble::Misplaced;
      msg = problem;
    }
  }
  // Where no file is (a folder in its place, or no file yet) there are no stored values to lose.
  std::error_code ec;
  if (t == Trouble::Misplaced ||
      std::filesystem::symlink_status(path_, ec).type() == std::filesystem::file_type::not_found)
    loaded_ = true;
  // A file another program holds locked may be half written; it is read once the lock is gone.
  if (!loaded_ && (t == Trouble::Full || t == Trouble::ReadOnly)) LoadReadOnly();
  Report(t, msg);
  return false;
}

PrefsStore::Read PrefsStore::ReadRows(sqlite3* db) {
  Read out;
  sqlite3_stmt* st = nullptr;
  // A file made but never given its table (a start on a full disk) holds nothing yet.
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1,
                              &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) {
    out.code = Primary(rc);
    return out;
  }
  if (!hasTable) {
    out.code = SQLITE_OK;
    return out;
  }
  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    out.code = Primary(rc);
    return out;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!k || !kind) continue;
    std::string kindS = kind;
    if (kindS == "int") {
      out.values[k] = static_cast<int32_t>(sqlite3_column_int64(st, 2));
    } else if (kindS == "float") {
      // A NaN was stored as NULL; it stays a NaN, which reads as absent, rather than the 0 that
      // SQLite would make of it.
      out.values[k] = sqlite3_column_type(st, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(st, 2));
    } else if (kindS == "text") {
      const unsigned char* t = sqlite3_column_text(st, 2);
      // Left as it is on disk: the next write of the key stores the repaired text. This read may
      // run off the frame, so the warning travels with the values rather than being logged here.
      std::string text = t ? reinterpret_cast<const char*>(t) : "";
      if (!IsValidUtf8(text)) {
        text = RepairUtf8(text);
        out.warnings.push_back(
            "Preference \"" + std::string(k) +
            "\": text is not valid UTF-8; the bad bytes read as \"\xEF\xBF\xBD\"");
      }
      out.values[k] = std::move(text);
    } else {
      out.warnings.push_back("Preference \"" + std::string(k) + "\" has an unknown kind \"" +
                             kindS + "\" and is ignored");
    }
  }
  sqlite3_finalize(st);
  out.code = rc == SQLITE_DONE ? SQLITE_OK : Primary(rc);
  if (out.code != SQLITE_OK) out.values.clear();
  return out;
}

// A value set before the stored ones were read was set without knowing them (a balance of 0
// because none could be read): the stored value is kept, and the line names what was dropped.
void PrefsStore::Merge(Read& read) {
  for (auto& w : read.warnings) Log::Warning(w);
  std::string dropped;
  int droppedCount = 0;
  for (auto& [k, v] : read.values) {
    auto [it, fresh] = values_.try_emplace(k, v);
    if (fresh) continue;
    if (it->second != v) {
      dropped += (droppedCount++ ? ", \"" : "\"") + k + "\"";
      it->second = v;
    }
    std::erase(dirty_, k);
  }
  loaded_ = true;
  if (droppedCount)
    Log::Warning("Preference store " + path_ + ": the stored values were read after " + dropped +
                 " had been set; the stored " + (droppedCount == 1 ? "value is" : "values are") +
                 " kept");
}

int PrefsStore::LoadAll() {
  Read read = ReadRows(db_);
  if (read.code != SQLITE_OK) return read.code;
  Merge(read);
  return SQLITE_OK;
}

// Runs on a worker: waiting on another program's lock is fine here, where no frame waits.
PrefsStore::Read PrefsStore::ReadUntilReadable(std::string path,
                                               std::shared_ptr<std::atomic<bool>> stop) {
  using namespace std::chrono_literals;
  Read read;
  while (!stop->load()) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
      read.code = SQLITE_OK;  // nothing was ever stored
      return read;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(path, "mode=ro").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 100);
      read = ReadRows(db);
      rc = read.code;
    }
    sqlite3_close(db);
    // A bad file is the writer's to move aside; the reader only hands it back.
    if (rc == SQLITE_OK || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
      read.code = rc;
      return read;
    }
    std::this_thread::sleep_for(50ms);
  }
  read.code = SQLITE_ABORT;
  return read;
}

void PrefsStore::StartReader() {
  if (reader_.valid() || loaded_) return;
  stopReader_ = std::make_shared<std::atomic<bool>>(false);
  reader_ = RunTask(&PrefsStore::ReadUntilReadable, path_, stopReader_);
}

bool PrefsStore::TakeReaderResult() {
  if (!reader_.valid()) StartReader();
  if (!TaskDone(reader_)) return false;
  Read read = reader_.get();
  if (read.code == SQLITE_NOTADB || read.code == SQLITE_CORRUPT) {
    // The writer's open checks the file and moves it aside.
    Open();
    if (!loaded_) StartReader();
  } else if (read.code == SQLITE_OK) {
    Merge(read);
    Log::Info("Preference store " + path_ + " could be read at last");
  }
  if (!loaded_) return false;
  storedValuesArrived.Invoke();
  return true;
}

const PrefValue* PrefsStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::WarnKind(const std::string& key, const PrefValue& found,
                          const char* wanted) const {
  if (!kindWarned_.insert(key).second) return;
  bool nan = std::holds_alternative<float>(found) && !std::isfinite(std::get<float>(found));
  Log::Warning("Preference \"" + key + "\" holds " +
               (nan ? std::string("a float that is not a finite number")
                    : std::string("a ") + PrefKindName(found)) +
               " where " + wanted + " is expected; it counts as absent");
}

std::optional<int32_t> PrefsStore::ReadInt(const std::string& key) const {
  const PrefValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* i = std::get_if<int32_t>(v)) return *i;
  if (auto* f = std::get_if<float>(v); f && std::isfinite(*f)) {
    // Clamped in double: a float beyond the integer range has no integer cast of its own.
    double d = std::clamp(static_cast<double>(*f), static_cast<double>(INT32_MIN),
                          static_cast<double>(INT32_MAX));
    return static_cast<int32_t>(d);
  }
  WarnKind(key, *v, "an int");
  return std::nullopt;
}
std::optional<float> PrefsStore::ReadFloat(const std::string& key) const {
  const PrefValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* f = std::get_if<float>(v); f && !std::isnan(*f)) return *f;
  if (auto* i = std::get_if<int32_t>(v)) return static_cast<float>(*i);
  WarnKind(key, *v, "a float");
  return std::nullopt;
}
std::optional<std::string> PrefsStore::ReadString(const std::string& key) const {
  const PrefValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(v)) return *s;
  WarnKind(key, *v, "text");
  return std::nullopt;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
  return ReadInt(key).value_or(def);
}
float PrefsStore::GetFloat(const std::string& key, float def) const {
  return ReadFloat(key).value_or(def);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
  return ReadString(key).value_or(def);
}
bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PrefsStore::Set(const std::string& key, PrefValue v) {
  if (Transcript::Active()) {
    Json shown;
    std::visit([&](auto& x) { shown = x; }, v);
    Transcript::Emit("prefs", {{"key", key}, {"kind", PrefKindName(v)}, {"value", shown}});
  }
  values_[key] = std::move(v);
  if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.push_back(key);
}
void PrefsStore::SetInt(const std::string& key, int32_t v) { Set(key, v); }
void PrefsStore::SetFloat(const std::string& key, float v) { Set(key, v); }
void PrefsStore::SetString(const std::string& key, const std::string& v) {
  Set(key, RepairUtf8(v, "Preference \"" + key + "\""));
}

bool PrefsStore::Commit() {
  if (dir_.empty()) {
    dirty_.clear();
    return true;
  }
  // Nothing is written over values that were never read.
  if (!loaded_ && !TakeReaderResult()) return dirty_.empty();
  if (dirty_.empty()) return true;
  if (!db_ && !Open()) return false;
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < dirty_.size(); ++i) {
    const std::string& key = dirty_[i];
    const PrefValue& v = values_[key];
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, PrefKindName(v), -1, SQLITE_STATIC);
    if (auto* iv = std::get_if<int32_t>(&v))
      sqlite3_bind_int64(upsert_, 3, *iv);
    else if (auto* fv = std::get_if<float>(&v))
      sqlite3_bind_double(upsert_, 3, *fv);
    else {
      auto& s = std::get<std::string>(v);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(upsert_) == SQLITE_DONE;
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    int code = Primary(sqlite3_errcode(db_));
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Trouble t = Trouble::Other;
    if (code == SQLITE_FULL) t = Trouble::Full;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) t = Trouble::Locked;
    if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM)
      t = Trouble::ReadOnly;
    // A full or locked file is retried on the same connection; anything else opens it afresh,
    // so a file that went bad is checked (and moved aside) and a folder made writable is seen.
    if (t != Trouble::Full && t != Trouble::Locked) {
      bool bad = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
      CloseDb(!bad);
      if (bad) checked_ = false;
    }
    Report(t, msg);
    return false;
  }
  if (reported_ != Trouble::None) Log::Info("Preference store " + path_ + " saved again");
  reported_ = Trouble::None;
  dirty_.clear();
  return true;
}

PrefsStore& Prefs::Store() { return Engine::Current()->prefs(); }
int32_t Prefs::GetInt(const std::string& k, int32_t d) { return Store().GetInt(k, d); }
float Prefs::GetFloat(const std::string& k, float d) { return Store().GetFloat(k, d); }
std::string Prefs::GetString(const std::string& k, const std::string& d) {
  return Store().GetString(k, d);
}
std::optional<int32_t> Prefs::ReadInt(const std::string& k) { return Store().ReadInt(k); }
std::optional<float> Prefs::ReadFloat(const std::string& k) { return Store().ReadFloat(k); }
std::optional<std::string> Prefs::ReadString(const std::string& k) { return Store().ReadString(k); }
bool Prefs::HasKey(const std::string& k) { return Store().HasKey(k); }
void Prefs::SetInt(const std::string& k, int32_t v) { Store().SetInt(k, v); }
void Prefs::SetFloat(const std::string& k, float v) { Store().SetFloat(k, v); }
void Prefs::SetString(const std::string& k, const std::string& v) { Store().SetString(k, v); }
void Prefs::Save() { Store().Commit(); }

}  // namespace gl
