#pragma once
#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

enum class AiDifficulty { Custom, Easy, Meduim, Hard };

// Drives an opponent along the path.
class AiDriver : public Component {
 public:
  AiDifficulty difficulty = AiDifficulty::Custom;

  void SetDifficulty(AiDifficulty d) { difficulty = d; }
  void Reflect(Reflector& r) override { r.Field("difficulty", difficulty); }
};

}  // namespace gl

GL_ENUM_NAMES(gl::AiDifficulty, "Custom", "Easy", "Meduim", "Hard")
