// A colour pickup: picking it adds one unit of weight to every bucket on the pole whose colour
// matches its own.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/data/template.h"
#include "game/config/colors.h"
#include "modules/scoring/pickable.h"

namespace engine {
class TextMesh;
class GameObject;
class Renderer;
class World;
}  // namespace engine

class ColorBucketPickableConfig;

class ColorBucketPickable : public Quorvix::Modules::Pickable {
    ENGINE_OBJECT(ColorBucketPickable, Quorvix::Modules::Pickable)

    // Copies the pickup template into the active scene, gives the copy a weight of 1 and
    // `bucketColor`, and paints the second material of its body with the palette colour. The
    // configuration is accepted for callers that have one and is not used. Null (reported) when
    // the template is empty or cannot be built. The caller places the copy.
    static engine::GameObject* Create(engine::World& world,
                                      ColorBucketPickableConfig* colorBucketPickableConfig,
                                      const engine::TemplateRef& pickablePrefab, Colors bucketColor);

    void SetValues(int32_t weight, Colors bucketColor);
    // The base pick (events), then one unit of weight to the buckets of this colour, whatever
    // the weight setting holds.
    void Pick(engine::GameObject* pickedBy) override;

    int32_t Weight() const { return _weight; }
    Colors BucketColor() const { return _bucketColor; }

    // The visible body; its second material shows the pickup's colour.
    engine::Ref<engine::Renderer> colorRender;
    // A label that shows the shape of the pickup's colour (ColorSymbol); may be empty.
    engine::Ref<engine::TextMesh> symbolText;
    int32_t _weight = 0;
    Colors _bucketColor = Colors::Yellow;
    // Offered to level content.
    engine::Ref<ColorBucketPickableConfig> config;

    void Validate(engine::ValidationReport& report) const override;
};
