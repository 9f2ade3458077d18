#include "platform/core/PlatformTypes.h"

#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/services/AdService.h"
#include "platform/services/HouseAd.h"
#include "platform/services/LargeBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gl {
namespace {
std::vector<void (*)()>& Registrars() {
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

void AddPlatformRegistrar(void (*fn)()) { Registrars().push_back(fn); }

void RegisterPlatformTypes() {
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Toggle>("Toggle");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Dropdown>("Dropdown");
  TypeRegistry::Register<InputField>("InputField");
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<MeshFilter>("MeshFilter");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<RenderSettings>("RenderSettings");
  TypeRegistry::Register<AdService>("AdService");
  TypeRegistry::Register<HouseAd>("HouseAd");
  TypeRegistry::Register<LargeBanner>("LargeBanner");
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioListener>("AudioListener");
  for (auto fn : Registrars()) fn();
}

}  // namespace gl
