/*
 * Samples a spline path into frames, turns them into a two-sided strip of vertices and draws the
 * result as an ordinary mesh. Bounds and draw requests both go through Refresh, which rebuilds the
 * strip when its recorded inputs differ from the current ones and hands it to the base class. The
 * cached state is mutable because these requests are const.
 */
#include "engine/render/ribbon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/spline/spline_path.h"

namespace engine {

ENGINE_DEFINE_TYPE(TrackRibbon, "TrackRibbon") {
    type.Field("path", &TrackRibbon::path)
        .Field("width", &TrackRibbon::width)
        .Field("samplesPerUnit", &TrackRibbon::samplesPerUnit)
        .Field("uvPerUnit", &TrackRibbon::uvPerUnit)
        .Field("heightOffset", &TrackRibbon::heightOffset);
}

Mesh BuildRibbonMesh(const std::vector<SplineFrame>& frames, float width, float uvPerUnit) {
    Mesh mesh;
    mesh.name = "ribbon";
    // One frame has no length to span, so the mesh stays empty with version 0.
    if (frames.size() < 2) return mesh;
    const float half = width * 0.5f;
    float travelled = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const SplineFrame& f = frames[i];
        // Texture v follows the distance between frames, not their count, so uneven spacing
        // doesn't stretch the pattern. At 0.25 repeats per unit, 4 units advance v by 1.
        if (i > 0) travelled += glm::length(f.position - frames[i - 1].position);
        const float v = travelled * uvPerUnit;
        mesh.AddVertex(f.position - f.right * half, f.up, {0, v});
        mesh.AddVertex(f.position + f.right * half, f.up, {1, v});
    }
    for (uint32_t i = 0; i + 1 < frames.size(); ++i) {
        // a and b are the left and right edge of this frame, c and d those of the next; two
        // triangles sharing the diagonal a-d fill the gap.
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh.AddTriangle(a, b, d);
        mesh.AddTriangle(a, d, c);
    }
    mesh.RecalculateBounds();
    return mesh;
}

void TrackRibbon::Refresh() const {
    const SplinePath* p = path.get();
    if (!p || !p->IsValid()) {
        // Dropping the mesh makes the callers draw nothing, and forces a rebuild once the path is
        // valid again.
        built_.reset();
        return;
    }
    const Vec4 settings{width, samplesPerUnit, uvPerUnit, heightOffset};
    // Sampling is costly and Refresh runs for bounds as well as draws, so unchanged points,
    // transforms and settings keep the mesh. A new input to the mesh must join this comparison, or
    // changing it would have no effect.
    if (built_ && builtPoints_ == p->points() && builtPathVersion_ == p->transform().Version() &&
        builtOwnVersion_ == transform().Version() && builtSettings_ == settings)
        return;
    const double length = p->Length();
    // Intervals plus one gives the frames: length 10 at 2 per unit makes 21. The lower limit of 2
    // also keeps the division by samples - 1 valid.
    const int samples =
        std::clamp(static_cast<int>(std::ceil(length * std::max(0.01f, samplesPerUnit))) + 1, 2, 20000);
    std::vector<SplineFrame> frames;
    frames.reserve(static_cast<size_t>(samples));
    // The mesh lives in this object's space, so that it is drawn where the path is.
    for (int i = 0; i < samples; ++i) {
        SplineFrame f = p->FrameAt(static_cast<double>(i) / (samples - 1));
        // The offset is added before the conversion, while position and up are still in the path's
        // space.
        f.position = transform().InverseTransformPoint(f.position + f.up * heightOffset);
        // Normalized again because the conversion may change the length, which would alter the
        // strip's width.
        f.right = glm::normalize(transform().InverseTransformDirection(f.right));
        f.up = glm::normalize(transform().InverseTransformDirection(f.up));
        frames.push_back(f);
    }
    built_ = std::make_shared<Mesh>(BuildRibbonMesh(frames, width, uvPerUnit));
    builtPoints_ = p->points();
    builtPathVersion_ = p->transform().Version();
    builtOwnVersion_ = transform().Version();
    builtSettings_ = settings;
    // SetMesh also clears the mesh name, so the base class draws this strip rather than a
    // built-in.
    const_cast<TrackRibbon*>(this)->SetMesh(built_);
}

void TrackRibbon::GetWorldBounds(Vec3& center, float& radius) const {
    Refresh();
    if (!built_) {
        center = transform().position();
        radius = 0;
        return;
    }
    MeshRenderer::GetWorldBounds(center, radius);
}

void TrackRibbon::CollectDraws(DrawList& list) const {
    Refresh();
    // built_ must be tested here: Refresh leaves the base class's mesh alone when the path is
    // invalid, so the base would draw the last strip or a placeholder cube.
    if (built_) MeshRenderer::CollectDraws(list);
}

void TrackRibbon::Validate(ValidationReport& report) const {
    if (!path) report.Problem(*this, "no spline path to lay the ribbon along");
}

}  // namespace engine
