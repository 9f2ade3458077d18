/*
 * Checks that a static Instance answers only for the engine it was set under: it turns null once
 * its object is destroyed or that engine ends, and the next engine does not inherit it.
 */
#include "platform/core/Instance.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace gl;

namespace {
class Named : public Component {
 public:
  static inline const Instance<Named> instance;
};

// Not a Component, so no engine owns it: link outlives both engines, and only the engine's end can
// clear it.
struct Link {
  static inline const Instance<Link> instance;
};
}  // namespace

TEST(Instance, NamesALiveObjectOfItsOwnEngineOnly) {
  Link link;
  {
    EngineHarness h;
    GameObject* go = h.engine->CreateGameObject("Holder");
    Named* named = go->AddComponent<Named>();
    Named::instance = named;
    Link::instance = &link;
    EXPECT_EQ(Named::instance.get(), named);
    EXPECT_EQ(Link::instance.get(), &link);
    h.engine->Destroy(go);
    h.Frames(1);
    EXPECT_EQ(Named::instance.get(), nullptr) << "a destroyed object is not named";
    // Set again so the engine ends with a live object named.
    Named::instance = h.engine->CreateGameObject("Next")->AddComponent<Named>();
  }
  EXPECT_EQ(Named::instance.get(), nullptr) << "no engine runs";
  Named::instance = nullptr;  // dropped, and harmless
  EngineHarness next;
  EXPECT_EQ(Named::instance.get(), nullptr) << "the engine before has ended";
  EXPECT_EQ(Link::instance.get(), nullptr);
}
