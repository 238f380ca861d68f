// A flat ribbon laid along a spline path: the visible surface of a track.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline_curve.h"

namespace engine {

class SplinePath;

// A strip `width` wide centred on the frames, facing their up direction, with v running along the
// strip at `uvPerUnit` repeats per world unit. Positions are taken as they are (no transform).
Mesh BuildRibbonMesh(const std::vector<SplineFrame>& frames, float width, float uvPerUnit);

// Draws the ribbon of a spline path with its materials; rebuilt when the path or either object
// moves or changes. The ribbon is drawn where the path is, wherever this object sits.
class TrackRibbon : public MeshRenderer {
    ENGINE_OBJECT(TrackRibbon, MeshRenderer)
    TrackRibbon() { meshName.clear(); }

    void GetWorldBounds(Vec3& center, float& radius) const override;
    void CollectDraws(DrawList& list) const override;
    void Validate(ValidationReport& report) const override;

    Ref<SplinePath> path;
    float width = 3;
    // Frames sampled per world unit of path length (at least two over the whole path).
    float samplesPerUnit = 2;
    float uvPerUnit = 0.25f;
    // Raises the ribbon above the path along its up direction.
    float heightOffset = 0;

private:
    void Refresh() const;
    mutable std::shared_ptr<Mesh> built_;
    mutable std::vector<Vec3> builtPoints_;
    mutable uint64_t builtPathVersion_ = ~uint64_t{0};
    mutable uint64_t builtOwnVersion_ = ~uint64_t{0};
    mutable Vec4 builtSettings_{-1};
};

}  // namespace engine
