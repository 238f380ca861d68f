// The base of everything drawn in the 3D view, and the mesh renderer.
//
// A renderer has a list of materials aligned with its mesh's sub-meshes. `sharedMaterials` are
// the materials as the data file names them, shared with every other renderer using the same
// files. `materials()` gives this renderer's own copies (made on first use), so changing their
// colour or textures affects this renderer only; `SetMaterials` gives a changed list back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Renderer : public Component {
    ENGINE_OBJECT(Renderer, Component)

    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> list);
    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

    // This renderer's own materials: copies of the shared ones, made on the first call.
    std::vector<MaterialRef> materials();
    void SetMaterials(std::vector<MaterialRef> list);
    // The first of this renderer's own materials (null when the list is empty).
    MaterialRef material();

    // The world bounding sphere used for culling; radius 0 when there is nothing to draw.
    virtual void GetWorldBounds(Vec3& center, float& radius) const;
    // Adds this frame's draws to `list`.
    virtual void CollectDraws(DrawList& list) const = 0;
    // Reports texture files of its materials that cannot be found.
    void Validate(ValidationReport& report) const override;

    int sortingOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<MaterialRef> materials_;
    bool ownsMaterials_ = false;
};

class MeshRenderer : public Renderer {
    ENGINE_OBJECT(MeshRenderer, Renderer)

    // The mesh drawn: a built-in by name, or one set in code (a ribbon, for instance).
    const Mesh* mesh() const;
    void SetMesh(MeshRef mesh);
    // Sets a built-in mesh by name; an unknown name warns and draws the placeholder.
    void SetMeshName(const std::string& name);

    void GetWorldBounds(Vec3& center, float& radius) const override;
    void CollectDraws(DrawList& list) const override;
    void Validate(ValidationReport& report) const override;

    // A built-in mesh name (see BuiltinMesh); empty when the mesh is set in code.
    std::string meshName = "cube";

protected:
    void OnCreate() override;

private:
    void ResolveMesh();
    MeshRef mesh_;
    std::string resolvedName_;
};

// The magenta material drawn where a renderer has none, so that a gap in the data shows.
const Material& PlaceholderMaterial();

}  // namespace engine
