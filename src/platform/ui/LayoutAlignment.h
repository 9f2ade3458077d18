#pragma once
#include "platform/core/Reflect.h"

namespace gl {

// Where a layout's run of children sits along its axis when they do not fill it.
enum class LayoutAlignment { Start, Center, End };

}  // namespace gl

GL_ENUM_NAMES(gl::LayoutAlignment, "Start", "Center", "End")
