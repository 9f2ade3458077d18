#pragma once
#include <cstddef>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Reflect.h"

namespace gl {

// Template instances in object files are expanded as the file is read, before any object is
// built, so references may point into an instance and its fields can be overridden per use:
//
//   {"name": "Canvas", "template": "templates/ui/RaceHud", "transform": {...},
//    "overrides": [{"path": "PausedPanel/Title", "component": "Text", "index": 0,
//                   "fields": {"text": "PAUSED"}},
//                  {"path": "PausedPanel", "active": false, "transform": {...},
//                   "addChildren": [...], "addComponents": [...]}]}
//
// The instance's name, and its tag, layer, active flag and transform keys when given, replace
// the template root's. A template's own references are relative to its root ("/X" names a scene
// object); once expanded they are rewritten to the instance's place in the outer file, so the
// result reads exactly like hand-written objects. Override values and added children are written
// in the outer file's frame and are left as they are.

// Shipped templates nest two or three deep and the largest scene expands to about two thousand
// objects. The bounds stop a file whose templates chain or fan out without end (the stack or the
// memory would run out first) while leaving room for far bigger scenes than ours.
constexpr size_t kMaxTemplateDepth = 32;
constexpr size_t kMaxExpandedObjects = 50000;

// Which frame a file's references are written in: a scene resolves "A/B" from its roots, a
// template from its own root.
enum class RefFrame { Scene, Template };

// Whether an object, or any object under it, is a template instance.
bool HasTemplateInstances(const Json& obj);

// Expands every instance in the scene's "objects" and "persistent" lists in place. Errors are
// logged through ctx (file and JSON path); a broken instance is dropped, the rest loads.
void ExpandSceneTemplates(Json& scene, ReadContext& ctx);

// Expands one object (itself possibly an instance) whose path in its file is `path` ("" for a
// template's root). Returns false when the object must be dropped.
bool ExpandObject(Json& obj, const std::string& path, RefFrame frame, ReadContext& ctx,
                  const std::string& at);

}  // namespace gl
