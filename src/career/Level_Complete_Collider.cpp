#include "career/Level_Complete_Collider.h"

#include "career/GameManager.h"
#include "career/PlayerContact.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Level_Complete_Collider::~Level_Complete_Collider() {
  if (instance == this) instance = nullptr;
}

void Level_Complete_Collider::Start() { instance = this; }

void Level_Complete_Collider::OnTriggerEnter(gl::Collider& other) {
  gl::Collider* own = gameObject()->GetComponent<gl::Collider>();
  // One physics step can report the car twice; once the finish has fired it stays shut.
  if (own && !own->enabled()) return;
  gl::Log::Info("Finish entered");
  if (!IsPlayerCollider(other)) return;
  gl::Log::Info("Triggering Player");
  gl::Log::Info("CarPassed");
  if (GameManager::instance) GameManager::instance->commpletefun();
  if (own) own->setEnabled(false);
}
