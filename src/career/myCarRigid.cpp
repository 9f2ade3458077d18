/*
 * Switches the Rigidbody between kinematic and free through two timed coroutines: Start launches
 * the one that holds it, and AI or the stored flag polled in Update launches the one that frees
 * it.
 */
#include "career/myCarRigid.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "progress/PrefKeys.h"

myCarRigid::~myCarRigid() {
  if (instance == this) instance = nullptr;
}

void myCarRigid::Start() {
  instance = this;
  if (!gameObject()->GetComponent<gl::Rigidbody>())
    gl::Log::Warning("myCarRigid: \"" + gameObject()->path() + "\" has no Rigidbody to hold");
  StartCoroutine(Hold());
}

void myCarRigid::Update() {
  if (gl::Prefs::GetInt(keys::AIiskinematic) == 1) StartCoroutine(Release());
}

void myCarRigid::AI() { StartCoroutine(Release()); }

void myCarRigid::SetHeld(bool held) {
  if (auto* body = gameObject()->GetComponent<gl::Rigidbody>()) body->SetKinematic(held);
}

gl::Routine myCarRigid::Hold() {
  SetHeld(false);
  co_await gl::WaitForSeconds{1.5};
  SetHeld(true);
}

gl::Routine myCarRigid::Release() {
  // Longer than the 1.5 s in Hold, so a release begun in the first frame lands after the hold and
  // wins.
  co_await gl::WaitForSeconds{2};
  SetHeld(false);
}

void myCarRigid::Reflect(gl::Reflector& r) { r.Method("AI", &myCarRigid::AI); }
