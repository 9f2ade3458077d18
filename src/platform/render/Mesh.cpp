/*
 * Builds and reworks triangle meshes on the CPU. Each generator fills vertices and indices, some
 * then pass them through Facet or Smooth, and the bounds are measured once positions are final.
 * Facet, Smooth and BakeOcclusion read the normals already present, so a generator must set at
 * least rough ones first. Winding differs between shapes, so the stored normal, not the index
 * order, tells which side is outside. BuiltIn makes one set of unit shapes and shares it with
 * every caller.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/Texture.h"

namespace gl {
namespace {
// Atomic, so meshes made on different threads still get different ids. Ids start at 1, and editing
// a mesh leaves its id as it was.
std::atomic<uint64_t> g_nextId{1};

// Corners go round the edge, and the quad is split from a to c. The normal is taken as given, not
// checked against the winding. `base` is read before the pushes so the indices point at these four
// vertices.
void Quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A flat convex polygon as a fan, its normal turned away from `inside`.
void Face(Mesh& m, const std::vector<glm::vec3>& poly, glm::vec3 inside) {
  // The first three corners decide the normal, so there must be at least three; if they lie on one
  // line the normal falls back to straight up.
  glm::vec3 n = glm::cross(poly[1] - poly[0], poly[2] - poly[0]);
  float len = glm::length(n);
  n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
  // Only the normal is turned; the corner order stays as passed in.
  if (glm::dot(n, poly[0] - inside) < 0) n = -n;
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // Maps z and y from -0.5..0.5 to 0..1. x plays no part, so a texture does not vary along the
  // length of a prism.
  for (auto& p : poly) m.vertices.push_back({p, n, {p.z + 0.5f, p.y + 0.5f}});
  // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
  for (uint32_t i = 1; i + 1 < poly.size(); ++i)
    for (uint32_t k : {0u, i, i + 1}) m.indices.push_back(base + k);
}
}  // namespace

Mesh::Mesh() : id_(g_nextId++) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (auto& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

// Corners are written out in index order, so with whole triangles the ranges in `parts` still name
// the same ones. Box's 24 vertices would become 36, one for each index.
void Mesh::Facet() {
  std::vector<Vertex> out;
  out.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    float len = glm::length(n);
    n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
    // Triangles may wind either way; a faceted surface faces up or outwards.
    glm::vec3 centre = (a.position + b.position + c.position) / 3.f;
    glm::vec3 hint = a.normal + b.normal + c.normal;
    // The old normals decide the side. When they cancel out or are zero, the face is turned away
    // from the mesh's origin instead.
    if (glm::dot(n, hint) < 0 || (glm::length(hint) < 1e-6f && glm::dot(n, centre) < 0)) n = -n;
    a.normal = b.normal = c.normal = n;
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
  }
  vertices = std::move(out);
  indices.resize(vertices.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
}

void Mesh::Smooth() {
  std::vector<glm::vec3> sum(vertices.size(), glm::vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                 &c = vertices[indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(n, a.normal + b.normal + c.normal) < 0) n = -n;
    // The cross product is left unnormalised: its length is twice the triangle's area, which gives
    // the weighting. Right triangles with legs of 1 and 2 add vectors of length 1 and 4. The sums
    // are kept apart so that later triangles still compare against the old normals.
    for (int k = 0; k < 3; ++k) sum[indices[i + k]] += n;
  }
  for (size_t v = 0; v < vertices.size(); ++v) {
    float len = glm::length(sum[v]);
    // A vertex that no triangle uses, or whose sum cancels out, keeps its old normal.
    if (len > 1e-9f) vertices[v].normal = sum[v] / len;
  }
}

void Mesh::BakeOcclusion() {
  if (vertices.empty()) return;
  float lo = vertices[0].position.y, hi = lo;
  for (const Vertex& v : vertices) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  // The floor avoids dividing by zero on a flat mesh, where every vertex then counts as the
  // bottom: one facing up gets 0.55.
  float height = std::max(hi - lo, 1e-4f);
  for (Vertex& v : vertices) {
    // Darkening fades out by half the height. At the foot a sideways face gets 0.55 * 0.85 =
    // 0.4675 and a downward one 0.55 * 0.7 = 0.385; in the upper half an upward face gets 1.
    float up = glm::smoothstep(0.f, 0.5f, (v.position.y - lo) / height);
    v.occlusion = (0.55f + 0.45f * up) * (0.85f + 0.15f * v.normal.y);
  }
}

// Faces share no vertices, since each corner needs a different normal and uv on each of its three
// faces.
std::shared_ptr<Mesh> Mesh::Box() {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  const float h = 0.5f;
  Quad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  Quad(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  Quad(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  Quad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  Quad(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  Quad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(int seg) {
  seg = std::max(3, seg);
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  const float r = 0.5f, h = 0.5f;
  for (int i = 0; i < seg; ++i) {
    float a0 = glm::two_pi<float>() * i / seg, a1 = glm::two_pi<float>() * (i + 1) / seg;
    glm::vec3 p0(std::cos(a0) * r, 0, std::sin(a0) * r), p1(std::cos(a1) * r, 0, std::sin(a1) * r);
    // One normal for the whole strip, taken at its middle angle, so the sides look flat rather
    // than round.
    glm::vec3 n = glm::normalize(glm::vec3(std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)));
    Quad(*m, p0 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, h, 0),
         p0 + glm::vec3(0, h, 0), n);
    for (float y : {h, -h}) {
      uint32_t base = static_cast<uint32_t>(m->vertices.size());
      glm::vec3 cn(0, y > 0 ? 1 : -1, 0);
      m->vertices.push_back({{0, y, 0}, cn, {0.5f, 0.5f}});
      m->vertices.push_back({p0 + glm::vec3(0, y, 0), cn, {0.5f + p0.x, 0.5f + p0.z}});
      m->vertices.push_back({p1 + glm::vec3(0, y, 0), cn, {0.5f + p1.x, 0.5f + p1.z}});
      for (uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
    }
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Prism(const std::vector<glm::vec2>& profile, const std::string& name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  if (profile.size() < 3) return m;
  // The mean of the corners lies inside a convex profile, which lets Face turn every side
  // outwards. A profile's x becomes the mesh's z.
  glm::vec2 c(0);
  for (auto& p : profile) c += p;
  c /= float(profile.size());
  const glm::vec3 inside(0, c.y, c.x);
  std::vector<glm::vec3> left, right;
  for (auto& p : profile) {
    left.push_back({-0.5f, p.y, p.x});
    right.push_back({0.5f, p.y, p.x});
  }
  Face(*m, left, inside);
  Face(*m, right, inside);
  for (size_t i = 0; i < profile.size(); ++i) {
    size_t j = (i + 1) % profile.size();
    Face(*m, {left[i], left[j], right[j], right[i]}, inside);
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Arch(int seg) {
  seg = std::max(2, seg);
  auto m = std::make_shared<Mesh>();
  m->name = "arch";
  const float outer = 0.5f, inner = 0.38f;
  // Angle 0 points along +z, a quarter turn points up and a half turn along -z.
  auto at = [](float r, float a, float x) {
    return glm::vec3(x, std::sin(a) * r, std::cos(a) * r);
  };
  for (int i = 0; i < seg; ++i) {
    float a0 = glm::pi<float>() * i / seg, a1 = glm::pi<float>() * (i + 1) / seg;
    // Each strip faces away from the axle outside and towards it inside.
    glm::vec3 mid = at(1, (a0 + a1) / 2, 0);
    // The hint point must be nearer the axle than the flat strip itself. With six segments the
    // strip's middle is 0.5 * cos 15° = 0.483 out, beyond the hint at 0.45.
    Face(*m, {at(outer, a0, -0.5f), at(outer, a1, -0.5f), at(outer, a1, 0.5f), at(outer, a0, 0.5f)},
         mid * (outer - 0.05f));
    Face(*m, {at(inner, a0, -0.5f), at(inner, a1, -0.5f), at(inner, a1, 0.5f), at(inner, a0, 0.5f)},
         mid * (inner + 0.05f));
    // The end faces use a point midway through the ring's thickness, (0.5 + 0.38) / 2 = 0.44, at x
    // 0, so they face outwards along x.
    for (float x : {-0.5f, 0.5f})
      Face(*m, {at(inner, a0, x), at(outer, a0, x), at(outer, a1, x), at(inner, a1, x)},
           glm::vec3(0, mid.y, mid.z) * 0.44f);
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(int seg) {
  seg = std::max(4, seg);
  int rings = std::max(2, seg / 2);
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  // Rows run from the bottom pole up. The last column repeats the first one's positions with u =
  // 1, so the texture does not run backwards across the seam.
  for (int y = 0; y <= rings; ++y)
    for (int x = 0; x <= seg; ++x) {
      float v = float(y) / rings, u = float(x) / seg;
      float th = v * glm::pi<float>(), ph = u * glm::two_pi<float>();
      glm::vec3 n(std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph));
      m->vertices.push_back({n * 0.5f, n, {u, v}});
    }
  for (int y = 0; y < rings; ++y)
    for (int x = 0; x < seg; ++x) {
      uint32_t a = y * (seg + 1) + x, b = a + 1, c = a + seg + 1, d = c + 1;
      for (uint32_t i : {a, b, d, a, d, c}) m->indices.push_back(i);
    }
  // Splits the shared vertices into flat faces: the default 12 segments and 6 rings go from 91
  // vertices to 432.
  m->Facet();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
  cells = std::max(1, cells);
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  const float size = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float u = float(x) / cells, v = float(z) / cells;
      m->vertices.push_back({{(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v}});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
      // Going along z first and then x winds the triangles to face +Y.
      for (uint32_t i : {a, c, d, a, d, b}) m->indices.push_back(i);
    }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<glm::vec3>& pts, float width, bool closed,
                                   int across) {
  auto m = std::make_shared<Mesh>();
  m->name = "road";
  size_t n = pts.size();
  if (n < 2 || width <= 0) return m;
  uint32_t cols = uint32_t(std::clamp(across, 1, 64));
  float along = 0;
  // A closed ribbon gets an extra row at the first point, so v runs on to the full length instead
  // of dropping back to 0 in the last stretch.
  size_t count = closed ? n + 1 : n;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = pts[i % n];
    // The direction at a point runs from its previous to its next neighbour. At the ends of an
    // open ribbon the point stands in for the missing one.
    glm::vec3 prev = closed ? pts[(i + n - 1) % n] : pts[i == 0 ? 0 : i - 1];
    glm::vec3 next = closed ? pts[(i + 1) % n] : pts[std::min(i + 1, n - 1)];
    glm::vec3 fwd = next - prev;
    // Flattened so that the ribbon never banks: each row is level at its point's height.
    // Neighbours that coincide or lie straight above each other leave no direction, so +z is used.
    fwd.y = 0;
    if (glm::length(fwd) < 1e-6f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    if (i > 0) along += glm::length(p - pts[(i - 1) % n]);
    // Length is measured in widths: 16 along a ribbon 8 wide gives v = 2.
    float v = along / width;
    for (uint32_t c = 0; c <= cols; ++c) {
      float u = float(c) / float(cols);
      m->vertices.push_back({p + right * (width * (u - 0.5f)), {0, 1, 0}, {u, v}});
    }
  }
  uint32_t row = cols + 1;
  for (uint32_t i = 0; i + 1 < count; ++i)
    for (uint32_t c = 0; c < cols; ++c) {
      uint32_t a = i * row + c, b = a + 1, cc = a + row, d = cc + 1;
      for (uint32_t k : {a, cc, d, a, d, b}) m->indices.push_back(k);
    }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::Terrain(const Texture* hm, glm::vec3 size, int res, uint32_t seed) {
  res = std::clamp(res, 1, 512);
  auto m = std::make_shared<Mesh>();
  m->name = "terrain";
  auto height = [&](float u, float v) {
    // Takes a single pixel without blending; u and v of 1 land on the last column and row.
    if (hm)
      return hm->GetPixel(static_cast<int>(u * (hm->width() - 1)),
                          static_cast<int>(v * (hm->height() - 1)))
                 .r *
             size.y;
    return (TilingNoise(u * 4, v * 4, 4, seed) * 0.7f +
            TilingNoise(u * 9, v * 9, 9, seed + 3) * 0.3f) *
           size.y;
  };
  for (int z = 0; z <= res; ++z)
    for (int x = 0; x <= res; ++x) {
      float u = float(x) / res, v = float(z) / res;
      glm::vec3 p((u - 0.5f) * size.x, height(u, v), (v - 0.5f) * size.z);
      // The texture repeats once every four cells, whatever the terrain's size.
      m->vertices.push_back({p, {0, 1, 0}, {u * res / 4.f, v * res / 4.f}});
    }
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      uint32_t a = z * (res + 1) + x, b = a + 1, c = a + res + 1, d = c + 1;
      for (uint32_t i : {a, c, d, a, d, b}) m->indices.push_back(i);
    }
  // The placeholder up normals make Smooth turn each triangle's normal upwards before it is
  // summed.
  m->Smooth();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::HeightGrid(const std::vector<glm::vec3>& pts, int res) {
  auto m = std::make_shared<Mesh>();
  m->name = "terrain";
  // `res` counts samples, not cells as in Terrain: 3 needs nine points and makes 2 x 2 cells. A
  // mismatch returns a mesh with no vertices.
  if (res < 2 || pts.size() != size_t(res) * size_t(res)) return m;
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x)
      m->vertices.push_back({pts[size_t(z) * res + x], {0, 1, 0}, {x / 4.f, z / 4.f}});
  for (int z = 0; z + 1 < res; ++z)
    for (int x = 0; x + 1 < res; ++x) {
      uint32_t a = z * res + x, b = a + 1, c = a + res, d = c + 1;
      // Split from b to c, unlike Plane and Terrain, which split from a to d. The match with the
      // physics height field depends on this diagonal.
      for (uint32_t i : {a, c, b, b, c, d}) m->indices.push_back(i);
    }
  m->Smooth();
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::BuiltIn(const std::string& name) {
  // Built on the first call and kept until the program ends. Callers share these objects, so
  // changing one changes it for every user.
  static auto box = Box(), cylinder = Cylinder(), sphere = Sphere(), plane = Plane();
  // Profiles across the length (z forward, y up) of a unit block.
  static auto wedge = Prism({{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}}, "wedge");
  static auto bevel = Prism(
      {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.1f}, {0.15f, 0.5f}, {-0.3f, 0.5f}, {-0.5f, 0.2f}},
      "bevel");
  static auto arch = Arch();
  static auto wheel = Cylinder(16);
  // The solid shapes get their simple occlusion once. Not the plane (flat: nothing shades it)
  // nor the wheel, which lies on its side, so its own "down" is an axle end.
  static bool baked = [&] {
    for (Mesh* m : {box.get(), cylinder.get(), sphere.get(), wedge.get(), bevel.get(), arch.get()})
      m->BakeOcclusion();
    return true;
  }();
  (void)baked;
  if (name == "box" || name == "cube") return box;
  if (name == "cylinder") return cylinder;
  if (name == "wedge") return wedge;
  if (name == "bevel") return bevel;
  if (name == "arch") return arch;
  if (name == "wheel") return wheel;
  if (name == "sphere") return sphere;
  if (name == "plane") return plane;
  return nullptr;
}

}  // namespace gl
