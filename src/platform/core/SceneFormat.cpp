/*
 * Holds the process-wide scene format as a borrowed pointer, which Use never deletes.
 */
#include "platform/core/SceneFormat.h"

namespace gl {
namespace {
const SceneFormat* g_format = nullptr;
}  // namespace

const SceneFormat* SceneFormat::Current() { return g_format; }
void SceneFormat::Use(const SceneFormat* format) { g_format = format; }

}  // namespace gl
