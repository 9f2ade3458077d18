/*
 * Reads the icon picture from the asset folder, has stb_image decode it to RGBA and lends the
 * pixels to an SDL surface for the window; when reading or decoding fails, a warning is logged and
 * the window is left as it was.
 */
#include "platform/host/WindowIcon.h"

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"

namespace gl {

void SetWindowIcon(SDL_Window* window, const std::string& assetDir) {
  std::string path = assetDir + "/" + kWindowIconFile;
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    Log::Warning("Window icon " + path + " cannot be read; the window has the default icon");
    return;
  }
  // Textures load bottom row first for GL; an SDL surface wants the top row first.
  stbi_set_flip_vertically_on_load(0);
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                              int(bytes->size()), &w, &h, &channels, 4);
  // The flip flag is global to stb_image, so it goes back on before the failure return as well.
  stbi_set_flip_vertically_on_load(1);
  if (!rgba) {
    Log::Warning("Window icon " + path + " is not a readable PNG: " + stbi_failure_reason());
    return;
  }
  // The surface borrows the pixels without copying them, so it must be freed before they are.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  stbi_image_free(rgba);
}

}  // namespace gl
