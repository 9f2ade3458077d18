/*
 * Each frame works out a distance along the path, a wanted point beside and above it, and a point
 * to look at, then moves the rig part of the way there. Start runs the same step with full weight,
 * so the flight opens already in place.
 */
#include "shell/startup/CameraFlight.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/racekit/PathCircuit.h"

void CameraFlight::Reflect(gl::Reflector& r) {
  r.Field("path", path);
  r.Field("target", target);
  r.Field("startDistance", startDistance);
  r.Field("speed", speed);
  r.Field("behind", behind);
  r.Field("height", height);
  r.Field("sideSwing", sideSwing);
  r.Field("swingPeriod", swingPeriod);
  r.Field("smoothing", smoothing);
}

gl::PathCircuit* CameraFlight::Path() {
  if (!path) path = gl::Engine::Current()->FindObjectOfType<gl::PathCircuit>();
  return path;
}

void CameraFlight::Start() {
  distance_ = startDistance;
  if (!Path()) gl::Log::Warning("CameraFlight: the scene has no PathCircuit; the rig stays put");
  Place(true);
}

void CameraFlight::LateUpdate() {
  elapsed_ += gl::Time::deltaTime();
  Place(false);
}

void CameraFlight::Place(bool snap) {
  gl::PathCircuit* p = Path();
  if (!p || p->totalLength() <= 0) return;
  float length = p->totalLength();
  if (target)
    distance_ = p->DistanceOf(target->transform().position(), distance_) - behind;
  else
    distance_ += speed * gl::Time::deltaTime();
  // fmod keeps the sign, so the length is added before a second fmod: on a 100 m path, -10 becomes
  // 90 and 250 becomes 50.
  distance_ = std::fmod(std::fmod(distance_, length) + length, length);

  glm::vec3 along = p->DirectionAt(distance_);
  // Level and square to the path; the tiny offset keeps normalize from dividing by zero where the
  // path runs straight up.
  glm::vec3 side = glm::normalize(glm::vec3(along.z, 0, -along.x) + glm::vec3(1e-6f, 0, 0));
  float swing = swingPeriod > 0 ? std::sin(6.2831853f * elapsed_ / swingPeriod) : 0.f;
  glm::vec3 want = p->PositionAt(distance_) + side * (sideSwing * swing) + glm::vec3(0, height, 0);
  glm::vec3 look = target ? target->transform().position() : p->PositionAt(distance_ + behind);

  gl::Transform& t = transform();
  // The share depends on frame time, so the rig closes equally fast at any frame rate: 2.5 per
  // second over 1/60 s gives about 0.04.
  float k = snap ? 1.f : 1.f - std::exp(-smoothing * gl::Time::deltaTime());
  t.setPosition(t.position() + (want - t.position()) * k);
  t.LookAt(look);
}
