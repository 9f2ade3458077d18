/*
 * Loads a small scene into an engine, edits one component field from a JSON value, and compares
 * what the component reports before and after. A second test checks that reading also covers
 * fields the scene text leaves unset.
 */
#include <gtest/gtest.h>

#include "platform/inspector/InspectorFields.h"
#include "support/EngineHarness.h"

namespace {

// Content has no components; it exists so that the ScrollRect's "content" reference has an object
// to name.
const char* kScene = R"({"name": "Fields", "objects": [
  {"name": "Label", "components": [{"type": "Text", "text": "Hi", "fontSize": 20}]},
  {"name": "Scroll", "components": [{"type": "ScrollRect"}]},
  {"name": "Content"}]})";

struct FieldCase {
  const char* object;
  const char* component;
  const char* field;
  // Parsed on its own, so a string needs its inner quotes: "32" gives a number, R"("big")" a
  // string. An accepted value must be spelled exactly as ReadFields returns it.
  const char* value;  // as JSON
  bool applied;
};

// The inspector edits a field through the scene files' own reflection: what a file accepts is
// applied (and reads back), what a file would refuse leaves the field as it was.
TEST(InspectorFields, EditsGoThroughTheSceneFilesReflection) {
  const FieldCase cases[] = {
      {"Label", "Text", "text", R"("Bye")", true},
      {"Label", "Text", "fontSize", "32", true},
      {"Label", "Text", "color", R"("#ff0000")", true},
      {"Label", "Text", "alignment", R"("MiddleLeft")", true},
      {"Label", "Text", "alignment", R"("Sideways")", false},
      {"Label", "Text", "fontSize", R"("big")", false},
      {"Label", "Text", "noSuchField", "1", false},
      {"Scroll", "ScrollRect", "content", R"({"ref": "Content"})", true},
      {"Scroll", "ScrollRect", "content", R"({"ref": "Nowhere"})", false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.value);
    // A new engine for each row keeps one edit from showing up in the next row's snapshot.
    EngineHarness h;
    ASSERT_TRUE(h.LoadSceneText(kScene));
    gl::Component* comp = h.engine->FindPath(c.object)->GetComponentByName(c.component);
    ASSERT_NE(comp, nullptr);
    // The snapshot takes in all reported fields, so a refused edit that changed a neighbouring
    // field fails too.
    gl::Json before = gl::ReadFields(*comp);
    gl::Json value = gl::Json::parse(c.value);
    EXPECT_EQ(gl::ApplyField(*h.engine, *comp, c.field, value), c.applied);
    gl::Json after = gl::ReadFields(*comp);
    if (c.applied)
      EXPECT_EQ(after[c.field], value);
    else
      EXPECT_EQ(after, before);
  }
}

TEST(InspectorFields, ReadsEveryReflectedFieldByItsFileName) {
  EngineHarness h;
  ASSERT_TRUE(h.LoadSceneText(kScene));
  gl::Json fields = gl::ReadFields(*h.engine->FindPath("Label")->GetComponentByName("Text"));
  EXPECT_EQ(fields.value("text", ""), "Hi");
  EXPECT_EQ(fields.value("fontSize", 0), 20);
  // The scene sets none of these, so only their presence is checked.
  for (const char* name : {"color", "alignment", "font", "outlineWidth"})
    EXPECT_TRUE(fields.contains(name)) << name;
}

}  // namespace
