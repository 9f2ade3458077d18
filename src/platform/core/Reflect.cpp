/*
 * Converts JSON values to typed fields and back, and runs component operations by name. A
 * Reflector made for reading, writing or calling is handed to an object's Reflect, which names its
 * fields and operations; the Reflector's mode decides what happens at each. Failed reads are
 * reported and counted through a shared ReadContext. References are not looked up while reading:
 * they are queued there as fixups that point at the Ref to fill, to be resolved afterwards.
 * WriteContext decides how a reference is spelled on the way out, so the forms RefTo writes must
 * stay ones that ReadRef accepts.
 */
#include "platform/core/Reflect.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace gl {

// The count is more than a statistic: the limited Reflector::Field compares it before and after a
// read to learn whether the value was refused. A reader that fails without calling this would look
// successful there.
void ReadContext::Error(const std::string& where, const std::string& what) {
  ++errors;
  Log::Error((file.empty() ? std::string("<data>") : file) + ": " + where + ": " + what);
}

void ReadContext::Warn(const std::string& where, const std::string& what) {
  Log::Warning((file.empty() ? std::string("<data>") : file) + ": " + where + ": " + what);
}

namespace {
// Whole numbers get %.0f because %g keeps six significant digits: 2147483647 would print as
// 2.14748e+09. The 1e15 bound keeps that form well inside the buffer.
std::string Number(double v) {
  char buf[32];
  if (v == std::floor(v) && std::abs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

// A read of 12 against limits 0 to 10 on a field holding 5 gives "12 is refused (must be 0 to 10);
// kept 5". Field widens the limits to double, which holds the int and float maxima exactly, so the
// equality tests below are reliable.
std::string Reflector::LimitsMessage(double read, double lo, double hi, double kept) {
  // AtLeast leaves the top at the type's own maximum, which is no limit a reader needs to see.
  bool openTop = hi == double(std::numeric_limits<int>::max()) ||
                 hi == double(std::numeric_limits<float>::max());
  std::string range = openTop ? "at least " + Number(lo) : Number(lo) + " to " + Number(hi);
  return Number(read) + " is refused (must be " + range + "); kept " + Number(kept);
}

// The result is a phrase that fits after "got" or "is" in a message. Numbers and text show their
// value; lists and objects give just their kind, which keeps the log line short.
std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number (" + DumpJson(j) + ")";
    case Json::value_t::string:
      return "text \"" + j.get<std::string>() + "\"";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::shared_ptr<const Json> TemplateRef::Load() const {
  if (path.empty()) return nullptr;
  return Resources::LoadAssetTemplate(path);
}

bool ReadValue(const Json& j, bool& v, ReadContext& c, const std::string& at) {
  if (!j.is_boolean()) {
    c.Error(at, "expected true or false, got " + JsonTypeName(j));
    return false;
  }
  v = j.get<bool>();
  return true;
}

bool ReadValue(const Json& j, int& v, ReadContext& c, const std::string& at) {
  if (!j.is_number()) {
    c.Error(at, "expected a whole number, got " + JsonTypeName(j));
    return false;
  }
  double d = j.get<double>();
  // The test is on the value, not on how it is spelled, so 3.0 reads as 3 while 3.5 is refused.
  // The range must be checked before the cast, since casting a double that does not fit an int is
  // undefined.
  if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
    c.Error(at, "expected a 32-bit whole number, got " + DumpJson(j));
    return false;
  }
  v = static_cast<int>(d);
  return true;
}

// A double beyond a float's range has no float value (converting it is undefined); a file
// that holds one names the field instead.
static bool FitsFloat(const Json& j) {
  return j.is_number() && std::abs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

bool ReadValue(const Json& j, float& v, ReadContext& c, const std::string& at) {
  if (!j.is_number()) {
    c.Error(at, "expected a number, got " + JsonTypeName(j));
    return false;
  }
  if (!FitsFloat(j)) {
    c.Error(at, "the number " + DumpJson(j) + " is out of range");
    return false;
  }
  v = j.get<float>();
  return true;
}

bool ReadValue(const Json& j, std::string& v, ReadContext& c, const std::string& at) {
  if (!j.is_string()) {
    c.Error(at, "expected text, got " + JsonTypeName(j));
    return false;
  }
  v = j.get<std::string>();
  return true;
}

// What stands in the way of reading `j` as n numbers, or nothing when it reads.
static std::string VecFault(const Json& j, size_t n) {
  if (!j.is_array()) return JsonTypeName(j);
  std::string list = "a list of " + std::to_string(j.size());
  // The length is settled before the loop, so j[i] below cannot run past the end of the list.
  if (j.size() != n) return list;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number())
      return list + " whose item " + std::to_string(i) + " is " + JsonTypeName(j[i]);
    if (!FitsFloat(j[i]))
      return list + " whose item " + std::to_string(i) + ", " + DumpJson(j[i]) +
             ", is out of range";
  }
  return "";
}

template <int N, class V>
static bool ReadVec(const Json& j, V& v, ReadContext& c, const std::string& at) {
  // The whole list is checked before the first component is stored, so a bad item leaves v as it
  // was, not half overwritten.
  if (std::string fault = VecFault(j, N); !fault.empty()) {
    c.Error(at, "expected a list of " + std::to_string(N) + " numbers, got " + fault);
    return false;
  }
  for (int i = 0; i < N; ++i) v[i] = j[i].get<float>();
  return true;
}
bool ReadValue(const Json& j, glm::vec2& v, ReadContext& c, const std::string& at) {
  return ReadVec<2>(j, v, c, at);
}
bool ReadValue(const Json& j, glm::vec3& v, ReadContext& c, const std::string& at) {
  return ReadVec<3>(j, v, c, at);
}

// Takes a list of three or four numbers, stored as they are, or a hex string whose pairs are
// divided by 255: "#ff8000" gives 1, 128/255 (about 0.502), 0. Alpha is 1 when left out, in both
// forms.
bool ReadValue(const Json& j, Color& v, ReadContext& c, const std::string& at) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      // FitsFloat is also false for an item that is not a number, so this one test covers both
      // faults.
      if (!FitsFloat(j[i])) {
        c.Error(at, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
      }
      f[i] = j[i].get<float>();
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r, g, b, a = 255;
    bool ok = s.size() == 7 || s.size() == 9;
    // The digits are checked first because sscanf's %2x alone is too lenient: it skips leading
    // spaces and takes a sign.
    ok = ok && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (ok) {
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
      // Offset 7 is just past the '#' and the six colour digits.
      if (ok && s.size() == 9) ok = std::sscanf(s.c_str() + 7, "%2x", &a) == 1;
    }
    if (ok) {
      v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
      return true;
    }
  }
  c.Error(at, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonTypeName(j));
  return false;
}

// Null means no path, which is also how WriteValue writes an empty one. The object must hold the
// one key and nothing else, so a template reference in an asset field is an error. On failure out
// keeps its value.
static bool ReadPathRef(const Json& j, const char* key, std::string& out, ReadContext& c,
                        const std::string& at) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains(key) && j[key].is_string()) {
    out = j[key].get<std::string>();
    return true;
  }
  c.Error(at, std::string("expected {\"") + key + "\": \"path\"}, got " + JsonTypeName(j));
  return false;
}
bool ReadValue(const Json& j, TemplateRef& v, ReadContext& c, const std::string& at) {
  return ReadPathRef(j, "template", v.path, c, at);
}
bool ReadValue(const Json& j, AssetRef& v, ReadContext& c, const std::string& at) {
  return ReadPathRef(j, "asset", v.path, c, at);
}

// Takes a name, matched exactly, or an index into names. On failure v is untouched and the message
// lists the accepted names.
bool ReadEnum(const Json& j, int& v, const char* const* names, int count, ReadContext& c,
              const std::string& at) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (int i = 0; i < count; ++i)
      if (s == names[i]) {
        v = i;
        return true;
      }
  } else if (j.is_number_integer()) {
    int64_t i = j.get<int64_t>();
    if (i >= 0 && i < count) {
      v = int(i);
      return true;
    }
  }
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
  c.Error(at, "expected one of " + list + ", got " + JsonTypeName(j));
  return false;
}

// An index read from a file, -1 (no such object) when it is not a whole number an int holds.
static int SmallIndex(const Json& i) {
  // The comparison is made in 64 bits before narrowing: 4294967296 gives -1, where a bare cast to
  // int would give 0, a real index.
  if (i.is_number_unsigned()) return i.get<uint64_t>() <= INT32_MAX ? int(i.get<uint64_t>()) : -1;
  if (!i.is_number_integer()) return -1;
  int64_t n = i.get<int64_t>();
  return n >= 0 && n <= INT32_MAX ? int(n) : -1;
}

// True means the reference is well formed, not that its target exists. The ref is emptied first,
// so it stays empty after null or an error. The fixup is queued only once every key has passed.
bool ReadRef(const Json& j, RefBase& ref, ReadContext& c, const std::string& at,
             std::function<Object*(GameObject*, const std::string&)> pick, bool wantComponent) {
  ref.reset();
  if (j.is_null()) return true;
  const char* shape =
      wantComponent ? "{\"ref\": \"Path\", \"component\": \"Type\"}" : "{\"ref\": \"Path\"}";
  if (!j.is_object()) {
    c.Error(at, std::string("expected a reference ") + shape + ", got " + JsonTypeName(j));
    return false;
  }
  ReadContext::Fixup f;
  // The fixup keeps this address, so the Ref must not move until the fixups are resolved. That is
  // why ReadAny sizes a vector in full before reading its elements.
  f.ref = &ref;
  f.where = at;
  f.pick = std::move(pick);
  for (auto& [k, val] : j.items()) {
    if (k == "ref" && val.is_string()) {
      f.path = val.get<std::string>();
    } else if (k == "ref#" && val.is_array()) {
      f.byIndex = true;
      // A bad item goes in as -1 and is not dropped, because dropping it would shift the later
      // indices up a level and name another object.
      for (auto& i : val) f.indexPath.push_back(SmallIndex(i));
    } else if (k == "ext" && val.is_number_integer()) {
      f.external = SmallIndex(val);
    } else if (k == "component" && val.is_string()) {
      f.component = val.get<std::string>();
    } else {
      c.Error(at, std::string("expected a reference ") + shape + ", got key \"" + k + "\"");
      return false;
    }
  }
  c.fixups.push_back(std::move(f));
  return true;
}

Json WriteValue(bool v, WriteContext&) { return v; }
Json WriteValue(int v, WriteContext&) { return v; }
// 0.1f widened to double is about 0.10000000149; rounding makes it 0.1 in a file, while an exact
// copy keeps the widened value.
Json WriteValue(float v, WriteContext& c) { return c.exact ? double(v) : RoundForFile(v); }
Json WriteValue(const std::string& v, WriteContext&) { return v; }
Json WriteValue(const glm::vec2& v, WriteContext& c) {
  return Json::array({WriteValue(v.x, c), WriteValue(v.y, c)});
}
Json WriteValue(const glm::vec3& v, WriteContext& c) {
  return Json::array({WriteValue(v.x, c), WriteValue(v.y, c), WriteValue(v.z, c)});
}
// Channels are clamped to 0..1 and rounded to a byte: 0.5 gives 127.5, then 128, written 80. Alpha
// is written only when it is not ff, matching the reader's default.
Json WriteValue(const Color& v, WriteContext&) {
  auto b = [](float f) {
    return static_cast<unsigned>(std::lround(std::clamp(f, 0.f, 1.f) * 255));
  };
  char buf[16];
  if (b(v.a) == 255)
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(v.r), b(v.g), b(v.b));
  else
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(v.r), b(v.g), b(v.b), b(v.a));
  return std::string(buf);
}
Json WriteValue(const TemplateRef& v, WriteContext&) {
  if (v.path.empty()) return nullptr;
  return Json{{"template", v.path}};
}
Json WriteValue(const AssetRef& v, WriteContext&) {
  if (v.path.empty()) return nullptr;
  return Json{{"asset", v.path}};
}

// The target must be a GameObject; null or another kind of object gives null. A component is named
// by passing its owner as target and its type name as component.
Json WriteContext::RefTo(Object* target, const std::string& component) {
  auto* g = dynamic_cast<GameObject*>(target);
  Json out = Json::object();
  if (!g) return nullptr;
  bool inside = scopeRoot && g->transform().IsChildOf(&scopeRoot->transform());
  if (inside && indexPaths) {
    std::vector<int> idx;
    // Both walks climb from the target and stop at scopeRoot, which the IsChildOf test above
    // guarantees they meet. Indices go in at the front, so the list reads from the root down: [2,
    // 0] is the first child of the root's third child.
    for (const GameObject* o = g; o != scopeRoot; o = o->parentObject())
      idx.insert(idx.begin(), o->transform().GetSiblingIndex());
    out["ref#"] = idx;
  } else if (inside) {
    std::string p;
    for (const GameObject* o = g; o != scopeRoot; o = o->parentObject())
      p = p.empty() ? o->name : o->name + "/" + p;
    out["ref"] = p;
  } else if (externals) {
    // The size is taken before the append, so it is the index of the entry added on the next line.
    out["ext"] = externals->size();
    externals->emplace_back(target);
  } else {
    out["ref"] = g->path();
  }
  if (!component.empty()) out["component"] = component;
  return out;
}

// The Reflector keeps pointers to the node and the context, so both must outlive it. The same
// holds for Writing and for the arguments of Calling.
Reflector Reflector::Reading(const Json& node, ReadContext& ctx, std::string at) {
  Reflector r;
  r.mode_ = Mode::Read;
  r.in_ = &node;
  r.rctx_ = &ctx;
  r.at_ = std::move(at);
  return r;
}
Reflector Reflector::Writing(Json& node, WriteContext& ctx) {
  Reflector r;
  r.mode_ = Mode::Write;
  r.out_ = &node;
  r.wctx_ = &ctx;
  return r;
}
Reflector Reflector::Calling(Component* self, const std::string& method, const Json* arg,
                             GameObject* objectArg) {
  Reflector r;
  r.mode_ = Mode::Call;
  r.self_ = self;
  r.callName_ = method;
  r.arg_ = arg;
  r.objectArg_ = objectArg;
  return r;
}

// Compares the node's keys with those Field recorded in seen_, so it must run after Reflect;
// before it, each key that is not reserved would be reported.
void Reflector::ReportUnknown(const std::string& owner,
                              std::initializer_list<const char*> reserved) {
  if (mode_ != Mode::Read || !in_->is_object()) return;
  for (auto& [k, v] : in_->items()) {
    if (seen_.count(k)) continue;
    bool skip = false;
    for (const char* r : reserved) skip |= k == r;
    if (!skip) rctx_->Error(at_ + "." + k, "unknown field \"" + k + "\" on " + owner);
  }
}

bool CallMethod(Component* c, const std::string& method, const Json* arg, GameObject* objectArg) {
  if (!c) return false;
  Reflector r = Reflector::Calling(c, method, arg, objectArg);
  c->Reflect(r);
  // Success is tested first because a mismatch does not end the search: a later entry with the
  // same name may still have accepted the argument and run.
  if (r.called()) return true;
  if (r.argMismatch())
    Log::Warning(c->typeName() + "." + method + ": the argument " + (arg ? DumpJson(*arg) : "") +
                 " does not fit the operation");
  else
    Log::Warning(c->typeName() + " on \"" + c->gameObject()->path() + "\" has no operation \"" +
                 method + "\"");
  return false;
}

// A dry run: Method notes the matching name but calls nothing and does not look at the argument,
// so CallMethod can still fail after this returns true.
bool HasMethod(Component* c, const std::string& method) {
  if (!c) return false;
  Reflector r = Reflector::Calling(c, method, nullptr, nullptr);
  r.dry_ = true;
  c->Reflect(r);
  return r.called();
}

bool PersistentCall::Call(const Json* dynamicArg) const {
  GameObject* t = target.get();
  if (!t) {
    Log::Warning("A listener's target \"" + targetPath + "\" is missing; " + method + " skipped");
    return false;
  }
  Component* comp = nullptr;
  // With a component type given, the first live one of that type is taken, and a missing method is
  // left for CallMethod to report. Without one, the first live component that has the method wins.
  for (auto& c : t->components())
    if (c->alive() && (component.empty() || c->typeName() == component) &&
        (component.empty() ? HasMethod(c.get(), method) : true)) {
      comp = c.get();
      break;
    }
  if (!comp) {
    Log::Warning("\"" + t->path() + "\" has no " + (component.empty() ? "component" : component) +
                 " for the listener " + method);
    return false;
  }
  // An argument stored in the listener takes precedence over the one supplied by the caller.
  const Json* a = arg.is_null() ? dynamicArg : &arg;
  return CallMethod(comp, method, a, objectArg.get());
}

bool ReadValue(const Json& j, PersistentCall& v, ReadContext& c, const std::string& at) {
  bool targetOk =
      j.is_object() && j.contains("target") && (j["target"].is_string() || j["target"].is_object());
  if (!targetOk || !j.contains("method") || !j["method"].is_string()) {
    c.Error(at,
            "expected a listener {\"target\": \"Path\", \"component\": \"Type\", \"method\": "
            "\"Name\"}, got " +
                JsonTypeName(j));
    return false;
  }
  v.method = j["method"].get<std::string>();
  for (auto& [k, val] : j.items()) {
    if (k == "target" || k == "method") continue;
    if (k == "component" && val.is_string()) {
      v.component = val.get<std::string>();
    } else if (k == "arg") {
      // An object here is a reference to a game object and waits for its fixup; other values are
      // kept as plain JSON for the method's parameter.
      if (val.is_object())
        ReadRef(
            val, v.objectArg, c, at + ".arg",
            [](GameObject* g, const std::string&) -> Object* { return g; }, false);
      else
        v.arg = val;
    } else {
      c.Error(at + "." + k, "unknown field \"" + k + "\" on a listener");
    }
  }
  auto pickObject = [](GameObject* g, const std::string&) -> Object* { return g; };
  if (j["target"].is_object()) {
    // Copies of objects keep listeners that point inside the copy in reference form.
    return ReadRef(j["target"], v.target, c, at + ".target", pickObject, false);
  }
  // The path is kept beside the Ref so that a target that is not found can still be named in
  // Call's warning and written back unchanged.
  v.targetPath = j["target"].get<std::string>();
  ReadContext::Fixup f;
  f.ref = &v.target;
  f.path = v.targetPath;
  f.where = at + ".target";
  f.pick = pickObject;
  c.fixups.push_back(std::move(f));
  return true;
}

Json WriteValue(const PersistentCall& v, WriteContext& c) {
  Json o = Json::object();
  if (GameObject* t = v.target.get()) {
    Json r = c.RefTo(t, "");
    // A path reference shrinks to its plain string, {"ref": "Door/Hinge"} to "Door/Hinge". The
    // index and external forms have no such string and stay objects, which ReadValue takes as
    // well.
    o["target"] = r.contains("ref") ? r["ref"] : r;
  } else {
    o["target"] = v.targetPath;
  }
  if (!v.component.empty()) o["component"] = v.component;
  o["method"] = v.method;
  // This stays in object form even for a path, since a plain string would be read back as a text
  // argument.
  if (v.objectArg)
    o["arg"] = c.RefTo(v.objectArg.get(), "");
  else if (!v.arg.is_null())
    o["arg"] = v.arg;
  return o;
}

}  // namespace gl
