/*
 * Builds GameObject trees from scene and template JSON, and clones a live object by dumping it to
 * JSON and building that again. All three entry points create the objects first and resolve
 * references last, because a reference may name an object that is built after the one holding it.
 * The ReadContext carries the pending references and the error count between the two steps.
 */
#include "platform/serialize/JsonSceneFormat.h"

#include "platform/serialize/SceneIO.h"
#include "platform/serialize/TemplateExpand.h"

namespace gl {

void JsonSceneFormat::BuildScene(const Json& scene, const std::string& file, const PlaceRoot& place,
                                 const FindPath& find) const {
  const Json* parsed = &scene;
  ReadContext ctx;
  ctx.file = file;
  Json expanded;
  bool hasInstances = false;
  for (const char* key : {"objects", "persistent"})
    if (parsed->contains(key) && (*parsed)[key].is_array())
      for (auto& obj : (*parsed)[key]) hasInstances = hasInstances || HasTemplateInstances(obj);
  // Expansion rewrites the JSON and the caller's is const, so it works on a copy, made only when
  // some object needs it.
  if (hasInstances) {
    expanded = *parsed;
    ExpandSceneTemplates(expanded, ctx);
    parsed = &expanded;
  }
  auto build = [&](const char* key) {
    if (!parsed->contains(key)) return;
    const Json& list = (*parsed)[key];
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      auto obj = BuildObject(list[i], ctx, std::string("$.") + key + "[" + std::to_string(i) + "]");
      if (!obj) continue;
      place(key, std::move(obj));
    }
  };
  build("objects");
  build("persistent");
  // Waits until both lists are placed, so an entry of "objects" may refer to one of "persistent".
  ResolveReferences(ctx, nullptr, find);
}

std::unique_ptr<GameObject> JsonSceneFormat::Copy(const GameObject& original,
                                                  const std::string& name) const {
  WriteContext w;
  // References inside the tree go by child index, so siblings of the same name stay distinct.
  // Those that leave it go through `externals`, which the reader below must share.
  w.scopeRoot = &original;
  w.indexPaths = true;
  w.exact = true;
  std::vector<RefBase> externals;
  w.externals = &externals;
  Json j = DumpObject(original, w);
  j["name"] = name;
  ReadContext r;
  r.file = "Instantiate(" + original.path() + ")";
  r.externals = &externals;
  auto obj = BuildObject(j, r, "$");
  if (!obj) return nullptr;
  ResolveReferences(r, obj.get(), nullptr);
  return obj;
}

std::unique_ptr<GameObject> JsonSceneFormat::BuildTemplate(const Json& tmpl,
                                                           const std::string& source,
                                                           const FindPath& find) const {
  ReadContext r;
  r.file = source;
  const Json* use = &tmpl;
  Json expanded;
  if (HasTemplateInstances(tmpl)) {
    expanded = tmpl;
    // The empty path marks the object as the template's own root.
    if (!ExpandObject(expanded, "", RefFrame::Template, r, "$")) return nullptr;
    use = &expanded;
  }
  auto obj = BuildObject(*use, r, "$");
  if (!obj) return nullptr;
  ResolveReferences(r, obj.get(), find);
  return obj;
}

}  // namespace gl
