/*
 * Chooses a texture from a list and writes it into a named property of one material of a renderer.
 * RandomizeTexture checks the textures, the material index and the property in that order against
 * the shared materials, and asks for the renderer's own materials only once all three pass.
 * TexturePropertyNames uses the same index check but changes nothing.
 */
#include "modules/cosmetics/random_texture.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "framework/debug/debug.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(RandomTexture, "RandomTexture") {
    type.Field("renderer", &RandomTexture::renderer)
        .Field("textures", &RandomTexture::textures)
        .Field("materialIndex", &RandomTexture::materialIndex)
        .Field("texturePropertyName", &RandomTexture::texturePropertyName)
        .Field("randomizeOnAwake", &RandomTexture::randomizeOnAwake)
        .Method("RandomizeTextureNoReturn", &RandomTexture::RandomizeTextureNoReturn);
}

namespace {

// Fills both placeholders of PROPERTY_WARNING. Each must stay in that text: if one were gone, find
// would give npos and replace would throw std::out_of_range.
std::string PropertyWarning(int materialIndex, const std::string& property) {
    std::string text = RandomTexture::PROPERTY_WARNING;
    text.replace(text.find("{0}"), 3, std::to_string(materialIndex));
    text.replace(text.find("{1}"), 3, property);
    return text;
}

}  // namespace

void RandomTexture::OnCreate() {
    if (!renderer) renderer = GetComponent<engine::Renderer>();
    if (randomizeOnAwake) RandomizeTexture();
}

// Guards each indexing of sharedMaterials() in this class. With two materials, indices 0 and 1
// pass while -1 and 2 fail; a renderer that is absent or whose sharedMaterial() is null fails
// before the index is looked at.
bool RandomTexture::ValidMaterialIndex() const {
    const engine::Renderer* r = renderer.get();
    if (!r || !r->sharedMaterial()) return false;
    return materialIndex >= 0 && materialIndex < static_cast<int>(r->sharedMaterials().size());
}

bool RandomTexture::RandomizeTexture() {
    bool texturesUsable = !textures.empty();
    // One null entry makes the whole list unusable, even if the draw might have missed it.
    for (const auto& t : textures) texturesUsable = texturesUsable && t != nullptr;
    if (!texturesUsable) {
        Debug::LogWarning(TEXTURES_WARNING, this);
        return false;
    }
    if (!ValidMaterialIndex()) {
        Debug::LogWarning(MATERIAL_INDEX_WARNING, this);
        return false;
    }
    engine::Renderer& target = *renderer.get();
    const engine::MaterialRef& shared = target.sharedMaterials()[materialIndex];
    if (!shared || !shared->HasTexture(texturePropertyName)) {
        Debug::LogWarning(PropertyWarning(materialIndex, texturePropertyName), this);
        return false;
    }
    // The vector is a local copy, but its entries refer to the materials themselves, so SetTexture
    // takes effect without writing the list back.
    std::vector<engine::MaterialRef> own = target.materials();
    own[materialIndex]->SetTexture(texturePropertyName,
                                   textures[world().random().Range(0, static_cast<int>(textures.size()))]);
    return true;
}

std::vector<std::string> RandomTexture::TexturePropertyNames() const {
    if (!ValidMaterialIndex()) return {};
    const engine::MaterialRef& shared = renderer->sharedMaterials()[materialIndex];
    return shared ? engine::Material::TexturePropertyNames(shared->shader) : std::vector<std::string>{};
}

void RandomTexture::Validate(engine::ValidationReport& report) const {
    if (textures.empty()) report.Problem(*this, TEXTURES_WARNING);
    for (const auto& t : textures)
        if (!t) report.Problem(*this, TEXTURES_WARNING);
    // Only a negative index is reported here; the upper bound depends on the renderer's materials
    // and is tested by ValidMaterialIndex at run time.
    if (materialIndex < 0) report.Problem(*this, MATERIAL_INDEX_WARNING);
}

}  // namespace Quorvix::Modules
