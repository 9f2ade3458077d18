#include "platform/serialize/TemplateExpand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace gl {
namespace {

// An empty side adds no slash: a template root's path "" and "Title" give "Title", not "/Title",
// which Rebase would take for a scene reference.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "/" + b;
}

// A missing or non-text name counts as "", so Join gives the children of such an object their
// grandparent's path.
std::string NameOf(const Json& obj) {
  return obj.is_object() && obj.contains("name") && obj["name"].is_string()
             ? obj["name"].get<std::string>()
             : std::string();
}

// A template's references are relative to its root; placed at `at` in the outer file they
// become relative to the outer file's frame. "/X" names an object of the scene itself.
std::string Rebase(const std::string& ref, const std::string& at, RefFrame outer) {
  // In a template the slash must stay, because that file is itself placed and rebased again.
  // "/Door" written two templates deep is still "/Door" in the middle file and becomes "Door" in
  // the scene.
  if (!ref.empty() && ref[0] == '/') return outer == RefFrame::Scene ? ref.substr(1) : ref;
  // An empty reference becomes `at` itself, the root of the instance.
  return Join(at, ref);
}

// Both reference shapes of the file format: {"ref": "Path", ...} and a listener's
// {"target": "Path", "method": ...}.
void RebaseValue(Json& v, const std::string& at, RefFrame outer) {
  if (v.is_object()) {
    if (v.contains("ref") && v["ref"].is_string())
      v["ref"] = Rebase(v["ref"].get<std::string>(), at, outer);
    // The "method" beside it marks a listener; a text field that merely has the name "target" is
    // left alone.
    if (v.contains("target") && v["target"].is_string() && v.contains("method"))
      v["target"] = Rebase(v["target"].get<std::string>(), at, outer);
    for (auto& [k, inner] : v.items())
      if (k != "ref" && k != "target") RebaseValue(inner, at, outer);
  } else if (v.is_array()) {
    for (auto& e : v) RebaseValue(e, at, outer);
  }
}

void RebaseObject(Json& obj, const std::string& at, RefFrame outer) {
  if (!obj.is_object()) return;
  if (obj.contains("components") && obj["components"].is_array())
    for (auto& c : obj["components"]) RebaseValue(c, at, outer);
  if (obj.contains("children") && obj["children"].is_array())
    for (auto& ch : obj["children"]) RebaseObject(ch, at, outer);
}

}  // namespace

bool HasTemplateInstances(const Json& obj) {
  if (!obj.is_object()) return false;
  // The key alone is enough, whatever its value: a "template" that is not text must still reach
  // Instance to be reported.
  if (obj.contains("template")) return true;
  if (obj.contains("children") && obj["children"].is_array())
    for (auto& ch : obj["children"])
      if (HasTemplateInstances(ch)) return true;
  return false;
}

namespace {

// Follows child names down from `root`, which carries no name in the path itself: "" returns the
// root, and "A/B" looks for a child A, then B under it. Empty parts, as in "A//B", are skipped.
// Among siblings of the same name the first one wins. Returns null as soon as a part has no match.
Json* FindByPath(Json& root, const std::string& path) {
  Json* cur = &root;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    if (part.empty()) continue;
    if (!cur->contains("children") || !(*cur)["children"].is_array()) return nullptr;
    Json* next = nullptr;
    for (auto& ch : (*cur)["children"])
      if (NameOf(ch) == part) {
        next = &ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

// Merges key by key: keys that are not given keep the template's value, while a given key replaces
// the old value whole.
void MergeTransform(Json& into, const Json& keys) {
  if (!into.contains("transform") || !into["transform"].is_object())
    into["transform"] = Json::object();
  for (auto& [k, v] : keys.items()) into["transform"][k] = v;
}

class Expander {
 public:
  // `parentPath` is the parent's path in the file's frame; a template's root has no path.
  bool Object(Json& obj, const std::string& parentPath, bool templateRoot, RefFrame frame,
              ReadContext& ctx, const std::string& at) {
    if (!obj.is_object()) return true;  // the object builder reports the shape
    if (obj.contains("template")) {
      if (Instance(obj, parentPath, templateRoot, frame, ctx, at)) return true;
      // An empty object keeps the instance's place, so the paths of the objects after it and
      // the references to the instance itself still hold.
      Json stub = Json::object();
      for (const char* k : {"name", "tag", "layer", "active", "transform"})
        if (obj.contains(k)) stub[k] = obj[k];
      obj = std::move(stub);
      return true;
    }
    ++objects_;
    std::string path = templateRoot ? std::string() : Join(parentPath, NameOf(obj));
    if (obj.contains("children") && obj["children"].is_array())
      Children(obj["children"], path, frame, ctx, at + ".children");
    return true;
  }

 private:
  void Children(Json& list, const std::string& path, RefFrame frame, ReadContext& ctx,
                const std::string& at) {
    Json kept = Json::array();
    // Positions in messages count the list as it stands in the file, so `i` runs over the old list
    // and not over `kept`.
    for (size_t i = 0; i < list.size(); ++i) {
      Json& ch = list[i];
      if (Object(ch, path, false, frame, ctx, at + "[" + std::to_string(i) + "]"))
        kept.push_back(std::move(ch));
    }
    list = std::move(kept);
  }

  bool Instance(Json& obj, const std::string& parentPath, bool templateRoot, RefFrame frame,
                ReadContext& ctx, const std::string& at) {
    if (!obj["template"].is_string()) {
      ctx.Error(at + ".template",
                "expected a template path as text, got " + JsonTypeName(obj["template"]));
      return false;
    }
    std::string name = obj["template"].get<std::string>();
    for (size_t i = 0; i < chain_.size(); ++i) {
      if (chain_[i] != name) continue;
      ctx.Error(at + ".template", "the template contains itself: " + Chain(i, name));
      return false;
    }
    if (chain_.size() >= kMaxTemplateDepth) {
      ctx.Error(at + ".template", "templates nest more than " + std::to_string(kMaxTemplateDepth) +
                                      " deep: " + Chain(0, name) + "; the last is left out");
      return false;
    }
    // Once the file has expanded to the cap, every instance after that point is left out with
    // the one line that names where it was reached.
    if (full_) return false;
    if (objects_ >= kMaxExpandedObjects) {
      full_ = true;
      ctx.Error(at + ".template", "the templates expand to more than " +
                                      std::to_string(kMaxExpandedObjects) + " objects at " +
                                      Chain(0, name) +
                                      "; this instance and those after it are left out");
      return false;
    }
    auto loaded = Resources::LoadAssetTemplate(name);
    if (!loaded || !loaded->is_object()) {
      ctx.Error(at + ".template", "the template \"" + name + "\" could not be loaded");
      return false;
    }
    Json t = *loaded;
    ReadContext inner;
    inner.file = Resources::AssetPath(name + ".json");
    chain_.push_back(name);
    bool ok = Object(t, "", true, RefFrame::Template, inner, "$");
    chain_.pop_back();
    ctx.errors += inner.errors;
    if (!ok) return false;

    for (auto& [k, v] : obj.items()) {
      if (k == "name" || k == "template" || k == "overrides") continue;
      if (k == "tag" || k == "layer" || k == "active") {
        t[k] = v;
      } else if (k == "transform" && v.is_object()) {
        MergeTransform(t, v);
      } else {
        ctx.Error(at + "." + k, "unknown field \"" + k + "\" on an instance of " + name);
      }
    }
    if (obj.contains("name") && obj["name"].is_string()) t["name"] = obj["name"];
    std::string path = templateRoot ? std::string() : Join(parentPath, NameOf(t));
    RebaseObject(t, path, frame);

    if (obj.contains("overrides")) {
      const Json& list = obj["overrides"];
      if (!list.is_array()) {
        ctx.Error(at + ".overrides", "expected a list of overrides, got " + JsonTypeName(list));
      } else {
        for (size_t i = 0; i < list.size(); ++i)
          Override(t, path, list[i], name, frame, ctx,
                   at + ".overrides[" + std::to_string(i) + "]");
      }
    }
    obj = std::move(t);
    return true;
  }

  void Override(Json& root, const std::string& rootPath, const Json& o, const std::string& tmpl,
                RefFrame frame, ReadContext& ctx, const std::string& at) {
    if (!o.is_object()) {
      ctx.Error(at, "expected an override {\"path\": ..., ...}, got " + JsonTypeName(o));
      return;
    }
    std::string rel =
        o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
    Json* node = FindByPath(root, rel);
    if (!node) {
      ctx.Error(at + ".path", "no object at \"" + rel + "\" in the template " + tmpl);
      return;
    }
    std::string nodePath = Join(rootPath, rel);
    // The component by its place in the list, not by address: adding a key to the object
    // (its "active" flag, a first transform) reallocates the object's storage and copies the
    // list, so an address taken before would point at freed memory.
    std::optional<size_t> compAt;
    std::string type;
    if (o.contains("component")) {
      if (!o["component"].is_string()) {
        ctx.Error(at + ".component",
                  "expected a component type name, got " + JsonTypeName(o["component"]));
        return;
      }
      type = o["component"].get<std::string>();
      int want = 0;
      if (o.contains("index")) {
        const Json& index = o["index"];
        // Which of the object's components of that type, counted from 0 in file order.
        double d = index.is_number() ? index.get<double>() : -1;
        if (d < 0 || d != std::floor(d) || d > double(INT32_MAX)) {
          ctx.Error(at + ".index", "expected a component index, a whole number from 0, got " +
                                       JsonTypeName(index));
          return;
        }
        want = int(d);
      }
      int seen = 0;
      if (node->contains("components") && (*node)["components"].is_array()) {
        const Json& list = (*node)["components"];
        for (size_t i = 0; i < list.size() && !compAt; ++i)
          if (list[i].is_object() && list[i].contains("type") && list[i]["type"] == type &&
              seen++ == want)
            compAt = i;
      }
      if (!compAt) {
        ctx.Error(at + ".component",
                  "\"" + rel + "\" in the template " + tmpl + " has no " + type +
                      (want ? " number " + std::to_string(want) : std::string()));
        return;
      }
    }
    for (auto& [k, v] : o.items()) {
      std::string here = at + "." + k;
      if (k == "path" || k == "component" || k == "index") continue;
      if (k == "fields") {
        if (!compAt || !v.is_object()) {
          ctx.Error(here, "expected \"component\" beside an object of fields");
          continue;
        }
        const std::set<std::string>& known = FieldsOf(type);
        for (auto& [f, val] : v.items()) {
          if (f != "enabled" && !known.count(f)) {
            ctx.Error(here + "." + f,
                      type + " has no field \"" + f + "\" (in the template " + tmpl + ")");
            continue;
          }
          (*node)["components"][*compAt][f] = val;
        }
      } else if (k == "active") {
        (*node)["active"] = v;
      } else if (k == "transform" && v.is_object()) {
        MergeTransform(*node, v);
      } else if (k == "addComponents" && v.is_array()) {
        if (!node->contains("components") || !(*node)["components"].is_array())
          (*node)["components"] = Json::array();
        for (auto& c : v) (*node)["components"].push_back(c);
      } else if (k == "addChildren" && v.is_array()) {
        if (!node->contains("children") || !(*node)["children"].is_array())
          (*node)["children"] = Json::array();
        Json added = v;
        for (size_t i = 0; i < added.size(); ++i)
          if (Object(added[i], nodePath, false, frame, ctx, here + "[" + std::to_string(i) + "]"))
            (*node)["children"].push_back(std::move(added[i]));
      } else if (k == "removeComponents" && v.is_array()) {
        // A variant that lacks a part of its template: a computer driver's car is the player's
        // car without the player's input.
        for (size_t i = 0; i < v.size(); ++i) {
          std::string at_i = here + "[" + std::to_string(i) + "]";
          if (!v[i].is_string()) {
            ctx.Error(at_i, "expected a component type name, got " + JsonTypeName(v[i]));
            continue;
          }
          if (!node->contains("components") || !(*node)["components"].is_array())
            (*node)["components"] = Json::array();
          Json& list = (*node)["components"];
          // By the name itself: a lambda may not capture a structured binding before C++20's
          // last compilers (the browser's clang 14 among them).
          const Json& type = v[i];
          auto found = std::find_if(list.begin(), list.end(), [&](const Json& c) {
            return c.is_object() && c.contains("type") && c["type"] == type;
          });
          if (found == list.end()) {
            ctx.Error(at_i, "\"" + rel + "\" in the template " + tmpl + " has no " +
                                v[i].get<std::string>() + " to remove");
            continue;
          }
          list.erase(found);
        }
      } else {
        ctx.Error(here, "unknown field \"" + k + "\" on an override");
      }
    }
  }

  // The reflected field names of a component type, as a dump of a fresh one lists them.
  const std::set<std::string>& FieldsOf(const std::string& type) {
    auto it = fields_.find(type);
    if (it != fields_.end()) return it->second;
    // The entry is made before the lookup, so an unregistered type is remembered as well, as an
    // empty set.
    std::set<std::string>& names = fields_[type];
    if (const TypeRegistry::Info* info = TypeRegistry::Find(type)) {
      std::unique_ptr<Component> c = info->create();
      Json out = Json::object();
      WriteContext w;
      Reflector r = Reflector::Writing(out, w);
      c->Reflect(r);
      for (auto& [k, v] : out.items()) names.insert(k);
    }
    return names;
  }

  // The templates being expanded from `from` on, ending with `next`: "A -> B -> C".
  std::string Chain(size_t from, const std::string& next) const {
    std::string out;
    for (size_t j = from; j < chain_.size(); ++j) out += chain_[j] + " -> ";
    return out + next;
  }

  std::vector<std::string> chain_;
  // Objects of the file so far, its own and its instances'; full_ once that reached the cap.
  size_t objects_ = 0;
  bool full_ = false;
  std::map<std::string, std::set<std::string>> fields_;
};

}  // namespace

bool ExpandObject(Json& obj, const std::string& path, RefFrame frame, ReadContext& ctx,
                  const std::string& at) {
  if (!HasTemplateInstances(obj)) return true;
  Expander e;
  // `path` is the object's own path; its parent's is what the expander walks from.
  if (path.empty()) return e.Object(obj, "", true, frame, ctx, at);
  // Object appends the object's own name again, so only the parent's part is passed:
  // "Canvas/Panel" gives "Canvas", and "Canvas" gives "".
  size_t slash = path.rfind('/');
  return e.Object(obj, slash == std::string::npos ? "" : path.substr(0, slash), false, frame, ctx,
                  at);
}

void ExpandSceneTemplates(Json& scene, ReadContext& ctx) {
  if (!scene.is_object()) return;
  // One expander serves both lists, so the field names of a component type are collected once per
  // scene.
  Expander e;
  for (const char* key : {"objects", "persistent"}) {
    if (!scene.contains(key) || !scene[key].is_array()) continue;
    Json& list = scene[key];
    Json kept = Json::array();
    for (size_t i = 0; i < list.size(); ++i) {
      Json& obj = list[i];
      if (!HasTemplateInstances(obj) ||
          e.Object(obj, "", false, RefFrame::Scene, ctx,
                   std::string("$.") + key + "[" + std::to_string(i) + "]"))
        kept.push_back(std::move(obj));
    }
    list = std::move(kept);
  }
}

}  // namespace gl
