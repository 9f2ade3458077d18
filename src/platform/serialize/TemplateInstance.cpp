#include "platform/serialize/TemplateInstance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {
namespace {
constexpr size_t kMaxNesting = 32;
std::vector<std::string>& PlacingNow() {
  static std::vector<std::string> chain;
  return chain;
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
  std::vector<std::string>& chain = PlacingNow();
  if (std::find(chain.begin(), chain.end(), templateRef.path) != chain.end()) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
               templateRef.path + " places itself; it is not placed again");
    return;
  }
  if (chain.size() >= kMaxNesting) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": templates nest more than " +
               std::to_string(kMaxNesting) + " deep; " + templateRef.path + " is not placed");
    return;
  }
  auto tmpl = templateRef.Load();
  if (!tmpl) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
               templateRef.path + " could not be loaded");
    return;
  }
  const Transform& t = transform();
  chain.push_back(templateRef.path);
  instance_ = Engine::Current()->InstantiateTemplate(*tmpl, templateRef.path, t.position(),
                                                     t.rotation(), gameObject());
  chain.pop_back();
}

void TemplateInstance::Reflect(Reflector& r) { r.Field("template", templateRef); }

}  // namespace gl
