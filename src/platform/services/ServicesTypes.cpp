/*
 * Ties the three advertising components to the name strings under which the type registry is given
 * them.
 */
#include "platform/services/ServicesTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/services/AdService.h"
#include "platform/services/HouseAd.h"
#include "platform/services/LargeBanner.h"

namespace gl {

void RegisterServicesTypes() {
  TypeRegistry::Register<AdService>("AdService");
  TypeRegistry::Register<HouseAd>("HouseAd");
  TypeRegistry::Register<LargeBanner>("LargeBanner");
}

}  // namespace gl
