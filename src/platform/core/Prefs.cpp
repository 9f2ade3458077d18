#include "platform/core/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"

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

PrefsStore::PrefsStore(std::string dataDir) : dir_(std::move(dataDir)) {
  if (dir_.empty()) return;
  path_ = dir_ + "/prefs.db";
  if (!Open()) return;
  if (!LoadAll()) {
    MoveAside("its contents are unreadable");
    Open();
  }
}

PrefsStore::~PrefsStore() {
  Commit();
  CloseDb();
}

void PrefsStore::CloseDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void PrefsStore::MoveAside(const std::string& why) {
  CloseDb();
  std::string aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignore;
    std::filesystem::rename(path_ + suffix, aside + suffix, ignore);
  }
  if (ec)
    Log::Error("Preference store " + path_ + " " + why + " and could not be moved aside (" +
               ec.message() + "); starting from an empty store in memory");
  else
    Log::Error("Preference store " + path_ + " " + why + "; moved aside to " + aside +
               ", starting from an empty store");
  values_.clear();
}

// Opens (creating when needed) the database. A file that is not a database, or that fails
// its check, is moved aside once and a fresh one is made.
bool PrefsStore::Open() {
  CloseDb();
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      if (!failureLogged_)
        Log::Error("Preference store " + path_ + " cannot be opened (" +
                   (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) +
                   "); values are kept in memory and saving is retried");
      failureLogged_ = true;
      CloseDb();
      return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    char* err = nullptr;
    bool ok = sqlite3_exec(db_,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                           " kind TEXT NOT NULL, value);",
                           nullptr, nullptr, &err) == SQLITE_OK;
    std::string msg = err ? err : "";
    sqlite3_free(err);
    if (ok) {
      sqlite3_stmt* check = nullptr;
      ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
           sqlite3_step(check) == SQLITE_ROW &&
           std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
      sqlite3_finalize(check);
      if (!ok) msg = "failed its integrity check";
    }
    if (ok) {
      ok = sqlite3_prepare_v2(
               db_,
               "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               -1, &upsert_, nullptr) == SQLITE_OK;
      if (!ok) msg = sqlite3_errmsg(db_);
    }
    if (ok) {
      failureLogged_ = false;
      return true;
    }
    int code = sqlite3_errcode(db_);
    bool readOnly = code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
    if (readOnly) {
      if (!failureLogged_)
        Log::Error("Preference store " + path_ + " cannot be written (" + msg +
                   "); values are kept in memory and saving is retried");
      failureLogged_ = true;
      CloseDb();
      return false;
    }
    if (attempt == 0) MoveAside("is corrupt (" + msg + ")");
  }
  CloseDb();
  return false;
}

bool PrefsStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return false;
  std::map<std::string, PrefValue> loaded;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!k || !kind) continue;
    std::string kindS = kind;
    if (kindS == "int") {
      loaded[k] = static_cast<int32_t>(sqlite3_column_int64(st, 2));
    } else if (kindS == "float") {
      loaded[k] = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (kindS == "text") {
      const unsigned char* t = sqlite3_column_text(st, 2);
      loaded[k] = std::string(t ? reinterpret_cast<const char*>(t) : "");
    } else {
      Log::Warning("Preference \"" + std::string(k) + "\" has an unknown kind \"" + kindS +
                   "\" and is ignored");
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  // Values set before the file could be read (a retry after a failed open) win.
  for (auto& [k, v] : loaded) values_.try_emplace(k, v);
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
void PrefsStore::SetString(const std::string& key, const std::string& v) { Set(key, v); }

bool PrefsStore::Commit() {
  if (dirty_.empty() || dir_.empty()) {
    if (dir_.empty()) dirty_.clear();
    return true;
  }
  if (!db_) {
    if (!Open()) return false;
    LoadAll();
  }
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
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!failureLogged_)
      Log::Error("Preference store " + path_ + " could not save " + std::to_string(dirty_.size()) +
                 " values (" + msg + "); they are kept in memory and saving is retried");
    failureLogged_ = true;
    return false;
  }
  if (failureLogged_) Log::Info("Preference store " + path_ + " saved again");
  failureLogged_ = false;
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
