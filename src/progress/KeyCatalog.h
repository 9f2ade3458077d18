#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Prefs.h"

// What the game expects under its keys, for tools that write the store by hand: the kind each
// key is read as, and the range or names the game accepts before it clamps or ignores a value.
// Empty when the value is one the game takes as it is, or the key is not one of the game's.
std::vector<std::string> KeyWarnings(const std::string& key, const gl::PrefValue& value);

// What the game takes while a key of its catalogue is absent, as text ("1", "kmh"); none for a
// key that is not the game's.
std::optional<std::string> KeyDefault(const std::string& key);
