/*
 * Copies a button's ID into the live RewardManager when pressed.
 */
#include "shell/shared/IdSetter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/shared/RewardManager.h"

void IdSetter::Awake() {
  // Without a Button on this object, no press is hooked up.
  if (auto* b = gameObject()->GetComponent<gl::Button>()) b->onClick.AddListener([this] { SetID(); });
}

void IdSetter::SetID() {
  if (RewardManager::Instance) RewardManager::Instance->_ID = ID;
}
