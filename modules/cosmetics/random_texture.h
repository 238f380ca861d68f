// Puts a texture chosen at random into one texture property of one of its renderer's materials.
// The renderer's own copy of the material is changed, so other objects that share the material
// keep theirs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace Quorvix::Modules {

class RandomTexture : public engine::Component {
    ENGINE_OBJECT(RandomTexture, engine::Component)

    static constexpr const char* TEXTURES_WARNING =
        "textures array must contain at least one texture and no null texture.";
    static constexpr const char* MATERIAL_INDEX_WARNING =
        "materialIndex must be a valid material index for this renderer.";
    // {0}: the material index, {1}: the property name.
    static constexpr const char* PROPERTY_WARNING =
        "The material {0}'s shader doesn't have a texture property called {1}, so RandomTexture can't work "
        "propertly.";

    // Sets a random texture; false (with a warning, the material unchanged) when the textures, the
    // material index or the property name is not usable.
    bool RandomizeTexture();
    // The same without result, for scene-wired events.
    void RandomizeTextureNoReturn() { RandomizeTexture(); }
    // The texture property names of the shared material at `materialIndex`; empty when the index
    // is not valid.
    std::vector<std::string> TexturePropertyNames() const;

    // The renderer to change; the one on this object when left empty.
    engine::Ref<engine::Renderer> renderer;
    std::vector<engine::TextureRef> textures;
    int materialIndex = 0;
    std::string texturePropertyName = "_BaseMap";
    bool randomizeOnAwake = true;

protected:
    void OnCreate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    bool ValidMaterialIndex() const;
};

}  // namespace Quorvix::Modules
