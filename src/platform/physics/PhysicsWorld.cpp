#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/serialize/SceneIO.h"

namespace gl {
namespace {

PhysicsWorld* g_world = nullptr;
Engine* g_worldEngine = nullptr;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

enum Kind { kBody = 1, kCollider = 2 };

// Layer filtering as Bullet's default does it, and no pair of two pieces of scenery: they
// never move under physics, never touch each other and, having no body, raise no trigger
// entry. Scenery is placed overlapping (a tree's crown on its trunk, walls sunk into the
// ground), and each such pair would otherwise be walked by every step's collision pass.
struct SceneryPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    return !(Scenery(a) && Scenery(b));
  }
  static bool Scenery(const btBroadphaseProxy* p) {
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    return obj->isStaticObject() && !obj->isKinematicObject();
  }
};

// Bullet's per-step passes over every object (bounds refresh, kinematic state) narrowed to the
// objects that can move: scenery is static, which Bullet never wakes, so those passes only
// ever skipped it, hundreds of times a step. The order of what is left is Bullet's own.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    moversStale_ = true;
  }
  void addRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::addRigidBody(body);
    moversStale_ = true;
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    moversStale_ = true;
  }
  void removeRigidBody(btRigidBody* body) override {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    moversStale_ = true;
  }
  void removeCollisionObject(btCollisionObject* o) override {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    moversStale_ = true;
  }

  void updateAabbs() override {
    for (btCollisionObject* o : Movers())
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
  }
  void saveKinematicState(btScalar timeStep) override {
    for (btCollisionObject* o : Movers()) {
      btRigidBody* body = btRigidBody::upcast(o);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 private:
  const std::vector<btCollisionObject*>& Movers() {
    if (moversStale_) {
      moversStale_ = false;
      movers_.clear();
      for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!o->isStaticObject() || o->isKinematicObject()) movers_.push_back(o);
      }
    }
    return movers_;
  }

  std::vector<btCollisionObject*> movers_;
  bool moversStale_ = true;
};

}  // namespace

struct ColliderEntry;

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;
  std::vector<ColliderEntry*> children;  // in registration order; child i of the compound
  bool dirty = true;
  bool inWorld = false;
  bool kinematic = false;
  bool gravity = true;
  int layer = -1;
  glm::vec3 com{0.f};
  glm::vec3 lastPos{0.f};
  glm::quat lastRot{1, 0, 0, 0};
};

struct ColliderEntry {
  Collider* c = nullptr;
  uint64_t id = 0;
  BodyEntry* body = nullptr;  // the body it moves with (solid: part of its compound)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> own;  // scenery and trigger volumes
  bool inWorld = false;
  int layer = 0;
  glm::vec3 lastPos{0.f};
  glm::quat lastRot{1, 0, 0, 0};
  glm::vec3 lastScale{1.f};
};

struct PhysicsWorld::Impl {
  SceneryPairFilter pairFilter;  // first: the broadphase's pair cache points to it to the end
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  // The colliders that are objects of their own, with what each step checks of them read in
  // place: hundreds of pieces of scenery are checked every step for a change of layer.
  struct OwnObject {
    ColliderEntry* entry;
    const int* layer;
    const bool* fixedInPlace;
    bool movesWithBody;
    int joinedLayer;  // the entry's layer, kept here too: -2 until it joins the world
  };
  std::vector<OwnObject> ownObjects;
  std::map<uint64_t, ColliderEntry*> byId;
  uint64_t nextId = 1;
  bool structureDirty = true;
  std::vector<std::pair<uint64_t, uint64_t>> inside;  // trigger pairs overlapping last step
  // Scratch lists of each step, kept so that a step allocates nothing once warmed up.
  std::vector<std::pair<uint64_t, uint64_t>> now, entered;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  masks_.fill(~0);
  impl_->world.setGravity(ToBt(gravity_));
  // Bullet refreshes every object's bounds each step by default, which also drags each piece of
  // sleeping scenery out of the broadphase's fixed tree into the one searched for moving pairs.
  // Only awake objects move by themselves; the game's own moves refresh their bounds in Sync.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->pairFilter);
  Engine* e = Engine::Current();
  g_world = this;
  g_worldEngine = e;
  if (!e) return;
  std::string file = e->assetDir() + "/layers.json";
  auto j = ParseJsonFile(file);
  if (!j || !j->contains("ignore")) return;
  const Json& list = (*j)["ignore"];
  if (!list.is_array()) {
    Log::Error(file + ": $.ignore: expected a list of layer-name pairs");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    std::string at = file + ": $.ignore[" + std::to_string(i) + "]";
    if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
      Log::Error(at + ": expected a pair of layer names");
      continue;
    }
    int a = LayerMask::NameToLayer(p[0].get<std::string>());
    int b = LayerMask::NameToLayer(p[1].get<std::string>());
    if (a < 0 || b < 0) {
      Log::Error(at + ": unknown layer name \"" + (a < 0 ? p[0] : p[1]).get<std::string>() + "\"");
      continue;
    }
    SetIgnore(a, b, true);
  }
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies)
    if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
  for (auto& c : impl_->colliders)
    if (c->inWorld) impl_->world.removeCollisionObject(c->own.get());
  if (g_world == this) {
    g_world = nullptr;
    g_worldEngine = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Get() {
  Engine* e = Engine::Current();
  if (g_world && g_worldEngine == e) return *g_world;
  PhysicsWorld& w = e->Service<PhysicsWorld>();
  g_world = &w;
  g_worldEngine = e;
  return w;
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() const { return &impl_->world; }
int PhysicsWorld::pairCount() const {
  return impl_->world.getPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    masks_[a] &= ~(1 << b);
    masks_[b] &= ~(1 << a);
  } else {
    masks_[a] |= 1 << b;
    masks_[b] |= 1 << a;
  }
  // Filters are applied when objects join the world; make every object rejoin.
  for (auto& b2 : impl_->bodies) b2->layer = -2;
  for (auto& c : impl_->colliders) c->layer = -2;
  for (auto& o : impl_->ownObjects) o.joinedLayer = -2;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) b->gravity = !b->gravity;  // forces a refresh in Sync
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  auto e = std::make_unique<BodyEntry>();
  e->rb = rb;
  rb->physicsEntry = e.get();
  impl_->bodies.push_back(std::move(e));
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto* e = static_cast<BodyEntry*>(rb->physicsEntry);
  if (!e) return;
  if (e->body) {
    rb->pendingVelocity_ = ToGlm(e->body->getLinearVelocity());
    rb->pendingAngular_ = ToGlm(e->body->getAngularVelocity());
  }
  if (e->inWorld) impl_->world.removeRigidBody(e->body.get());
  for (auto& c : impl_->colliders)
    if (c->body == e) c->body = nullptr;
  rb->body_ = nullptr;
  rb->physicsEntry = nullptr;
  std::erase_if(impl_->bodies, [e](auto& p) { return p.get() == e; });
  impl_->structureDirty = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
  auto e = std::make_unique<ColliderEntry>();
  e->c = c;
  e->id = impl_->nextId++;
  c->physicsEntry = e.get();
  c->physicsId = e->id;
  impl_->byId[e->id] = e.get();
  impl_->colliders.push_back(std::move(e));
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto* e = static_cast<ColliderEntry*>(c->physicsEntry);
  if (!e) return;
  if (e->inWorld) impl_->world.removeCollisionObject(e->own.get());
  if (e->body) e->body->dirty = true;
  std::erase_if(impl_->inside, [id = e->id](auto& p) { return p.first == id || p.second == id; });
  impl_->byId.erase(e->id);
  c->physicsEntry = nullptr;
  std::erase_if(impl_->colliders, [e](auto& p) { return p.get() == e; });
  impl_->structureDirty = true;
}

int PhysicsWorld::BodyLayer(const Rigidbody* rb) const {
  auto* e = static_cast<BodyEntry*>(rb->physicsEntry);
  if (!e) return -1;
  for (auto* c : e->children) return c->c->gameObject()->layer & 31;
  return -1;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kCollider)
    return static_cast<ColliderEntry*>(obj->getUserPointer())->c;
  if (obj->getUserIndex() == kBody) {
    auto* b = static_cast<BodyEntry*>(obj->getUserPointer());
    if (childIndex >= 0 && childIndex < int(b->children.size())) return b->children[childIndex]->c;
    if (childIndex < 0 && b->children.size() == 1) return b->children[0]->c;
  }
  return nullptr;
}

namespace {

// The pose the body's Bullet frame has for a given object pose: the centre of mass is the
// frame's origin, so Bullet's inertia is about it.
btTransform BodyFrame(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& com) {
  return btTransform(ToBt(rot), ToBt(pos + rot * com));
}

bool StaticOnly(const Collider* c) {
  return dynamic_cast<const MeshCollider*>(c) || dynamic_cast<const TerrainCollider*>(c);
}

void ColliderPose(const Collider* c, glm::vec3* pos, glm::quat* rot) {
  const Transform& t = c->gameObject()->transform();
  *rot = t.rotation();
  *pos = t.TransformPoint(c->center);
}

}  // namespace

void PhysicsWorld::Sync() {
  Impl& w = *impl_;
  if (w.structureDirty) {
    w.structureDirty = false;
    for (auto& ce : w.colliders) {
      Rigidbody* rb = ce->c->gameObject()->GetComponentInParent<Rigidbody>();
      BodyEntry* want =
          rb && rb->physicsEntry ? static_cast<BodyEntry*>(rb->physicsEntry) : nullptr;
      if (want && StaticOnly(ce->c)) want = nullptr;
      if (want == ce->body && (ce->own || (ce->body && !ce->c->isTrigger))) continue;
      if (ce->body) ce->body->dirty = true;
      if (want) want->dirty = true;
      ce->body = want;
      if (ce->inWorld) {
        w.world.removeCollisionObject(ce->own.get());
        ce->inWorld = false;
      }
      ce->own.reset();
      ce->shape.reset();
      if (want && !ce->c->isTrigger) continue;
      // Scenery and trigger volumes are objects of their own.
      ce->lastScale = ce->c->gameObject()->transform().lossyScale();
      ce->shape = ce->c->MakeShape(ce->lastScale);
      if (!ce->shape) continue;
      ce->own = std::make_unique<btCollisionObject>();
      ce->own->setCollisionShape(ce->shape.get());
      ce->own->setUserPointer(ce.get());
      ce->own->setUserIndex(kCollider);
      int flags = ce->c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
      flags |= want ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      ce->own->setCollisionFlags(flags);
      // Scenery sleeps so that scenery against scenery is never tested; what moves with a
      // body stays awake.
      ce->own->forceActivationState(want ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      ce->own->setFriction(0.8f);
      ColliderPose(ce->c, &ce->lastPos, &ce->lastRot);
      ce->own->setWorldTransform(btTransform(ToBt(ce->lastRot), ToBt(ce->lastPos)));
      ce->layer = -2;  // joins the world below
    }
    for (auto& be : w.bodies) {
      if (!be->dirty) continue;
      be->dirty = false;
      Rigidbody* rb = be->rb;
      glm::vec3 vel = rb->pendingVelocity_, ang = rb->pendingAngular_;
      if (be->body) {
        vel = ToGlm(be->body->getLinearVelocity());
        ang = ToGlm(be->body->getAngularVelocity());
      }
      if (be->inWorld) w.world.removeRigidBody(be->body.get());
      be->inWorld = false;
      be->children.clear();
      be->compound = std::make_unique<btCompoundShape>(false);
      const Transform& rt = rb->gameObject()->transform();
      glm::vec3 rpos = rt.position();
      glm::quat rrot = rt.rotation();
      be->com = rb->centerOfMass;
      btTransform frame = BodyFrame(rpos, rrot, be->com);
      btTransform inv = frame.inverse();
      for (auto& ce : w.colliders) {
        if (ce->body != be.get() || ce->c->isTrigger) continue;
        ce->lastScale = ce->c->gameObject()->transform().lossyScale();
        ce->shape = ce->c->MakeShape(ce->lastScale);
        if (!ce->shape) continue;
        glm::vec3 p;
        glm::quat q;
        ColliderPose(ce->c, &p, &q);
        be->compound->addChildShape(inv * btTransform(ToBt(q), ToBt(p)), ce->shape.get());
        be->children.push_back(ce.get());
      }
      btCollisionShape* shape = be->compound.get();
      if (be->children.empty()) {
        be->placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = be->placeholder.get();
      }
      btVector3 inertia(0, 0, 0);
      float mass = std::max(rb->mass, 1e-4f);
      shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_friction = 0.8f;
      be->body = std::make_unique<btRigidBody>(info);
      be->body->setUserPointer(be.get());
      be->body->setUserIndex(kBody);
      be->body->setWorldTransform(frame);
      be->body->setActivationState(DISABLE_DEACTIVATION);
      be->body->setLinearVelocity(ToBt(vel));
      be->body->setAngularVelocity(ToBt(ang));
      be->kinematic = !rb->isKinematic;  // forces the switch to be applied below
      be->layer = -2;
      be->lastPos = rpos;
      be->lastRot = rrot;
      rb->body_ = be->body.get();
    }
    w.ownObjects.clear();
    for (auto& ce : w.colliders)
      if (ce->own)
        w.ownObjects.push_back({ce.get(), &ce->c->gameObject()->layer, &ce->c->fixedInPlace,
                                ce->body != nullptr, ce->layer});
  }

  for (auto& be : w.bodies) {
    Rigidbody* rb = be->rb;
    btRigidBody* body = be->body.get();
    int layer = be->children.empty() ? -1 : be->children[0]->c->gameObject()->layer & 31;
    bool rejoin = layer != be->layer || rb->isKinematic != be->kinematic;
    if (rejoin) {
      if (be->inWorld) w.world.removeRigidBody(body);
      if (rb->isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
      } else {
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb->mass, 1e-4f);
        body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
      }
      int group = layer < 0 ? 0 : 1 << layer;
      int mask = layer < 0 ? 0 : masks_[layer];
      w.world.addRigidBody(body, group, mask);
      be->inWorld = true;
      be->layer = layer;
      be->kinematic = rb->isKinematic;
      be->gravity = !rb->useGravity;
    }
    if (be->gravity != rb->useGravity) {
      be->gravity = rb->useGravity;
      int f = body->getFlags();
      body->setFlags(rb->useGravity ? (f & ~BT_DISABLE_WORLD_GRAVITY)
                                    : (f | BT_DISABLE_WORLD_GRAVITY));
      body->setGravity(rb->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    }
    body->setDamping(std::clamp(rb->drag, 0.f, 1.f), std::clamp(rb->angularDrag, 0.f, 1.f));
    const Transform& t = rb->gameObject()->transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (rb->isKinematic || p != be->lastPos || q != be->lastRot) {
      body->setWorldTransform(BodyFrame(p, q, be->com));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      be->lastPos = p;
      be->lastRot = q;
      if (be->inWorld) w.world.updateSingleAabb(body);
    }
  }

  for (Impl::OwnObject& o : w.ownObjects) {
    int layer = *o.layer & 31;
    ColliderEntry* ce = o.entry;
    if (layer != o.joinedLayer) {
      if (ce->inWorld) w.world.removeCollisionObject(ce->own.get());
      w.world.addCollisionObject(ce->own.get(), 1 << layer, masks_[layer]);
      ce->inWorld = true;
      ce->layer = layer;
      o.joinedLayer = layer;
    }
    if (*o.fixedInPlace && !o.movesWithBody) continue;
    glm::vec3 p;
    glm::quat q;
    ColliderPose(ce->c, &p, &q);
    if (p != ce->lastPos || q != ce->lastRot) {
      ce->own->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
      ce->lastPos = p;
      ce->lastRot = q;
      w.world.updateSingleAabb(ce->own.get());
    }
  }
}

void PhysicsWorld::FixedStep(double dt) {
  Impl& w = *impl_;
  Sync();
  ++stepCount_;
  w.world.stepSimulation(btScalar(dt), 0, btScalar(dt));

  for (auto& be : w.bodies) {
    if (!be->inWorld || be->kinematic) continue;
    const btTransform& f = be->body->getWorldTransform();
    glm::quat q = ToGlm(f.getRotation());
    glm::vec3 p = ToGlm(f.getOrigin()) - q * be->com;
    Transform& t = be->rb->gameObject()->transform();
    t.SetPositionAndRotation(p, q);
    be->lastPos = t.position();
    be->lastRot = t.rotation();
  }

  // Trigger entries: pairs touching now that were not touching after the previous step.
  std::vector<std::pair<uint64_t, uint64_t>>& now = w.now;
  now.clear();
  int n = w.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    int touching = -1;
    for (int k = 0; k < m->getNumContacts() && touching < 0; ++k)
      if (m->getContactPoint(k).getDistance() <= 0) touching = k;
    if (touching < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(touching);
    Collider* ca = ColliderOf(a, pt.m_index0);
    Collider* cb = ColliderOf(b, pt.m_index1);
    if (!ca || !cb || (!ca->isTrigger && !cb->isTrigger)) continue;
    if (!ca->attachedRigidbody() && !cb->attachedRigidbody()) continue;
    uint64_t x = ca->physicsId, y = cb->physicsId;
    now.emplace_back(std::min(x, y), std::max(x, y));
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<std::pair<uint64_t, uint64_t>>& entered = w.entered;
  entered.clear();
  std::set_difference(now.begin(), now.end(), w.inside.begin(), w.inside.end(),
                      std::back_inserter(entered));
  w.inside.swap(now);
  if (entered.empty()) return;

  // Copied: a trigger handler may step or query the world, which reuses the scratch lists.
  std::vector<std::pair<uint64_t, uint64_t>> delivering = entered;
  for (auto& [x, y] : delivering) {
    auto ix = w.byId.find(x), iy = w.byId.find(y);
    if (ix == w.byId.end() || iy == w.byId.end()) continue;
    Ref<Collider> cx = ix->second->c, cy = iy->second->c;
    auto deliver = [](GameObject* g, const Ref<Collider>& other) {
      if (!g || !g->alive()) return;
      std::vector<Ref<Component>> list;
      for (auto& c : g->components()) list.emplace_back(c.get());
      for (auto& r : list)
        if (Component* c = r.get(); c && other && c->isActiveAndEnabled())
          c->OnTriggerEnter(*other);
    };
    auto sendTo = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
      if (!self || !other) return;
      GameObject* g = self->gameObject();
      Rigidbody* rb = self->attachedRigidbody();
      GameObject* bodyObj = rb ? rb->gameObject() : nullptr;
      deliver(g, other);
      if (bodyObj && bodyObj != g && self) deliver(bodyObj, other);
    };
    sendTo(cx, cy);
    sendTo(cy, cx);
  }
}

namespace {

// A ray against an object whose whole shape is one box, worked out exactly in the box's frame.
// Bullet's convex casts go wrong on the large slabs scenes use as ground: the default drifts by
// decimetres and GJK misses now and then (about one ray in a hundred on an 800 m box), which
// drops a wheel through the ground for a step. A ray that starts inside reports nothing, as
// Bullet's own casts do.
bool RayBox(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
            btScalar* fraction, btVector3* worldNormal) {
  const auto* box = static_cast<const btBoxShape*>(obj->getCollisionShape());
  btVector3 h = box->getHalfExtentsWithMargin();
  const btTransform& t = obj->getWorldTransform();
  btVector3 p = t.invXform(from), d = t.invXform(to) - p;
  btScalar t0 = 0, t1 = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    btScalar enter = (-h[i] - p[i]) / d[i], leave = (h[i] - p[i]) / d[i];
    btScalar face = -1;  // a ray going up the axis enters through the low face
    if (enter > leave) {
      std::swap(enter, leave);
      face = 1;
    }
    if (enter > t0) {
      t0 = enter;
      axis = i;
      side = face;
    }
    t1 = std::min(t1, leave);
    if (t0 > t1) return false;
  }
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  *fraction = t0;
  *worldNormal = t.getBasis() * n;
  return true;
}

bool IsBox(const btCollisionObject* obj) {
  return obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld* world = nullptr;
  int mask = ~0;
  bool triggers = false;
  const btCollisionObject* ignore = nullptr;
  Collider* hitCollider = nullptr;
  btVector3 normal{0, 1, 0};

  // Objects of their own (scenery, ground, trigger volumes) are turned away before any shape
  // test when their layer is not asked for or they are triggers not asked for; the result is
  // the one addSingleResult would reach, only without the narrow phase.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore) return false;
    if (obj->getUserIndex() == kCollider) {
      const Collider* c = static_cast<const ColliderEntry*>(obj->getUserPointer())->c;
      if (!(mask & (1 << (c->gameObject()->layer & 31))) || (!triggers && c->isTrigger))
        return false;
    }
    // A box is answered here, exactly, and kept from Bullet's cast. The broadphase walk only
    // hands the callback out as const; the result it records is what the walk is for.
    if (IsBox(obj)) {
      const_cast<RayCallback*>(this)->TestBox(obj);
      return false;
    }
    return true;
  }
  btVector3 rayFrom, rayTo;
  void TestBox(const btCollisionObject* obj) {
    btScalar f;
    btVector3 n;
    if (!RayBox(obj, rayFrom, rayTo, &f, &n) || f >= m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult r(obj, nullptr, n, f);
    addSingleResult(r, true);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (r.m_collisionObject->getUserIndex() != kBody) child = -1;
    Collider* c = world->ColliderOf(r.m_collisionObject, child);
    if (!c || !(mask & (1 << (c->gameObject()->layer & 31))) || (c->isTrigger && !triggers))
      return m_closestHitFraction;
    hitCollider = c;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Collects proxies as the broadphase's box search meets them: the same depth-first walk of the
// moving tree, then the fixed one, as its ray walk.
struct ProxyCollector : btBroadphaseAabbCallback {
  std::vector<const btBroadphaseProxy*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(proxy);
    return true;
  }
};

bool Inside(const btVector3& p, const glm::vec3& lo, const glm::vec3& hi) {
  return p.x() >= lo.x && p.y() >= lo.y && p.z() >= lo.z && p.x() <= hi.x && p.y() <= hi.y &&
         p.z() <= hi.z;
}

// What btCollisionWorld::rayTest does for each proxy its broadphase ray walk reaches: the ray
// against the proxy's tree bounds (the walk's own test), then the filter, then the shape.
void RayTestAmong(const std::vector<const btBroadphaseProxy*>& proxies, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  btVector3 dir = (to - from).normalized();
  btVector3 inv(dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
                dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
                dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
  unsigned signs[3] = {inv.x() < 0, inv.y() < 0, inv.z() < 0};
  btScalar lambdaMax = dir.dot(to - from);
  btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  for (const btBroadphaseProxy* proxy : proxies) {
    if (cb.m_closestHitFraction == 0) return;
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
    btScalar tmin = 1;
    if (!btRayAabb2(from, inv, signs, bounds, tmin, 0, lambdaMax)) continue;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(obj->getBroadphaseHandle())) continue;
    btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(),
                                    obj->getWorldTransform(), cb);
  }
}

}  // namespace

void PhysicsWorld::GatherNearby(const glm::vec3& lo, const glm::vec3& hi, Nearby* out) {
  out->lo = lo;
  out->hi = hi;
  out->step = stepCount_;
  out->proxies.clear();
  ProxyCollector collect;
  collect.out = &out->proxies;
  impl_->broadphase.aabbTest(ToBt(lo), ToBt(hi), collect);
}

bool PhysicsWorld::Raycast(const glm::vec3& from, const glm::vec3& dir, float maxDistance,
                           int layerMask, bool hitTriggers, const btCollisionObject* ignore,
                           RaycastHit* hit, const Nearby* near) {
  float len = glm::length(dir);
  if (len < 1e-9f || !(maxDistance > 0)) return false;
  glm::vec3 d = dir / len;
  maxDistance = std::min(maxDistance, 1e5f);
  btVector3 a = ToBt(from), b = ToBt(from + d * maxDistance);
  RayCallback cb;
  cb.world = this;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.ignore = ignore;
  // The default convex cast drifts by decimetres on large boxes (a ground slab); GJK holds.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.rayFrom = a;
  cb.rayTo = b;
  if (near && near->step == stepCount_ && Inside(a, near->lo, near->hi) &&
      Inside(b, near->lo, near->hi))
    RayTestAmong(near->proxies, a, b, cb);
  else
    impl_->world.rayTest(a, b, cb);
  if (!cb.hitCollider) return false;
  if (hit) {
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = from + d * hit->distance;
    hit->normal = glm::normalize(ToGlm(cb.normal));
    hit->collider = cb.hitCollider;
    hit->rigidbody = cb.hitCollider->attachedRigidbody();
    hit->surface = cb.hitCollider->SurfaceAt(hit->point);
  }
  return true;
}

namespace {
// Whether a solid collider on the mask touches the probe sphere; trigger volumes never count.
struct SphereCallback : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld* world = nullptr;
  const btCollisionObject* probe = nullptr;
  int mask = ~0;
  bool hit = false;

  bool Counts(const Collider* c) const {
    return c && !c->isTrigger && (mask & (1 << (c->gameObject()->layer & 31)));
  }
  // The world's own filter groups are layers, not Bullet's defaults, so the layer test is ours.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (hit) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == probe) return false;
    if (obj->getUserIndex() == kCollider)
      return Counts(static_cast<const ColliderEntry*>(obj->getUserPointer())->c);
    return obj->getUserIndex() == kBody;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int ia,
                           const btCollisionObjectWrapper* b, int, int ib) override {
    bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    int child = other->getUserIndex() == kBody ? (probeIsA ? ib : ia) : -1;
    // Points within Bullet's contact margin come too; only touching ones count.
    if (cp.getDistance() <= 0 && Counts(world->ColliderOf(other, child))) hit = true;
    return 0;
  }
};
}  // namespace

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, int layerMask) {
  if (!(radius > 0)) return false;
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereCallback cb;
  cb.world = this;
  cb.probe = &probe;
  cb.mask = layerMask;
  impl_->world.contactTest(&probe, cb);
  return cb.hit;
}

// The game's face.

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance, int layerMask, bool hitTriggers) {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  return w.Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Get().SetIgnore(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return PhysicsWorld::Get().Ignores(a, b);
}
bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask) {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  return w.CheckSphere(center, radius, layerMask);
}
int Physics::CollisionMask(int layer) { return PhysicsWorld::Get().Mask(layer); }
glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::setGravity(const glm::vec3& g) { PhysicsWorld::Get().setGravity(g); }

}  // namespace gl
