#pragma once
#include "platform/ui/LinearLayout.h"

namespace gl {

// Lays its children out top to bottom.
class ColumnLayout : public LinearLayout {
 public:
  ColumnLayout() : LinearLayout(false) {}
};

}  // namespace gl
