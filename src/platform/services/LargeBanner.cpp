/*
 * Holds the large banner while enabled; holding_ ensures that only a hold actually taken is given
 * back.
 */
#include "platform/services/LargeBanner.h"

#include "platform/services/AdService.h"

namespace gl {

void LargeBanner::OnEnable() {
  if (!AdService::instance) return;
  holding_ = true;
  AdService::instance->ShowLargeBanner();
}

void LargeBanner::OnDisable() {
  if (!holding_) return;
  holding_ = false;
  if (AdService::instance) AdService::instance->HideLargeBanner();
}

}  // namespace gl
