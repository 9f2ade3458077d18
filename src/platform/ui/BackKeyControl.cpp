/*
 * Settles a back press in a fixed order: an active blocker ends the matter with the key left
 * untaken, then the first usable control is pressed, and quitting comes last.
 */
#include "platform/ui/BackKeyControl.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"

namespace gl {

void BackKeyControl::Update() {
  if (!Input::BackPressed()) return;
  for (const Ref<GameObject>& b : blockers)
    if (b && b->activeInHierarchy()) return;
  for (const Ref<Button>& c : controls) {
    if (!c || !c->gameObject()->activeInHierarchy() || !c->interactable) continue;
    // Taken before the press, so whatever the click runs finds the key already spent.
    Engine::Current()->input().TakeBackPress();
    c->Press();
    return;
  }
  if (quitOtherwise) {
    Engine::Current()->input().TakeBackPress();
    Quit();
  }
}

void BackKeyControl::Quit() { Application::Quit(); }

}  // namespace gl
