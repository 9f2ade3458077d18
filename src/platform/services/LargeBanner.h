#pragma once
#include "platform/core/Component.h"

namespace gl {

// Put on a panel: AdService shows its large banner while the panel is shown.
class LargeBanner : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool holding_ = false;
};

}  // namespace gl
