#pragma once
#include "platform/ui/LinearLayout.h"

namespace gl {

// Lays its children out left to right.
class RowLayout : public LinearLayout {
 public:
  RowLayout() : LinearLayout(true) {}
};

}  // namespace gl
