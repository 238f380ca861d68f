// Shows a sprite chosen at random from a list on the sprite renderer of its object, on creation.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace Quorvix::Modules {

class RandomSprite : public engine::Component {
    ENGINE_OBJECT(RandomSprite, engine::Component)

    std::vector<engine::TextureRef> randomSpriteList;

protected:
    void OnCreate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace Quorvix::Modules
