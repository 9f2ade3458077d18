/*
 * Reads and writes a component's fields as JSON through its own Reflect method. Setting a field
 * notes its old value, applies a one-field patch, then reads the field back to judge success.
 */
#include "platform/inspector/InspectorFields.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/serialize/SceneIO.h"

namespace gl {

Json ReadFields(Component& component) {
  Json node = Json::object();
  WriteContext ctx;
  Reflector r = Reflector::Writing(node, ctx);
  component.Reflect(r);
  return node;
}

bool ApplyField(Engine& engine, Component& component, const std::string& field, const Json& value) {
  Json before = ReadFields(component).value(field, Json());
  Json patch = Json::object();
  patch[field] = value;
  ReadContext ctx;
  ctx.file = "inspector";
  Reflector r = Reflector::Reading(patch, ctx, "$");
  component.Reflect(r);
  r.ReportUnknown(component.typeName(), {});
  // Has to run before the read-back, which judges the field once its references are looked up.
  ResolveReferences(ctx, nullptr, [&engine](const std::string& p) { return engine.FindPath(p); });
  // A refused value leaves the field as it was; an accepted one may read back rounded.
  Json after = ReadFields(component).value(field, Json());
  return ctx.errors == 0 && (after == value || after != before);
}

}  // namespace gl
