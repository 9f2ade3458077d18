/*
 * Keeps a gate's state and repaints its meshes to match, loading the material by path at each
 * change.
 */
#include "career/LevelGate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

// A repeated state returns early, so a fresh gate told Ahead keeps the scene's materials. The
// state is recorded before the material loads, so it holds even when the look is empty or not
// found.
void LevelGate::SetState(State s) {
  if (s == state_) return;
  state_ = s;
  const gl::AssetRef& look = s == State::Cleared  ? clearedMaterial
                             : s == State::Missed ? missedMaterial
                                                  : aheadMaterial;
  if (look.empty()) return;
  auto material = gl::Material::Load(look.path);
  if (!material) {
    gl::Log::Warning("LevelGate on " + gameObject()->path() + ": material \"" + look.path +
                     "\" not found; the gate keeps its look");
    return;
  }
  for (gl::MeshRenderer* part : gameObject()->GetComponentsInChildren<gl::MeshRenderer>())
    part->setSharedMaterials({material});
}

void LevelGate::Reflect(gl::Reflector& r) {
  r.Field("halfWidth", halfWidth);
  r.Field("aheadMaterial", aheadMaterial);
  r.Field("clearedMaterial", clearedMaterial);
  r.Field("missedMaterial", missedMaterial);
}
