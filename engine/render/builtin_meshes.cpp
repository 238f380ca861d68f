// The built-in meshes, built once on first use.
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/mesh.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

void AddQuad(Mesh& m, Vec3 center, Vec3 right, Vec3 up, Vec3 normal) {
    uint32_t a = m.AddVertex(center - right - up, normal, {0, 0});
    uint32_t b = m.AddVertex(center + right - up, normal, {1, 0});
    uint32_t c = m.AddVertex(center + right + up, normal, {1, 1});
    uint32_t d = m.AddVertex(center - right + up, normal, {0, 1});
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
}

Mesh MakeCube() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    return m;
}

// Appends a surface of revolution about y: `profile(t)` gives (radius, height, normal radius
// part, normal y part) for t in 0..1 from bottom to top.
void AddRevolved(Mesh& m, int segments, int rings, const std::function<Vec4(float)>& profile) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        Vec4 p = profile(t);
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * 2 * kPi;
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            Vec3 n = glm::normalize(Vec3(dir.x * p.z, p.w, dir.z * p.z) + Vec3(0, 1e-6f, 0));
            m.AddVertex({dir.x * p.x, p.y, dir.z * p.x}, n, {u, t});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            uint32_t b = a + 1, c = a + row, d = a + row + 1;
            if (m.vertices[a].position != m.vertices[c].position) m.AddTriangle(a, b, d);
            if (m.vertices[a].position != m.vertices[c].position) m.AddTriangle(a, d, c);
        }
}

Mesh Revolve(int segments, int rings, const std::function<Vec4(float)>& profile) {
    Mesh m;
    AddRevolved(m, segments, rings, profile);
    return m;
}

void AddDisc(Mesh& m, float y, float radius, float ny, int segments) {
    uint32_t center = m.AddVertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        m.AddVertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                    {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        m.AddTriangle(center, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

Mesh MakeSphere() {
    return Revolve(24, 16, [](float t) {
        float phi = -kPi / 2 + t * kPi;
        return Vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
    });
}

Mesh MakeCylinder() {
    Mesh m = Revolve(24, 1, [](float t) { return Vec4(0.5f, -1 + 2 * t, 1, 0); });
    AddDisc(m, 1, 0.5f, 1, 24);
    AddDisc(m, -1, 0.5f, -1, 24);
    return m;
}

Mesh MakeCapsule() {
    // Two half spheres of radius 0.5 joined by a straight part; total height 2.
    return Revolve(24, 18, [](float t) {
        if (t < 1.0f / 3.0f) {
            float phi = -kPi / 2 + (t * 3) * (kPi / 2);
            return Vec4(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
        }
        if (t <= 2.0f / 3.0f) return Vec4(0.5f, -0.5f + (t - 1.0f / 3.0f) * 3, 1, 0);
        float phi = ((t - 2.0f / 3.0f) * 3) * (kPi / 2);
        return Vec4(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
    });
}

// An open pail (height 2, diameter 1, along y) in two parts: sub-mesh 0 is the wall, seen from
// outside and inside, with its bottom; sub-mesh 1 is the fill, a disc just below the rim, so a
// second material colours what the pail holds.
Mesh MakeBucket() {
    constexpr float kOuter = 0.5f, kInner = 0.44f, kFillHeight = 0.7f;
    Mesh m;
    AddRevolved(m, 24, 1, [](float t) { return Vec4(kOuter, -1 + 2 * t, 1, 0); });
    // The inside faces the axis; the profile runs top to bottom so the rows stay ordered.
    AddRevolved(m, 24, 1, [](float t) { return Vec4(kInner, 1 - 2 * t, -1, 0); });
    AddRevolved(m, 24, 1, [](float t) { return Vec4(kInner + (kOuter - kInner) * t, 1, 0, 1); });
    AddDisc(m, -1, kOuter, -1, 24);
    m.BeginSubMesh();
    AddDisc(m, kFillHeight, kInner, 1, 24);
    return m;
}

// A rod (height 2, diameter 1, along y) in two parts: sub-mesh 0 is the half below its middle
// (y < 0), sub-mesh 1 the half above, each with its end cap, so each half can carry its own
// material (the balance pole shows a bucket's colour on each side).
Mesh MakePole() {
    Mesh m = Revolve(24, 1, [](float t) { return Vec4(0.5f, -1 + t, 1, 0); });
    AddDisc(m, -1, 0.5f, -1, 24);
    m.BeginSubMesh();
    AddRevolved(m, 24, 1, [](float t) { return Vec4(0.5f, t, 1, 0); });
    AddDisc(m, 1, 0.5f, 1, 24);
    return m;
}

// A ball (diameter 1) in two parts: sub-mesh 0 is the top and bottom, sub-mesh 1 a wide band
// round the middle, so a second material shows the ball's colour.
Mesh MakePickup() {
    constexpr float kBand = kPi / 5;  // half the band's angle, from the equator
    auto arc = [](float from, float to) {
        return [from, to](float t) {
            float phi = from + t * (to - from);
            return Vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
        };
    };
    // Pickups are small on screen and many at once, so they use fewer facets than the sphere;
    // an even ring count keeps the equator (and so the bounds) exact.
    constexpr int kSegments = 16, kRings = 4;
    Mesh m;
    AddRevolved(m, kSegments, kRings, arc(-kPi / 2, -kBand));
    AddRevolved(m, kSegments, kRings, arc(kBand, kPi / 2));
    m.BeginSubMesh();
    AddRevolved(m, kSegments, kRings, arc(-kBand, kBand));
    return m;
}

Mesh MakePlane() {
    Mesh m;
    AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

const std::map<std::string, std::function<Mesh()>>& Builders() {
    static const std::map<std::string, std::function<Mesh()>> builders = {
        {"cube", MakeCube},       {"sphere", MakeSphere}, {"cylinder", MakeCylinder},
        {"capsule", MakeCapsule}, {"plane", MakePlane},   {"quad", MakeQuad},
        {"bucket", MakeBucket},   {"pickup", MakePickup}, {"pole", MakePole},
    };
    return builders;
}
}  // namespace

MeshRef BuiltinMesh(const std::string& name) {
    static std::map<std::string, MeshRef> built;
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    auto builder = Builders().find(name);
    if (builder == Builders().end()) return nullptr;
    auto mesh = std::make_shared<Mesh>(builder->second());
    mesh->name = name;
    mesh->RecalculateBounds();
    built[name] = mesh;
    return mesh;
}

const std::vector<std::string>& BuiltinMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, _] : Builders()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace engine
