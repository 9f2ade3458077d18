/*
 * Simulates an advertising network's loads and reads the settings that drive them. A load is a
 * pair of calls: BeginLoad marks a format as loading, and FinishLoad ends it and decides through a
 * running credit whether it filled. Settings go from ReadConfigFile through FromJson into an
 * AdsConfig, with problems collected as log lines rather than written on the spot, so the reading
 * can happen on a worker thread. Load takes the same path and writes the lines at once.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/serialize/SceneIO.h"

namespace gl {

// AdService builds its load_ request names from these, so changing one changes what the transcript
// reports. The final return covers a value outside the enum.
const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "reward";
    case AdFormat::AppOpen:
      return "app_open";
    case AdFormat::Banner:
      return "banner";
  }
  return "?";
}

bool AdNetwork::BeginLoad(AdFormat f) {
  size_t i = Index(f);
  if (loaded_[i] || loading_[i]) return false;
  loading_[i] = true;
  return true;
}

// The credit is shared by all formats, so a load of one format can use up what another earned. At
// a rate of 0.5 the first load leaves 0.5 and fails; the second reaches 1, fills and goes back to
// 0. A network that is not ready fails without earning credit.
bool AdNetwork::FinishLoad(AdFormat f) {
  size_t i = Index(f);
  loading_[i] = false;
  if (!ready) return false;
  fillCredit_ += std::clamp(fillRate, 0.f, 1.f);
  // The small tolerance absorbs float rounding, so ten additions of 0.1 count as a whole fill even
  // if they sum to just under 1.
  if (fillCredit_ + 1e-4f < 1.f) return false;
  fillCredit_ -= 1.f;
  loaded_[i] = true;
  return true;
}

AdsConfigRead AdsConfig::Read(const std::string& path) {
  AdsConfigRead out;
  auto fail = [&](const std::string& what) {
    out.log.push_back({LogLevel::Error, path + ": " + what});
  };
  const std::string ignored = "; it is ignored and the advertising defaults are used";
  ConfigFile f = ReadConfigFile(path, kMaxBytes, kMaxKeys);
  switch (f.status) {
    case ConfigFile::Status::Missing:
      break;
    case ConfigFile::Status::Unreadable:
      fail("cannot be read");
      break;
    case ConfigFile::Status::TooLarge:
      fail("larger than " + std::to_string(kMaxBytes >> 20) + " MB" + ignored);
      break;
    case ConfigFile::Status::TooManyKeys:
      fail("more than " + std::to_string(kMaxKeys) + " keys" + ignored);
      break;
    case ConfigFile::Status::TooDeep:
      fail("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep" + ignored);
      break;
    case ConfigFile::Status::NotJson:
      fail("not valid JSON (" + f.detail + ")");
      break;
    case ConfigFile::Status::Read:
      out.config = FromJson(f.json, path, &out.log);
      break;
  }
  return out;
}

AdsConfig AdsConfig::Load(const std::string& path) {
  AdsConfigRead r = Read(path);
  WriteDeferredLog(r.log);
  return r.config;
}

AdsConfig AdsConfig::FromJson(const Json& j, const std::string& source,
                              std::vector<DeferredLog>* log) {
  // Lines land here only when the caller gave no list; otherwise this stays empty and the writes
  // below have nothing to log.
  std::vector<DeferredLog> own;
  auto say = [&](LogLevel level, const std::string& msg) {
    (log ? *log : own).push_back({level, msg});
  };
  AdsConfig c;
  if (!j.is_object()) {
    say(LogLevel::Error, source + ": $: expected an object of advertising settings; defaults used");
    WriteDeferredLog(own);
    return c;
  }
  auto flag = [&](const Json& o, const char* key, bool& out, const std::string& at) {
    if (!o.contains(key)) return;
    if (o[key].is_boolean())
      out = o[key].get<bool>();
    else
      say(LogLevel::Error,
          source + ": " + at + "." + key + ": expected true or false; default kept");
  };
  auto warnUnknown = [&](const Json& o, std::initializer_list<const char*> known,
                         const std::string& at) {
    size_t unknown = 0;
    std::string first;
    for (auto& [k, v] : o.items()) {
      bool ok = false;
      for (const char* name : known) ok |= k == name;
      if (!ok && unknown++ == 0) first = k;
    }
    // One line however many there are: a file of many stray keys must not flood the log.
    if (unknown)
      say(LogLevel::Warning, source + ": " + at + ": " + std::to_string(unknown) +
                                 " unknown key(s), the first \"" + first + "\"; they are ignored");
  };
  warnUnknown(j, {"enabled", "connected", "primary", "secondary"}, "$");
  flag(j, "enabled", c.enabled, "$");
  flag(j, "connected", c.connected, "$");
  auto network = [&](const char* key, Network& n) {
    if (!j.contains(key)) return;
    std::string at = std::string("$.") + key;
    const Json& o = j[key];
    if (!o.is_object()) {
      say(LogLevel::Error, source + ": " + at + ": expected an object; defaults kept");
      return;
    }
    warnUnknown(o, {"ready", "fillRate"}, at);
    flag(o, "ready", n.ready, at);
    if (o.contains("fillRate")) {
      // Checked as a double before narrowing, since a value just above 1 could round to exactly 1
      // as a float and slip through.
      if (o["fillRate"].is_number() && o["fillRate"].get<double>() >= 0 &&
          o["fillRate"].get<double>() <= 1)
        n.fillRate = o["fillRate"].get<float>();
      else
        say(LogLevel::Error,
            source + ": " + at + ".fillRate: expected a number from 0 to 1; default kept");
    }
  };
  network("primary", c.primary);
  network("secondary", c.secondary);
  WriteDeferredLog(own);
  return c;
}

}  // namespace gl
