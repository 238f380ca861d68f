/*
 * Builds colour pickups from a template and turns a pick into weight on the pole. Create
 * instantiates the template, stores weight and colour on the copy, then gives it the colour's
 * symbol and palette material. Pick runs the base pick, writes a trace entry and asks the
 * BarManager for one unit of weight in the stored colour, so that colour decides both the look and
 * the buckets that gain. The config component's type and its setter are defined here as well.
 */
#include "game/pickups/color_bucket_pickable.h"

#include "engine/text/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "framework/debug/debug.h"
#include "game/bar/bar_manager.h"
#include "game/config/game_config_manager.h"
#include "game/pickups/color_bucket_pickable_config.h"

ENGINE_DEFINE_TYPE(ColorBucketPickable, "ColorBucketPickable") {
    type.Field("colorRender", &ColorBucketPickable::colorRender)
        .Field("symbolText", &ColorBucketPickable::symbolText)
        .Field("_weight", &ColorBucketPickable::_weight)
        .Field("_bucketColor", &ColorBucketPickable::_bucketColor)
        .Field("config", &ColorBucketPickable::config);
}

ENGINE_DEFINE_TYPE(ColorBucketPickableConfig, "ColorBucketPickableConfig") {
    type.Field("blueColor", &ColorBucketPickableConfig::blueColor)
        .Field("yellowColor", &ColorBucketPickableConfig::yellowColor)
        .Field("colorBucketPickablePrefab", &ColorBucketPickableConfig::colorBucketPickablePrefab)
        .Field("weight", &ColorBucketPickableConfig::weight)
        .Field("colorBucket", &ColorBucketPickableConfig::colorBucket);
}

void ColorBucketPickableConfig::SetWeightAndColor(Colors bucketColor, int32_t value) {
    colorBucket = bucketColor;
    weight = value;
}

engine::GameObject* ColorBucketPickable::Create(engine::World& world, ColorBucketPickableConfig*,
                                                const engine::TemplateRef& pickablePrefab,
                                                Colors bucketColor) {
    if (!pickablePrefab) {
        Quorvix::Debug::LogError("ColorBucketPickable: no pickup template is set; nothing is created.");
        return nullptr;
    }
    engine::GameObject* object = world.Instantiate(*pickablePrefab);
    if (!object) return nullptr;

    auto* pickable = object->GetComponent<ColorBucketPickable>();
    if (!pickable) {
        Quorvix::Debug::LogError("ColorBucketPickable: the template '" + pickablePrefab->path() +
                                 "' has no ColorBucketPickable on its root.");
        // The copy already exists in the world, so it is returned for the caller to place or
        // remove. A non-null result therefore does not prove that the object carries a
        // ColorBucketPickable.
        return object;
    }
    // These replace whatever weight and colour the template holds.
    pickable->_weight = 1;
    pickable->_bucketColor = bucketColor;

    if (auto* symbol = pickable->symbolText.get()) symbol->SetText(ColorSymbol(bucketColor));
    auto* body = pickable->colorRender.get();
    // Without a palette material or a body the copy keeps its template look, but it still counts
    // as bucketColor when picked.
    auto palette = GameConfigManager::GetMaterial(bucketColor);
    if (body && palette) {
        auto materials = body->materials();
        // Index 1 is the painted slot, so at least two materials are needed; a body with one is
        // left as it is. The whole list goes back through SetMaterials, which keeps the other
        // slots' entries.
        if (materials.size() > 1) {
            materials[1] = palette;
            body->SetMaterials(materials);
        } else {
            Quorvix::Debug::LogWarning("ColorBucketPickable: the body has no second material to paint.",
                                       pickable);
        }
    }
    return object;
}

// Changes the stored values only: the symbol and the body's material stay as they were. Pick
// follows the new colour.
void ColorBucketPickable::SetValues(int32_t weight, Colors bucketColor) {
    _weight = weight;
    _bucketColor = bucketColor;
}

void ColorBucketPickable::Pick(engine::GameObject* pickedBy) {
    // The base pick comes first, so its listeners run before this pick's weight is added to the
    // bar.
    Pickable::Pick(pickedBy);
    world().trace().Write("picked", {{"object", gameObject().name()},
                                     {"color", ColorName(_bucketColor)},
                                     {"by", pickedBy ? pickedBy->name() : std::string()}});
    if (auto* manager = BarManager::Instance())
        manager->AddWeight(1, _bucketColor);
    else
        Quorvix::Debug::LogError("ColorBucketPickable: there is no BarManager; the pick adds no weight.",
                                 this);
}

void ColorBucketPickable::Validate(engine::ValidationReport& report) const {
    if (!colorRender) report.Problem(*this, "colorRender must be set: its second material shows the colour");
}
