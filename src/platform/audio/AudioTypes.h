#pragma once

namespace gl {
// Registers the audio components with the type registry; calling it again changes nothing.
void RegisterAudioTypes();
}  // namespace gl
