/*
 * Manages the materials of drawn components and turns a mesh with its materials into draw items.
 * Enabling a renderer registers it with Graphics. A mesh name is resolved to a built-in mesh at
 * creation or when set, and the bounds and draws then work from that stored mesh. One list holds
 * either shared or own materials, and a flag tells which. Gaps in the data show as a magenta
 * placeholder, and validation reports some of them in words.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/render/graphics.h"

namespace engine {

ENGINE_DEFINE_TYPE(Renderer, "Renderer") {
    type.Field("materials", &Renderer::materials_).Field("sortingOrder", &Renderer::sortingOrder);
}

ENGINE_DEFINE_TYPE(MeshRenderer, "MeshRenderer") {
    type.Field("mesh", &MeshRenderer::meshName);
}

const Material& PlaceholderMaterial() {
    static const std::shared_ptr<Material> placeholder =
        Material::Create(Color::Magenta(), ShaderKind::Unlit);
    return *placeholder;
}

namespace {
// The first three columns are the object's axes in world space, so their lengths are its scales.
// For scales 1, 3 and 2 the result is 3, which keeps a bounding sphere around an unevenly scaled
// mesh.
float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}
}  // namespace

// --- Renderer -------------------------------------------------------------------------------

void Renderer::SetSharedMaterials(std::vector<MaterialRef> list) {
    materials_ = std::move(list);
    // Clearing the flag makes the next materials() call clone the new list, so edits don't reach
    // other renderers using the same files.
    ownsMaterials_ = false;
}

std::vector<MaterialRef> Renderer::materials() {
    // Clones replace the shared entries in place, so drawing uses them from then on. Null slots
    // stay null to keep the list aligned with the sub-meshes.
    if (!ownsMaterials_) {
        for (MaterialRef& m : materials_)
            if (m) m = CloneAsset(*m);
        ownsMaterials_ = true;
    }
    // The vector is a copy but its pointers are not: editing a returned material shows at once,
    // while replacing an entry takes SetMaterials.
    return materials_;
}

void Renderer::SetMaterials(std::vector<MaterialRef> list) {
    materials_ = std::move(list);
    // The given materials count as this renderer's own, so materials() will hand them back without
    // cloning.
    ownsMaterials_ = true;
}

MaterialRef Renderer::material() {
    // Even asking for just the first material clones the whole list on the first call.
    auto list = materials();
    return list.empty() ? nullptr : list.front();
}

void Renderer::GetWorldBounds(Vec3& center, float& radius) const {
    center = transform().position();
    radius = 0;
}

void Renderer::OnEnable() {
    if (auto* g = world().Get<Graphics>()) g->Add(*this);
}

void Renderer::OnDisable() {
    if (auto* g = world().Get<Graphics>()) g->Remove(*this);
}

// --- MeshRenderer ---------------------------------------------------------------------------

void MeshRenderer::OnCreate() {
    ResolveMesh();
}

void MeshRenderer::ResolveMesh() {
    // An empty name leaves a mesh set in code untouched.
    if (meshName.empty() || meshName == resolvedName_) return;
    // Recorded before the lookup, so an unknown name warns once and is not looked up again until
    // the name changes.
    resolvedName_ = meshName;
    mesh_ = BuiltinMesh(meshName);
    if (!mesh_) {
        log::Warning("MeshRenderer on '" + gameObject().name() + "': no mesh named '" + meshName +
                     "'; drawing a magenta placeholder cube");
    }
}

void MeshRenderer::SetMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    // Both names are cleared so that ResolveMesh won't replace this mesh, and a later SetMeshName
    // with the former name resolves afresh.
    meshName.clear();
    resolvedName_.clear();
}

void MeshRenderer::SetMeshName(const std::string& name) {
    meshName = name;
    ResolveMesh();
}

const Mesh* MeshRenderer::mesh() const {
    return mesh_ ? mesh_.get() : nullptr;
}

void MeshRenderer::GetWorldBounds(Vec3& center, float& radius) const {
    // Without a mesh the bounds are those of the placeholder cube, matching what CollectDraws
    // adds.
    const Mesh* m = mesh_ ? mesh_.get() : BuiltinMesh("cube").get();
    const Mat4& world = transform().localToWorldMatrix();
    center = Vec3(world * Vec4(m->boundsCenter, 1));
    radius = m->boundsRadius * MaxScale(world);
}

void MeshRenderer::CollectDraws(DrawList& list) const {
    const Mat4& model = transform().localToWorldMatrix();
    if (!mesh_) {
        // An unknown mesh name shows as a magenta cube where the object is.
        DrawItem item;
        item.mesh = BuiltinMesh("cube").get();
        item.material = &PlaceholderMaterial();
        item.model = model;
        item.sortPosition = Vec3(model[3]);
        list.Add(std::move(item));
        return;
    }
    // A mesh without sub-meshes still gets one item, with sub-mesh index 0.
    const size_t subMeshes = std::max<size_t>(1, mesh_->subMeshes.size());
    for (size_t i = 0; i < subMeshes; ++i) {
        DrawItem item;
        item.mesh = mesh_.get();
        item.subMesh = static_cast<uint32_t>(i);
        // A short list or a null slot falls back to the placeholder: with two sub-meshes and one
        // material, the second sub-mesh draws magenta.
        const Material* m = i < materials_.size() ? materials_[i].get() : nullptr;
        item.material = m ? m : &PlaceholderMaterial();
        item.transparent = item.material->IsTransparent();
        item.model = model;
        // Column 3 is the object's origin, so all sub-meshes of one object sort from the same
        // point.
        item.sortPosition = Vec3(model[3]);
        item.sortingOrder = sortingOrder;
        list.Add(std::move(item));
    }
}

void Renderer::Validate(ValidationReport& report) const {
    for (const MaterialRef& m : materials_) {
        if (!m) continue;
        for (const auto& [property, texture] : m->textures) {
            // A texture without a path names no file to look for.
            if (!texture || texture->path().empty()) continue;
            try {
                // Called for its exception alone; catching it inside the loop lets the remaining
                // textures be checked too.
                world().assets().Resolve(texture->path());
            } catch (const std::exception& e) {
                report.Problem(*this, "texture '" + texture->path() + "' of " + property + ": " + e.what());
            }
        }
    }
}

void MeshRenderer::Validate(ValidationReport& report) const {
    Renderer::Validate(report);
    if (!meshName.empty() && !BuiltinMesh(meshName))
        report.Problem(*this, "no mesh named '" + meshName + "'");
    if (materials_.empty()) report.Problem(*this, "no materials: the mesh draws as a magenta placeholder");
}

}  // namespace engine
