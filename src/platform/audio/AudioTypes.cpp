/*
 * Makes the audio source and listener components known to the type registry under their class
 * names.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace gl {

void RegisterAudioTypes() {
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace gl
