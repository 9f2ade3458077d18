#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace gl {

class Texture;

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // How much of the sky reaches this point (1 all of it, 0 none): darker under a body, in a
  // wheel arch, at a trunk's foot. Models bring it baked; the built-in shapes a simple one.
  float occlusion = 1.f;
  // Linear rgba that the lit shader multiplies the material's colour by: painted or baked
  // detail a model brings without a texture. White leaves the material as it is.
  glm::vec4 color{1.f};
};

// A run of whole triangles drawn with one material slot: `first` and `count` in indices.
struct SubMesh {
  uint32_t first = 0;
  uint32_t count = 0;
};

// Triangles on the CPU; the renderer uploads them once per `id`.
class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  // Empty for a shape of one part (every material slot draws all of it); otherwise slot i
  // draws part i, and parts past the last slot take the last slot's material.
  std::vector<SubMesh> parts;
  uint64_t id() const { return id_; }
  glm::vec3 boundsMin{0}, boundsMax{0};
  void RecalculateBounds();
  // Gives every triangle its own corners and face normal: the faceted low-poly look.
  void Facet();
  // Gives every shared vertex the area-weighted average of its triangles' normals, each turned
  // the way the vertex's old normal points: ground that rolls instead of breaking into facets.
  void Smooth();
  // A simple occlusion for a generated shape, in its own space: the lower in its height a
  // vertex is, the darker (a part sitting on another, a trunk's foot), and faces that look
  // down darker still (under a body, inside an arch).
  void BakeOcclusion();

  // Unit shapes centred on the origin: box 1x1x1, cylinder and sphere of diameter 1 (the
  // cylinder stands along +Y, height 1), plane 10x10 on the XZ plane facing +Y.
  static std::shared_ptr<Mesh> Box();
  static std::shared_ptr<Mesh> Cylinder(int segments = 12);
  static std::shared_ptr<Mesh> Sphere(int segments = 12);
  static std::shared_ptr<Mesh> Plane(int cells = 10);
  // A unit block whose cross-section is `profile` (convex, (z, y) points within -0.5..0.5),
  // running from x -0.5 to 0.5: wedges and bevelled bodies for the cars.
  static std::shared_ptr<Mesh> Prism(const std::vector<glm::vec2>& profile,
                                     const std::string& name);
  // A half ring over the origin, outer diameter 1, x from -0.5 to 0.5: a wheel arch.
  static std::shared_ptr<Mesh> Arch(int segments = 6);
  // A flat ribbon along the points (their own heights), `width` across, u across and v along
  // in widths so a texture repeats square. A closed ribbon joins the last point to the first.
  // `across` strips side by side let a ribbon draped over ground follow its camber.
  static std::shared_ptr<Mesh> Ribbon(const std::vector<glm::vec3>& points, float width,
                                      bool closed, int across = 1);
  // A smooth grid `size.x` by `size.z` centred on the origin, heights from the red channel of
  // the heightmap times `size.y` (or gentle noise without one).
  static std::shared_ptr<Mesh> Terrain(const Texture* heightmap, glm::vec3 size, int resolution,
                                       uint32_t seed);
  // A smooth grid over world-space samples (samples x samples, row by row along X), split on
  // the same diagonal as the physics height field so the two surfaces agree.
  static std::shared_ptr<Mesh> HeightGrid(const std::vector<glm::vec3>& points, int samples);
  // By name (shared): "box", "cylinder", "sphere", "plane", "wedge" (full height at -z sloping
  // to nothing at +z: a bonnet or a windscreen), "bevel" (a box with its top edges cut back, the
  // front one longer: a cabin), "arch" (a wheel arch) and "wheel" (a rounder cylinder); null
  // for any other name.
  static std::shared_ptr<Mesh> BuiltIn(const std::string& name);

 private:
  uint64_t id_;
};

}  // namespace gl
