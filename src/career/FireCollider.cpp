/*
 * Switches on up to two effect objects when a player's collider enters; a missing one is skipped,
 * and nothing here switches them off.
 */
#include "career/FireCollider.h"

#include "career/PlayerContact.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void FireCollider::OnTriggerEnter(gl::Collider& other) {
  if (!IsPlayerCollider(other)) return;
  gl::Log::Info("Fire");
  if (Fireparticle) Fireparticle->SetActive(true);
  if (Particles) Particles->SetActive(true);
}

void FireCollider::Reflect(gl::Reflector& r) {
  r.Field("Fireparticle", Fireparticle);
  r.Field("Particles", Particles);
}
