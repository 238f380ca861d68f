/*
 * Builds indexed triangle geometry by appending. Vertices come first, since AddTriangle reads
 * their positions and normals to choose the winding; each triangle then extends the last sub-mesh.
 * RecalculateBounds comes last, fitting the sphere and stamping a new version.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
uint64_t NextVersion() {
    static std::atomic<uint64_t> counter{0};
    // Counting starts at 1, so a stamped mesh differs from the default version 0.
    return ++counter;
}
}  // namespace

void Mesh::BeginSubMesh() {
    subMeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
}

uint32_t Mesh::AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (subMeshes.empty()) BeginSubMesh();
    const Vertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    // With +z away from the viewer, a triangle that looks counter-clockwise from its front has
    // its geometric cross product pointing away from the front.
    Vec3 cross = glm::cross(vb.position - va.position, vc.position - va.position);
    Vec3 normal = va.normal + vb.normal + vc.normal;
    // With normals (0,0,-1), corners (0,0,0), (1,0,0), (0,1,0) give cross (0,0,1) and a dot of -3,
    // so the order stays; a positive dot swaps two corners.
    if (glm::dot(cross, normal) > 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
    subMeshes.back().indexCount += 3;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter = Vec3(0);
        boundsRadius = 0;
        version = NextVersion();
        return;
    }
    Vec3 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    // Squared distances need a single square root at the end: a 1 x 1 x 1 cube gives 0.75, so the
    // radius is about 0.866.
    float r2 = 0;
    for (const Vertex& v : vertices)
        r2 = std::max(r2, glm::dot(v.position - boundsCenter, v.position - boundsCenter));
    boundsRadius = std::sqrt(r2);
    version = NextVersion();
}

}  // namespace engine
