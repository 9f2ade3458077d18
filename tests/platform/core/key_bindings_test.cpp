/*
 * Checks the table that ties each drive action to its keys and one pad button: what it holds by
 * default, which rebinds it refuses and why, and how choices travel through the stored
 * preferences. A binding is refused with a message when another action uses the key or the key is
 * not allowed, and the action then keeps what it had. The last test also drives an input axis
 * through loaded bindings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/core/KeyBindings.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "support/EngineHarness.h"

namespace gl {
namespace {

// With nothing stored the car drives by the keys it always did, and a pad by its d-pad and
// face buttons.
TEST(KeyBindings, DefaultsAreTheKeysTheGameAlwaysHad) {
  const KeyBindings& d = KeyBindings::Defaults();
  // Key lists are compared whole, order included, because the front entry is the one a rebind
  // sets.
  struct Case {
    DriveAction action;
    std::vector<std::string> keys;
    const char* pad;
  } cases[] = {
      {DriveAction::SteerLeft, {"Left", "A"}, pad::Left},
      {DriveAction::SteerRight, {"Right", "D"}, pad::Right},
      {DriveAction::Throttle, {"Up", "W"}, pad::Up},
      {DriveAction::Brake, {"Down", "S"}, pad::Down},
      {DriveAction::Handbrake, {"Space"}, pad::A},
      {DriveAction::Nitro, {"N"}, pad::B},
      {DriveAction::Respawn, {"R"}, pad::Y},
      {DriveAction::Pause, {"P", "Escape", pad::Back}, pad::Start},
      {DriveAction::Camera, {"C"}, pad::X},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.of(c.action).keys, c.keys) << KeyBindings::ActionName(c.action);
    EXPECT_EQ(d.of(c.action).pad, c.pad) << KeyBindings::ActionName(c.action);
  }
}

// The rows run in order on one table, so later ones rest on earlier ones: once Nitro takes LShift,
// Respawn is refused it but may have N, which Nitro gave up.
TEST(KeyBindings, ConflictsAndKeysThatCannotBeBoundAreRefused) {
  KeyBindings b;
  struct Case {
    DriveAction action;
    bool pad;
    const char* key;
    const char* refusal;  // empty: bound
  } cases[] = {
      {DriveAction::Nitro, false, "W", "\"W\" is already used for Throttle"},
      {DriveAction::Nitro, false, "Escape", "\"Escape\" cannot be bound"},
      {DriveAction::Nitro, false, "F11", "\"F11\" cannot be bound"},
      {DriveAction::Nitro, false, "Pad X", "\"Pad X\" cannot be bound"},
      {DriveAction::Nitro, true, "X", "\"X\" cannot be bound"},
      {DriveAction::Nitro, true, "Pad Back", "\"Pad Back\" cannot be bound"},
      {DriveAction::Nitro, true, "Pad A", "\"Pad A\" is already used for Handbrake"},
      {DriveAction::Nitro, false, "N", ""},  // its own key again
      {DriveAction::Nitro, false, "LShift", ""},
      {DriveAction::Nitro, true, "Pad RB", ""},
      {DriveAction::Respawn, false, "LShift", "\"LShift\" is already used for Nitro"},
      {DriveAction::Respawn, false, "N", ""},  // Nitro let go of it
  };
  for (const Case& c : cases) {
    // Both calls return the reason for a refusal, or an empty string when the binding was made.
    std::string why = c.pad ? b.BindPad(c.action, c.key) : b.BindKey(c.action, c.key);
    EXPECT_EQ(why, c.refusal) << c.key;
  }
  EXPECT_EQ(b.of(DriveAction::Nitro).keys.front(), "LShift");
  EXPECT_EQ(b.of(DriveAction::Nitro).pad, "Pad RB");
}

// Two actions that swapped keys load as swapped; a stored key that clashes or cannot be bound
// is named in the log and the action keeps its default; the axes follow the bindings.
TEST(KeyBindings, StoredChoicesLoadAndBadOnesAreLogged) {
  EngineHarness h({}, true);
  // Down is Brake's default and Up is Throttle's, so checking either stored key against the other
  // action's default would wrongly report a clash. The swap loads only if the stored choices are
  // weighed together.
  Prefs::SetString(BindKeyPref(DriveAction::Throttle), "Down");
  Prefs::SetString(BindKeyPref(DriveAction::Brake), "Up");
  Prefs::SetString(BindKeyPref(DriveAction::Nitro), "Escape");
  Prefs::SetString(BindPadPref(DriveAction::Respawn), "Pad A");
  LogCapture log;
  InputState& in = h.engine->input();
  in.bindings().Load();
  EXPECT_EQ(in.bindings().of(DriveAction::Throttle).keys.front(), "Down");
  EXPECT_EQ(in.bindings().of(DriveAction::Brake).keys.front(), "Up");
  EXPECT_EQ(in.bindings().of(DriveAction::Nitro).keys.front(), "N");
  EXPECT_EQ(in.bindings().of(DriveAction::Respawn).pad, "Pad Y");
  EXPECT_TRUE(
      log.Contains("KeyBindings: the stored key for Nitro is refused (\"Escape\" cannot "
                   "be bound); its default is kept"));
  EXPECT_TRUE(
      log.Contains("KeyBindings: the stored pad button for Respawn is refused (\"Pad A\" "
                   "is already used for Handbrake); its default is kept"));
  // By default this key brakes; a Vertical of +1 shows that the axis reads the loaded bindings and
  // not fixed keys.
  in.SetKey("Down", true);
  h.Frames(1);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  in.SetKey("Down", false);
  in.bindings().Save();
  h.Frames(1);
  // A fresh table starts from the defaults, where Throttle's front key is Up, so finding Down here
  // proves it came from the preferences.
  KeyBindings again;
  again.Load();
  EXPECT_EQ(again.of(DriveAction::Throttle).keys.front(), "Down");
  EXPECT_EQ(again.of(DriveAction::Nitro).keys.front(), "N");
}

}  // namespace
}  // namespace gl
