#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// Places a template file under its object when it wakes, so a scene can share a block of
// objects (scenery, props) with other scenes without copying them in. The template's refs
// starting with "/" point at objects of the scene it lands in.
class TemplateInstance : public Component {
 public:
  TemplateRef templateRef;

  void Awake() override;
  // The object made from the template; null before Awake or when it could not be loaded.
  GameObject* instance() const { return instance_; }
  void Reflect(Reflector& r) override;

 private:
  GameObject* instance_ = nullptr;
};

}  // namespace gl
