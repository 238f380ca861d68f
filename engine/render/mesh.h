// Triangle geometry on the CPU: vertices, indices and the sub-meshes a renderer's material list
// lines up with. Triangles wind counter-clockwise as seen from their front side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Ranges of `indices`; material i of a renderer draws sub-mesh i.
    std::vector<SubMesh> subMeshes;

    // Starts a new sub-mesh at the current end of the index list.
    void BeginSubMesh();
    // Adds a triangle, turning it so that it faces the way its vertices' normals point.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    // Recomputes the bounding sphere; call after changing vertices.
    void RecalculateBounds();

    Vec3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;
    // A number unique across all meshes and changes, so GPU copies know to upload again.
    uint64_t version = 0;
};

using MeshRef = std::shared_ptr<const Mesh>;

// The built-in meshes by name: "cube" (1 x 1 x 1), "sphere" (diameter 1), "cylinder" and "capsule"
// (height 2, diameter 1, along y), "plane" (10 x 10 facing +y), "quad" (1 x 1 facing -z, toward a
// camera looking along +z); and two with a second sub-mesh for a second material: "bucket" (an
// open pail of height 2, diameter 1, along y; sub-mesh 1 is its fill) and "pickup" (a ball of
// diameter 1; sub-mesh 1 is a band round its middle). Null for any other name.
MeshRef BuiltinMesh(const std::string& name);
const std::vector<std::string>& BuiltinMeshNames();

}  // namespace engine
