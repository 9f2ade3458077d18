#pragma once
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

namespace gl {

// Names of an enumeration whose values run 0, 1, 2, ...; specialise with GL_ENUM_NAMES.
template <class E>
struct EnumInfo;

#define GL_ENUM_NAMES(E, ...)                                   \
  namespace gl {                                                \
  template <>                                                   \
  struct EnumInfo<E> {                                          \
    static constexpr const char* names[] = {__VA_ARGS__};       \
    static constexpr int count = sizeof(names) / sizeof(*names); \
  };                                                            \
  }

// A template file under assets/ ("resources/vehicles/Rover"), loaded when used.
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  std::shared_ptr<const Json> Load() const;
};

// Any other asset under assets/ by path without extension ("materials/Dirt").
struct AssetRef {
  std::string path;
  bool empty() const { return path.empty(); }
};

// Shared state of one file read.
struct ReadContext {
  std::string file;
  int errors = 0;
  struct Fixup {
    RefBase* ref;
    std::string path;            // absolute, or relative to the scope root when scoped
    std::vector<int> indexPath;  // instantiate: child indices from the scope root
    bool byIndex = false;
    int external = -1;
    std::string component;
    std::function<Object*(GameObject*, const std::string&)> pick;
    std::string where;
  };
  std::vector<Fixup> fixups;
  const std::vector<RefBase>* externals = nullptr;
  void Error(const std::string& where, const std::string& what);
  // A value that reads but makes no sense for its field: logged, not counted as a broken file.
  void Warn(const std::string& where, const std::string& what);
};

// The values a number field accepts from data (both ends included). A value outside them is an
// authoring slip: it is refused with a warning and the field keeps what it had.
template <class T>
struct Limits {
  T lo;
  T hi;
};
template <class T>
Limits<T> AtLeast(T lo) {
  return {lo, std::numeric_limits<T>::max()};
}

// Shared state of one dump or copy.
struct WriteContext {
  const GameObject* scopeRoot = nullptr;  // refs inside it are written relative to it
  bool indexPaths = false;                // instantiate: child indices, robust to equal names
  std::vector<RefBase>* externals = nullptr;
  bool exact = false;  // copies keep every bit of a float; files round
  Json RefTo(Object* target, const std::string& component);
};

std::string JsonTypeName(const Json& j);
// Floats in files round to 1e-5 so dumps are stable across load and save.
inline double RoundForFile(double v) {
  double r = std::round(v * 1e5) / 1e5;
  return r == 0 ? 0.0 : r;  // no "-0.0" in files
}

class Reflector;
template <class T>
concept Record = requires(T& t, Reflector& r) { t.Reflect(r); } && !std::is_base_of_v<Component, T>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

bool ReadValue(const Json& j, bool& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, int& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, float& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, std::string& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, glm::vec2& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, glm::vec3& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, Color& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, TemplateRef& v, ReadContext& c, const std::string& at);
bool ReadValue(const Json& j, AssetRef& v, ReadContext& c, const std::string& at);
bool ReadEnum(const Json& j, int& v, const char* const* names, int count, ReadContext& c,
              const std::string& at);
bool ReadRef(const Json& j, RefBase& ref, ReadContext& c, const std::string& at,
             std::function<Object*(GameObject*, const std::string&)> pick, bool wantComponent);
Json WriteValue(bool v, WriteContext&);
Json WriteValue(int v, WriteContext&);
Json WriteValue(float v, WriteContext&);
Json WriteValue(const std::string& v, WriteContext&);
Json WriteValue(const glm::vec2& v, WriteContext&);
Json WriteValue(const glm::vec3& v, WriteContext&);
Json WriteValue(const Color& v, WriteContext&);
Json WriteValue(const TemplateRef& v, WriteContext&);
Json WriteValue(const AssetRef& v, WriteContext&);

// Visits a component's or record's fields and operations by their game names. One list
// serves reading files, dumping, copying and calling operations by name.
class Reflector {
 public:
  enum class Mode { Read, Write, Call };

  static Reflector Reading(const Json& node, ReadContext& ctx, std::string at);
  static Reflector Writing(Json& node, WriteContext& ctx);
  static Reflector Calling(Component* self, const std::string& method, const Json* arg,
                           GameObject* objectArg);

  Mode mode() const { return mode_; }

  template <class T>
  void Field(const char* name, T& value) {
    if (mode_ == Mode::Read) {
      if (!in_->is_object() || !in_->contains(name)) return;
      seen_.insert(name);
      ReadAny((*in_)[name], value, *rctx_, at_ + "." + name);
    } else if (mode_ == Mode::Write) {
      (*out_)[name] = WriteAny(value, *wctx_);
    }
  }

  template <class T>
  void Field(const char* name, T& value, Limits<T> limits) {
    static_assert(std::is_arithmetic_v<T>, "limits apply to number fields");
    if (mode_ != Mode::Read) return Field(name, value);
    if (!in_->is_object() || !in_->contains(name)) return;
    seen_.insert(name);
    std::string at = at_ + "." + name;
    T read = value;
    int errorsBefore = rctx_->errors;
    ReadAny((*in_)[name], read, *rctx_, at);
    if (rctx_->errors != errorsBefore) return;
    if (!(read >= limits.lo && read <= limits.hi)) {
      rctx_->Warn(at,
                  LimitsMessage(double(read), double(limits.lo), double(limits.hi), double(value)));
      return;
    }
    value = read;
  }

  template <class T>
  void Method(const char* name, void (T::*m)()) {
    if (mode_ != Mode::Call || called_ || callName_ != name) return;
    called_ = true;
    if (!dry_) (static_cast<T*>(self_)->*m)();
  }
  template <class T, class A>
  void Method(const char* name, void (T::*m)(A)) {
    if (mode_ != Mode::Call || called_ || callName_ != name) return;
    using Arg = std::remove_cvref_t<A>;
    if (dry_) {
      called_ = true;
      return;
    }
    Arg a{};
    if constexpr (std::is_same_v<Arg, GameObject*>) {
      a = objectArg_;
    } else if (arg_ && !arg_->is_null()) {
      ReadContext scratch;
      scratch.file = "call " + callName_;
      if (!ReadValue(*arg_, a, scratch, "$.arg")) {
        argMismatch_ = true;
        return;
      }
    }
    called_ = true;
    (static_cast<T*>(self_)->*m)(a);
  }

  bool called() const { return called_; }
  bool argMismatch() const { return argMismatch_; }
  // Read mode: reports fields of the node that no Field visited.
  void ReportUnknown(const std::string& owner, std::initializer_list<const char*> reserved);

  template <class T>
  static void ReadAny(const Json& j, T& v, ReadContext& c, const std::string& at) {
    if constexpr (std::is_enum_v<T>) {
      int iv = static_cast<int>(v);
      if (ReadEnum(j, iv, EnumInfo<T>::names, EnumInfo<T>::count, c, at)) v = static_cast<T>(iv);
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) {
        c.Error(at, "expected a list, got " + JsonTypeName(j));
        return;
      }
      v.clear();
      v.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i)
        ReadAny(j[i], v[i], c, at + "[" + std::to_string(i) + "]");
    } else if constexpr (IsRef<T>::value) {
      using E = typename T::element_type;
      if constexpr (std::is_same_v<E, GameObject>) {
        ReadRef(j, v, c, at, [](GameObject* g, const std::string&) -> Object* { return g; }, false);
      } else {
        ReadRef(
            j, v, c, at,
            [](GameObject* g, const std::string& type) -> Object* {
              for (auto& comp : g->components())
                if (type.empty() || comp->typeName() == type)
                  if (auto* t = dynamic_cast<E*>(comp.get())) return t;
              return nullptr;
            },
            true);
      }
    } else if constexpr (Record<T>) {
      if (!j.is_object()) {
        c.Error(at, "expected an object, got " + JsonTypeName(j));
        return;
      }
      Reflector r = Reading(j, c, at);
      v.Reflect(r);
      r.ReportUnknown("record", {});
    } else {
      ReadValue(j, v, c, at);
    }
  }

  template <class T>
  static Json WriteAny(const T& v, WriteContext& c) {
    if constexpr (std::is_enum_v<T>) {
      int iv = static_cast<int>(v);
      if (iv >= 0 && iv < EnumInfo<T>::count) return EnumInfo<T>::names[iv];
      return iv;
    } else if constexpr (IsVector<T>::value) {
      Json a = Json::array();
      for (auto& e : v) a.push_back(WriteAny(e, c));
      return a;
    } else if constexpr (IsRef<T>::value) {
      using E = typename T::element_type;
      Object* o = v.object();
      if (!o) return nullptr;
      if constexpr (std::is_same_v<E, GameObject>) {
        return c.RefTo(o, "");
      } else {
        auto* comp = static_cast<Component*>(o);
        return c.RefTo(comp->gameObject(), comp->typeName());
      }
    } else if constexpr (Record<T>) {
      Json o = Json::object();
      Reflector r = Writing(o, c);
      const_cast<T&>(v).Reflect(r);
      return o;
    } else {
      return WriteValue(v, c);
    }
  }

 private:
  static std::string LimitsMessage(double read, double lo, double hi, double kept);
  Reflector() = default;
  Mode mode_ = Mode::Read;
  const Json* in_ = nullptr;
  Json* out_ = nullptr;
  ReadContext* rctx_ = nullptr;
  WriteContext* wctx_ = nullptr;
  std::string at_;
  std::set<std::string> seen_;
  Component* self_ = nullptr;
  std::string callName_;
  const Json* arg_ = nullptr;
  GameObject* objectArg_ = nullptr;
  bool called_ = false;
  bool argMismatch_ = false;
  bool dry_ = false;
  friend bool HasMethod(Component*, const std::string&);
};

// Calls a reflected operation by name. Returns false (with a warning) when the component
// has no such operation or the argument does not fit.
bool CallMethod(Component* c, const std::string& method, const Json* arg = nullptr,
                GameObject* objectArg = nullptr);
bool HasMethod(Component* c, const std::string& method);

}  // namespace gl
