/*
 * Converts between local and world poses and between Euler angles, directions and quaternions.
 * Only the local position, rotation and scale are stored; world values are worked out on each call
 * by walking up the parents, so a parent's change shows at once in its descendants. World setters
 * convert back through the parent and write the local fields. The hierarchy itself belongs to the
 * owning GameObject, which this code asks for parents, children and sibling order.
 */
#include "platform/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace gl {

glm::quat QuatFromEuler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first, giving roll, pitch, then yaw. EulerFromQuat relies on this
  // same order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // Rotation matrix of Ry * Rx * Rz; element m[col][row].
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];  // row 1, col 2
  // Rounding can push the value just past 1, where asin would return NaN.
  sx = glm::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees (from about 89.74) the terms used here shrink towards zero, and yaw
  // and roll turn about the same axis. The other branch gives the combined turn to yaw: pitch 90,
  // yaw 30, roll 10 comes back as 90, 20, 0.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Wraps each angle into [0, 360), so -90 becomes 270. Values just under 360 snap to 0, so that
    // a tiny negative such as -0.0001 does not read as almost a full turn.
    e[i] = std::fmod(e[i], 360.f);
    if (e[i] < 0) e[i] += 360.f;
    if (e[i] >= 359.9995f) e[i] = 0;
  }
  return e;
}

glm::quat LookRotation(const glm::vec3& fwdIn, const glm::vec3& upIn) {
  if (glm::length(fwdIn) < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = glm::normalize(fwdIn);
  glm::vec3 up = upIn;
  // An up vector that is zero or parallel to forward gives no right axis. World Y stands in, or
  // world Z when forward is itself nearly vertical.
  if (glm::length(glm::cross(up, f)) < 1e-6f) up = std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  // Right = up x forward keeps +X to the right of +Z with +Y up.
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parentObject();
  return p ? &p->transform() : nullptr;
}
int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }
Transform* Transform::GetChild(int i) const {
  auto& c = owner_->children();
  if (i < 0 || i >= static_cast<int>(c.size())) return nullptr;
  return &c[i]->transform();
}

// Walks one name at a time and takes the first child that matches, without going back: if two
// children are called "Body" and only the second has "Wheel", "Body/Wheel" returns null. Empty
// parts are skipped, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (auto& child : cur->owner_->children())
      if (child->name == part) {
        next = &child->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const { return owner_->siblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->setSiblingIndex(index); }

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // The world pose must be read before reparenting, because these getters go through the current
  // parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  // A refused reparent leaves the local pose untouched.
  if (!owner_->reparent(newParent ? newParent->gameObject() : nullptr)) return;
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1);
    // Divides by the parent's size and restores its sign: world scale 2 under a parent scale of -4
    // gives -0.5. A zero parent scale gives 0, with the lower bound avoiding a division by zero.
    localScale = ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
  }
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                glm::scale(glm::mat4(1), localScale);
  if (Transform* p = parent()) return p->localToWorldMatrix() * m;
  return m;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  Transform* p = parent();
  if (!p) return localPosition;
  return p->TransformPoint(localPosition);
}
void Transform::setPosition(const glm::vec3& pos) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(pos) : pos;
}
glm::quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}
void Transform::setRotation(const glm::quat& q) {
  Transform* p = parent();
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}
// The order is free, since each setter reads only the parent and writes its own local field.
void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
  setPosition(pos);
  setRotation(q);
}
glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(QuatFromEuler(d)); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation = QuatFromEuler(d); }
glm::vec3 Transform::lossyScale() const {
  Transform* p = parent();
  // Multiplies scales per axis and ignores rotation, so it can differ from the matrix when a
  // rotated child sits under uneven scale.
  return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  glm::vec3 v = localPosition + localRotation * (localScale * p);
  if (Transform* par = parent()) return par->TransformPoint(v);
  return v;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  glm::vec3 local = p;
  // Undoes the ancestors first, from the root down, then this transform's translation, rotation
  // and scale, the reverse of TransformPoint.
  if (Transform* par = parent()) local = par->InverseTransformPoint(p);
  glm::vec3 v = glm::inverse(localRotation) * (local - localPosition);
  glm::vec3 s = localScale;
  // An axis scaled to zero has no inverse, so its coordinate becomes 0.
  for (int i = 0; i < 3; ++i) v[i] = std::fabs(s[i]) > 1e-9f ? v[i] / s[i] : 0.f;
  return v;
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // With the target at its own position there is no direction to face, and the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  if (glm::length(axis) < 1e-9f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  // Normalizing stops rounding from building up over many turns.
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * q);
  else
    setRotation(glm::normalize(q * rotation()));
}
void Transform::Rotate(const glm::vec3& e, Space space) {
  glm::quat q = QuatFromEuler(e);
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * q);
  else
    setRotation(glm::normalize(q * rotation()));
}
void Transform::Translate(const glm::vec3& d, Space space) {
  if (space == Space::Self)
    setPosition(position() + TransformDirection(d));
  else
    setPosition(position() + d);
}

}  // namespace gl
