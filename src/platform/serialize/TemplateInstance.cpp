#include "platform/serialize/TemplateInstance.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {

void TemplateInstance::Awake() {
  if (instance_) return;
  if (templateRef.empty()) {
    Log::Error("TemplateInstance on " + gameObject()->path() + ": no template set");
    return;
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
