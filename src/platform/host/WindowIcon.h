#pragma once
#include <string>

struct SDL_Window;

namespace gl {

// The game's icon file under the asset folder, the same picture the desktop's launcher shows.
constexpr const char* kWindowIconFile = "icons/icon-64.png";

// Gives the window the game's icon; a missing or unreadable icon file is logged and the window
// keeps the desktop's default.
void SetWindowIcon(SDL_Window* window, const std::string& assetDir);

}  // namespace gl
