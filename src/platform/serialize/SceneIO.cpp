/*
 * Turns JSON into object trees and object trees back into JSON of the same shape. Reading takes
 * two passes: BuildObject creates objects and components recursively while references gather in
 * the ReadContext as fixups, then ResolveReferences points each fixup at its target once the tree
 * stands. Writing is a single recursive walk through DumpObject, which DumpWorld runs over the
 * roots of both scenes. Component fields go through the same Reflect method in both directions.
 */
#include "platform/serialize/SceneIO.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace gl {

// Keys that are absent leave the transform's value as it was, and a bad key is reported without
// stopping the others. Rotation is Euler angles in the file and a quaternion in the object.
static void ReadTransform(const Json& j, Transform& t, ReadContext& ctx, const std::string& at) {
  if (!j.is_object()) {
    ctx.Error(at, "expected an object with position, rotation and scale, got " + JsonTypeName(j));
    return;
  }
  for (auto& [k, v] : j.items()) {
    glm::vec3 vec;
    if (k != "position" && k != "rotation" && k != "scale") {
      ctx.Error(at + "." + k, "unknown field \"" + k + "\" on a transform");
      continue;
    }
    if (!ReadValue(v, vec, ctx, at + "." + k)) continue;
    if (k == "position") t.localPosition = vec;
    if (k == "rotation") t.localRotation = QuatFromEuler(vec);
    if (k == "scale") t.localScale = vec;
  }
}

// Returns null only when `j` is not an object or lacks a text name; other faults are reported and
// the rest is still built. `at` grows with the recursion so that an error names its place, as in
// "$.objects[2].children[0].layer".
std::unique_ptr<GameObject> BuildObject(const Json& j, ReadContext& ctx, const std::string& at) {
  if (!j.is_object()) {
    ctx.Error(at, "expected an object, got " + JsonTypeName(j));
    return nullptr;
  }
  if (!j.contains("name") || !j["name"].is_string()) {
    ctx.Error(at + ".name", "expected the object's name as text");
    return nullptr;
  }
  auto obj = std::make_unique<GameObject>(j["name"].get<std::string>());
  for (auto& [k, v] : j.items()) {
    std::string here = at + "." + k;
    if (k == "name") continue;
    if (k == "tag") {
      ReadValue(v, obj->tag, ctx, here);
    } else if (k == "layer") {
      // A number must be 0 to 31, so 32 is reported; text must be a name that LayerMask knows.
      if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) {
        obj->layer = int(v.get<int64_t>());
      } else if (v.is_string() && LayerMask::NameToLayer(v.get<std::string>()) >= 0) {
        obj->layer = LayerMask::NameToLayer(v.get<std::string>());
      } else {
        ctx.Error(here, "expected a layer name from layers.json, got " + JsonTypeName(v));
      }
    } else if (k == "active") {
      bool on = true;
      if (ReadValue(v, on, ctx, here)) obj->activeSelf_ = on;
    } else if (k == "transform") {
      ReadTransform(v, obj->transform(), ctx, here);
    } else if (k == "components") {
      if (!v.is_array()) {
        ctx.Error(here, "expected a list of components, got " + JsonTypeName(v));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        const Json& cj = v[i];
        std::string cat = here + "[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          ctx.Error(cat, "expected a component {\"type\": \"Name\", ...}");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeRegistry::Info* info = TypeRegistry::Find(type);
        if (!info) {
          ctx.Error(cat + ".type", "unknown component type \"" + type + "\"");
          continue;
        }
        std::unique_ptr<Component> comp = info->create();
        if (cj.contains("enabled")) {
          bool on = true;
          if (ReadValue(cj["enabled"], on, ctx, cat + ".enabled")) comp->enabled_ = on;
        }
        // The component reads its fields from the same JSON object that holds "type" and
        // "enabled", so those two are named below as keys that are not its own.
        Reflector r = Reflector::Reading(cj, ctx, cat);
        comp->Reflect(r);
        r.ReportUnknown(type, {"type", "enabled"});
        obj->Attach(std::move(comp));
      }
    } else if (k == "children") {
      if (!v.is_array()) {
        ctx.Error(here, "expected a list of objects, got " + JsonTypeName(v));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        auto child = BuildObject(v[i], ctx, here + "[" + std::to_string(i) + "]");
        if (child) {
          // `children_` owns the child and `parent_` is a plain pointer back. A rejected child
          // leaves no gap: if the first of three fails, the file's second becomes child 0.
          child->parent_ = obj.get();
          obj->children_.push_back(std::move(child));
        }
      }
    } else {
      ctx.Error(here, "unknown field \"" + k + "\" on an object");
    }
  }
  return obj;
}

// Each fixup finds its GameObject by one of several routes, then `pick` chooses the object or
// component the field wants. A failed lookup is reported and the loop goes on, so one bad
// reference does not stop the rest.
void ResolveReferences(ReadContext& ctx, GameObject* scopeRoot,
                       const std::function<GameObject*(const std::string&)>& findAbsolute) {
  for (auto& f : ctx.fixups) {
    GameObject* g = nullptr;
    Object* target = nullptr;
    if (f.external >= 0) {
      if (ctx.externals && f.external < static_cast<int>(ctx.externals->size()))
        target = (*ctx.externals)[f.external].object();
      if (target) {
        if (auto* go = dynamic_cast<GameObject*>(target)) g = go;
      }
      if (!g) {
        f.ref->reset();
        continue;  // the original pointed at something already gone
      }
    } else if (f.byIndex) {
      // Walks down by child position: {1, 0} is the first child of the root's second child, and an
      // empty list is the root itself. A position out of range gives null, reported below.
      g = scopeRoot;
      for (int i : f.indexPath) {
        if (!g || i < 0 || i >= static_cast<int>(g->children().size())) {
          g = nullptr;
          break;
        }
        g = g->children()[i].get();
      }
    } else if (scopeRoot && !f.path.empty() && f.path[0] == '/') {
      // A template placed into a scene may point out of itself at a scene object ("/Path").
      g = findAbsolute ? findAbsolute(f.path.substr(1)) : nullptr;
    } else if (scopeRoot) {
      Transform* t = scopeRoot->transform().Find(f.path);
      g = t ? t->gameObject() : nullptr;
    } else {
      // With no finder given, an absolute path counts as not found.
      g = findAbsolute ? findAbsolute(f.path) : nullptr;
    }
    if (!g) {
      ctx.Error(f.where, "no object at \"" + f.path + "\"");
      continue;
    }
    Object* picked = f.pick(g, f.component);
    if (!picked) {
      ctx.Error(f.where, "\"" + g->name + "\" has no " +
                             (f.component.empty() ? std::string("component of the field's type")
                                                  : "component " + f.component));
      continue;
    }
    f.ref->reset(picked);
  }
  // Fixups point at fields inside the built objects, so none are kept past this call, and a second
  // call with the same context would not repeat them.
  ctx.fixups.clear();
}

// Does not check whether `obj` itself is alive; the callers that walk lists do so before calling.
// Children marked `runtimeOnly` are left out along with dead ones.
Json DumpObject(const GameObject& obj, WriteContext& ctx) {
  Json j = Json::object();
  j["name"] = obj.name;
  j["tag"] = obj.tag;
  std::string layer = LayerMask::LayerToName(obj.layer);
  // A layer without a name is written as its number, which BuildObject also accepts.
  j["layer"] = layer.empty() ? Json(obj.layer) : Json(layer);
  j["active"] = obj.activeSelf();
  const Transform& t = obj.transform();
  j["transform"] = {{"position", WriteValue(t.localPosition, ctx)},
                    {"rotation", WriteValue(EulerFromQuat(t.localRotation), ctx)},
                    {"scale", WriteValue(t.localScale, ctx)}};
  Json comps = Json::array();
  for (auto& c : obj.components()) {
    // BuildObject looks components up by type name, so one without a name could not be read back.
    if (!c->alive() || c->typeName().empty()) continue;
    Json cj = Json::object();
    cj["type"] = c->typeName();
    // Written only when false; when the key is absent, BuildObject leaves the flag as the new
    // component has it.
    if (!c->enabled()) cj["enabled"] = false;
    Reflector r = Reflector::Writing(cj, ctx);
    c->Reflect(r);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json kids = Json::array();
  for (auto& ch : obj.children())
    if (ch->alive() && !ch->runtimeOnly) kids.push_back(DumpObject(*ch, ctx));
  j["children"] = std::move(kids);
  return j;
}

// The two lists carry the keys that JsonSceneFormat::BuildScene reads, so survivors stay apart
// from the active scene's objects.
Json DumpWorld(Engine& engine) {
  WriteContext ctx;
  Json j = Json::object();
  j["name"] = engine.activeScene().name;
  Json objs = Json::array();
  for (auto& r : engine.activeScene().roots())
    if (r->alive()) objs.push_back(DumpObject(*r, ctx));
  j["objects"] = std::move(objs);
  Json keep = Json::array();
  for (auto& r : engine.persistentScene().roots())
    if (r->alive()) keep.push_back(DumpObject(*r, ctx));
  j["persistent"] = std::move(keep);
  return j;
}

}  // namespace gl
