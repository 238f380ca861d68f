/*
 * Registers the material's fields and checks texture properties against a fixed list of names.
 * SetTexture asks HasTexture, which searches the list for the current shader, before it writes to
 * the map; GetTexture reads the map directly. The shared white material is made through Create on
 * first use.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/type_builder.h"

ENGINE_ENUM_NAMES(engine::ShaderKind, {{engine::ShaderKind::Lit, "Lit"},
                                       {engine::ShaderKind::Unlit, "Unlit"},
                                       {engine::ShaderKind::Particle, "Particle"}});

namespace engine {

ENGINE_DEFINE_TYPE(Material, "Material") {
    type.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("textures", &Material::textures)
        .Field("transparent", &Material::transparent)
        .Field("fog", &Material::fog)
        .Field("textureScale", &Material::textureScale)
        .Field("textureScroll", &Material::textureScroll);
}

const std::vector<std::string>& Material::TexturePropertyNames(ShaderKind) {
    static const std::vector<std::string> names = {"_BaseMap"};
    return names;
}

std::shared_ptr<Material> Material::Create(Color c, ShaderKind s) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shader = s;
    return m;
}

const Material& Material::UnlitTransparent() {
    // Built once; the static pointer owns it, so the returned reference stays valid between calls.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Create(Color::White(), ShaderKind::Unlit);
        mat->transparent = true;
        return mat;
    }();
    return *m;
}

bool Material::HasTexture(const std::string& property) const {
    const auto& names = TexturePropertyNames(shader);
    return std::find(names.begin(), names.end(), property) != names.end();
}

TextureRef Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    // A missing entry and an entry holding null give the same answer.
    return it == textures.end() ? nullptr : it->second;
}

bool Material::SetTexture(const std::string& property, TextureRef texture) {
    // Checked first because operator[] below would insert an entry for an unknown name.
    if (!HasTexture(property)) return false;
    textures[property] = std::move(texture);
    return true;
}

}  // namespace engine
