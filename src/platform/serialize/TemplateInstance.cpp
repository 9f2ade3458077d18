#include "platform/serialize/TemplateInstance.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {
namespace {
constexpr int kMaxNesting = 32;
}  // namespace

void TemplateInstance::Awake() {
  if (instance_) return;
  if (templateRef.empty()) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": no template set");
    return;
  }
  // A template that places itself (directly or through others) would fill the tree without
  // end; its instance then holds every template it is inside of among its parents.
  int depth = 0;
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
    auto* outer = g->GetComponent<TemplateInstance>();
    if (!outer) continue;
    if (outer->templateRef.path == templateRef.path) {
      Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
                 templateRef.path + " places itself; it is not placed again");
      return;
    }
    if (++depth >= kMaxNesting) {
      Log::Error("TemplateInstance on " + gameObject()->path() + ": templates nest more than " +
                 std::to_string(kMaxNesting) + " deep; " + templateRef.path + " is not placed");
      return;
    }
  }
  auto tmpl = templateRef.Load();
  if (!tmpl) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": the template " +
               templateRef.path + " could not be loaded");
    return;
  }
  const Transform& t = transform();
  instance_ = Engine::Current()->InstantiateTemplate(*tmpl, templateRef.path, t.position(),
                                                     t.rotation(), gameObject());
}

void TemplateInstance::Reflect(Reflector& r) { r.Field("template", templateRef); }

}  // namespace gl
