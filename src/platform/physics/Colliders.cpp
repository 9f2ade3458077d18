/*
 * Turns collider components into Bullet collision shapes and tells what ground lies at a point.
 * Enabling a collider only registers it with the physics world, whose next Sync calls MakeShape
 * with the object's world scale; a null shape keeps the collider out of collision. Mesh and
 * terrain shapes point into data held by their component, so the component has to outlive them.
 * Terrain also samples its height grid directly and, on the first surface query, sorts its road
 * line into cells that later queries reuse.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PathSource.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/serialize/SceneIO.h"

namespace gl {

// A Rigidbody not registered with the physics world has no physicsEntry, so its colliders report
// null here, like scenery.
Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
  return rb && rb->physicsEntry ? rb : nullptr;
}
void Collider::MarkFixedInPlace() {
  if (!gameObject()->GetComponentInParent<Rigidbody>()) fixedInPlace = true;
}
SurfaceType Collider::SurfaceAt(const glm::vec3&) { return surface; }
void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }
void Collider::Reflect(Reflector& r) {
  r.Field("isTrigger", isTrigger);
  r.Field("center", center);
  r.Field("surface", surface);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& s) {
  // Bullet boxes take half extents, and abs keeps them positive under a mirrored scale: size 2 at
  // scale -1.5 gives 1.5.
  glm::vec3 h = glm::abs(size * s) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}
void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("size", size);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& s) {
  glm::vec3 a = glm::abs(s);
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) gives 1.
  return std::make_unique<btSphereShape>(std::abs(radius) * std::max({a.x, a.y, a.z}));
}
void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("radius", radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& s) {
  glm::vec3 a = glm::abs(s);
  int axis = std::clamp(direction, 0, 2);
  float along = a[axis];
  float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  float rad = std::abs(radius) * across;
  // Bullet's capsule height leaves out the caps. The defaults at scale 1 give radius 0.5 and 2 - 1
  // = 1; a height below two radii gives 0, which is a sphere.
  float cyl = std::max(0.f, std::abs(height) * along - 2 * rad);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(rad, cyl);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(rad, cyl);
  return std::make_unique<btCapsuleShape>(rad, cyl);
}
void CapsuleCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("radius", radius);
  r.Field("height", height);
  r.Field("direction", direction);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;
std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& s) {
  int n = int(vertices.size());
  if (triangles.size() < 3 || triangles.size() % 3 != 0) {
    Log::Error("MeshCollider on " + gameObject()->path() +
               ": triangles must hold three vertex indices per triangle; no collision");
    return nullptr;
  }
  // The shape keeps a pointer to this mesh, so replacing it invalidates a shape made by an earlier
  // call.
  mesh_ = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::Error("MeshCollider on " + gameObject()->path() + ": triangle " + std::to_string(i / 3) +
                 " names a vertex out of range; skipped");
      continue;
    }
    auto v = [&](int k) {
      // Taking center off cancels the offset in the pose: with center 1 and scale 2, vertex 3
      // becomes 4, and the pose adds 2 to reach 6.
      glm::vec3 p = (vertices[k] - center) * s;
      return btVector3(p.x, p.y, p.z);
    };
    mesh_->addTriangle(v(a), v(b), v(c));
  }
  if (mesh_->getNumTriangles() == 0) return nullptr;
  // The collider's pose includes the centre offset; the vertices are already in place.
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}
void MeshCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("vertices", vertices);
  r.Field("triangles", triangles);
}

TerrainCollider::TerrainCollider() = default;
TerrainCollider::~TerrainCollider() = default;
void TerrainCollider::Awake() { LoadHeightsAsset(); }
bool TerrainCollider::LoadHeightsAsset() {
  if (heightsAsset.path.empty() || heightsAsset.path == loadedAsset_) return true;
  // Remembered before the read, so a missing or malformed file is logged once and not tried again
  // by each MakeShape until the path changes.
  loadedAsset_ = heightsAsset.path;
  std::string file = heightsAsset.path + ".json";
  std::string who = "TerrainCollider on " + gameObject()->path() + ": heightsAsset " + file;
  auto text = Resources::ReadAssetFile(file);
  if (!text) {
    Log::Error(who + " is missing; the heights stay as written in the scene");
    return false;
  }
  auto j = ParseJsonText(*text, Resources::AssetPath(file));
  if (!j || !j->is_object() || !j->contains("heights") || !(*j)["heights"].is_array()) {
    Log::Error(who + " is not an object with a \"heights\" list; the heights stay as written");
    return false;
  }
  // Filled aside and moved in only after each entry passes, so a bad file leaves heights whole.
  std::vector<float> read;
  read.reserve((*j)["heights"].size());
  for (const Json& h : (*j)["heights"]) {
    if (!h.is_number() || std::abs(h.get<double>()) > 1e6) {
      Log::Error(who + ": heights[" + std::to_string(read.size()) + "] is " + JsonTypeName(h) +
                 ", not a number within ±1e6; the heights stay as written");
      return false;
    }
    read.push_back(h.get<float>());
  }
  heights = std::move(read);
  return true;
}
std::unique_ptr<btCollisionShape> TerrainCollider::MakeShape(const glm::vec3& s) {
  // Catches a path changed since Awake. The result is ignored because after a failed load the
  // heights already held are still tried.
  LoadHeightsAsset();
  int res = resolution;
  if (res < 2 || heights.size() != size_t(res) * size_t(res)) {
    Log::Error("TerrainCollider on " + gameObject()->path() + ": heights holds " +
               std::to_string(heights.size()) + " samples, expected resolution x resolution = " +
               std::to_string(res < 2 ? size_t(4) : size_t(res) * size_t(res)) + "; no collision");
    return nullptr;
  }
  samples_.resize(heights.size());
  minH_ = 1e30f;
  maxH_ = -1e30f;
  for (size_t i = 0; i < heights.size(); ++i) {
    // Height scaling is baked in here, which is why the local scaling further down leaves y at 1.
    samples_[i] = heights[i] * size.y * s.y;
    minH_ = std::min(minH_, samples_[i]);
    maxH_ = std::max(maxH_, samples_[i]);
  }
  if (maxH_ - minH_ < 1e-3f) maxH_ = minH_ + 1e-3f;
  float sx = size.x * s.x / float(res - 1), sz = size.z * s.z / float(res - 1);
  if (!std::isfinite(maxH_ - minH_) || !std::isfinite(sx) || !std::isfinite(sz)) {
    Log::Error("TerrainCollider on " + gameObject()->path() +
               ": size and heights make a surface too large to measure; no collision");
    return nullptr;
  }
  auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, samples_.data(), 1.f, minH_,
                                                           maxH_, 1, PHY_FLOAT, false);
  shape->setLocalScaling(btVector3(sx, 1.f, sz));
  // Per-chunk height bounds let a ray skip the cells it passes high above.
  shape->buildAccelerator();
  // Bullet centres a height field on its bounds; wrap it so the origin is the first sample.
  auto wrap = std::make_unique<btCompoundShape>(false);
  // With a width of 100 and heights from 2 to 10, the shape moves by 50 in x and 6 in y, which
  // undoes the centring.
  btTransform off(btQuaternion::getIdentity(),
                  btVector3(size.x * s.x * 0.5f, (minH_ + maxH_) * 0.5f, size.z * s.z * 0.5f));
  wrap->addChildShape(off, shape.get());
  // The compound does not own its child, so this member has to keep the height field alive while
  // the compound is in use.
  ownedShape_ = std::move(shape);
  return wrap;
}
glm::vec3 TerrainCollider::fieldOrigin() const { return transform().TransformPoint(center); }

// Blends the four samples around a point into a world height; points beyond the field take the
// height at its nearest edge.
float TerrainCollider::SampleHeight(const glm::vec3& world) const {
  int res = resolution;
  if (res < 2 || heights.size() != size_t(res) * size_t(res)) return transform().position().y;
  glm::vec3 local = world - transform().TransformPoint(center);
  float ux = local.x / size.x, uz = local.z / size.z;
  // A point (or a size) so far out that the fraction is not a number has no sample to read.
  if (!std::isfinite(ux) || !std::isfinite(uz)) return transform().TransformPoint(center).y;
  float fx = std::clamp(ux, 0.f, 1.f) * float(res - 1);
  float fz = std::clamp(uz, 0.f, 1.f) * float(res - 1);
  // Capping at res - 2 keeps x0 + 1 inside the row: with res 5 at the far edge, fx is 4, x0 is 3
  // and tx is 1, so sample 4 is read in full.
  int x0 = std::min(int(fx), res - 2), z0 = std::min(int(fz), res - 2);
  float tx = fx - float(x0), tz = fz - float(z0);
  auto h = [&](int x, int z) { return heights[size_t(z) * size_t(res) + size_t(x)] * size.y; };
  float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
  float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
  return transform().TransformPoint(center).y + a + (b - a) * tz;
}

namespace {
// Road cells in metres: a 14 m road crosses two or three, and a cell rarely lists more than a
// few segments of a smoothed circuit.
constexpr float kRoadCell = 8.f;

// Clamping t measures a point past an end to that end: from (0, 0) to (10, 0), point (13, 4) has t
// = 1 and result 25. A zero-length segment, as repeated points make, measures to a.
float SegmentDistance2(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  glm::vec2 d = a + ab * t - p;
  return glm::dot(d, d);
}
}  // namespace

void TerrainCollider::BuildRoad() {
  // Set before the early returns, so a terrain without a usable road is not rebuilt at each query;
  // empty cells_ then means no road.
  roadBuilt_ = true;
  road_.clear();
  cells_.clear();
  cellsX_ = cellsZ_ = 0;
  GameObject* src = roadSource.get();
  if (!src || roadWidth <= 0) return;
  std::vector<glm::vec3> line;
  if (auto* source = src->GetComponent<PathSource>()) line = source->RoadLine();
  if (line.empty())
    for (auto& ch : src->children()) line.push_back(ch->transform().position());
  if (line.size() < 2) {
    Log::Warning("TerrainCollider on " + gameObject()->path() + ": roadSource " + src->path() +
                 " gives fewer than two points; the ground has no road");
    return;
  }
  for (const glm::vec3& p : line) road_.push_back({p.x, p.z});
  // Repeating the first point turns the closing gap into an ordinary segment.
  if (roadClosed) road_.push_back(road_.front());
  float half = roadWidth * 0.5f;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 p : road_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // With a road 14 wide whose points run from 0 to 100 in x, the origin is -15, the span 130 and
  // the count 16 + 1 = 17 cells.
  cellOrigin_ = lo - glm::vec2(half + kRoadCell);
  glm::vec2 span = hi + glm::vec2(half + kRoadCell) - cellOrigin_;
  cellsX_ = int(span.x / kRoadCell) + 1;
  cellsZ_ = int(span.y / kRoadCell) + 1;
  cells_.assign(size_t(cellsX_) * size_t(cellsZ_), {});
  for (int i = 0; i + 1 < int(road_.size()); ++i) {
    glm::vec2 a = road_[i], b = road_[i + 1];
    // The segment's box, grown by half the width, is listed in each cell it touches, so OnRoad
    // needs to look in one cell only.
    glm::vec2 s0 = (glm::min(a, b) - glm::vec2(half) - cellOrigin_) / kRoadCell;
    glm::vec2 s1 = (glm::max(a, b) + glm::vec2(half) - cellOrigin_) / kRoadCell;
    for (int z = std::max(0, int(s0.y)); z <= std::min(cellsZ_ - 1, int(s1.y)); ++z)
      for (int x = std::max(0, int(s0.x)); x <= std::min(cellsX_ - 1, int(s1.x)); ++x)
        cells_[size_t(z) * size_t(cellsX_) + size_t(x)].push_back(i);
  }
}

bool TerrainCollider::OnRoad(const glm::vec3& world) {
  if (!roadBuilt_) BuildRoad();
  if (cells_.empty()) return false;
  glm::vec2 p(world.x, world.z);
  glm::vec2 c = (p - cellOrigin_) / kRoadCell;
  // Checked before the casts, since a coordinate of -0.5 would otherwise truncate into cell 0.
  if (c.x < 0 || c.y < 0 || c.x >= float(cellsX_) || c.y >= float(cellsZ_)) return false;
  float half = roadWidth * 0.5f;
  // Height plays no part, and a point exactly half the width away still counts as road.
  for (int i : cells_[size_t(c.y) * size_t(cellsX_) + size_t(c.x)])
    if (SegmentDistance2(p, road_[i], road_[i + 1]) <= half * half) return true;
  return false;
}

SurfaceType TerrainCollider::SurfaceAt(const glm::vec3& world) {
  return OnRoad(world) ? roadSurface : surface;
}

void TerrainCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("resolution", resolution);
  r.Field("size", size);
  r.Field("heightsAsset", heightsAsset);
  r.Field("heights", heights);
  r.Field("roadSource", roadSource);
  r.Field("roadWidth", roadWidth);
  r.Field("roadSurface", roadSurface);
  r.Field("roadClosed", roadClosed);
}

}  // namespace gl
