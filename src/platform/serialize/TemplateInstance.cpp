#include "platform/serialize/TemplateInstance.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/TemplateExpand.h"

namespace gl {
namespace {
// The templates being placed right now, outermost first, and the objects that placement has
// made so far. Kept by the engine, so a placement cut short in one engine (a template that
// fails mid-way) leaves nothing behind for the next.
struct Placing {
  std::vector<std::string> chain;
  size_t objects = 0;
};
Placing& PlacingNow() { return Engine::Current()->State<Placing>(); }

size_t CountObjects(const Json& obj) {
  size_t n = 1;
  if (obj.is_object() && obj.contains("children") && obj["children"].is_array())
    for (const Json& ch : obj["children"]) n += CountObjects(ch);
  return n;
}

std::string Chain(const std::vector<std::string>& chain, const std::string& next) {
  std::string out;
  for (const std::string& t : chain) out += t + " -> ";
  return out + next;
}
}  // namespace

void TemplateInstance::Awake() {
  if (instance_) return;
  if (templateRef.empty()) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": no template set");
    return;
  }
  // A template that places itself (directly or through others) would fill the tree without
  // end. Objects made from a template wake before they are moved under their holder, so the
  // templates being placed right now are the chain to look in.
  Placing& now = PlacingNow();
  std::vector<std::string>& chain = now.chain;
  if (chain.empty()) now.objects = 0;
  if (std::find(chain.begin(), chain.end(), templateRef.path) != chain.end()) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
               templateRef.path + " places itself; it is not placed again");
    return;
  }
  if (chain.size() >= kMaxTemplateDepth) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": templates nest more than " +
               std::to_string(kMaxTemplateDepth) + " deep: " + Chain(chain, templateRef.path) +
               "; the last is not placed");
    return;
  }
  // Templates that each place several of the next multiply; past the bound the rest of that
  // placement is left out, with one line naming where the bound was reached.
  if (now.objects >= kMaxExpandedObjects) {
    if (now.objects != SIZE_MAX)
      Log::Error("TemplateInstance on " + gameObject()->path() +
                 ": the templates place more than " + std::to_string(kMaxExpandedObjects) +
                 " objects at " + Chain(chain, templateRef.path) +
                 "; this one and those after it are not placed");
    now.objects = SIZE_MAX;
    return;
  }
  auto tmpl = templateRef.Load();
  if (!tmpl) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
               templateRef.path + " could not be loaded");
    return;
  }
  const Transform& t = transform();
  now.objects += CountObjects(*tmpl);
  chain.push_back(templateRef.path);
  instance_ = Engine::Current()->InstantiateTemplate(*tmpl, templateRef.path, t.position(),
                                                     t.rotation(), gameObject());
  chain.pop_back();
}

void TemplateInstance::Reflect(Reflector& r) { r.Field("template", templateRef); }

}  // namespace gl
