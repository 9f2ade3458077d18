#pragma once
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// Whether a collider that entered a trigger is the player's. A car's colliders sit on child
// objects of its body, so the tag "Player" counts on the collider's object or on the object of
// the body it belongs to.
inline bool IsPlayerCollider(gl::Collider& other) {
  if (other.gameObject()->CompareTag("Player")) return true;
  gl::Rigidbody* body = other.attachedRigidbody();
  return body && body->gameObject()->CompareTag("Player");
}
