// A scene with a game instance, a gameflow manager, a pool manager and the tween facility, and
// small pooled templates made in code.
#pragma once

#include <memory>
#include <string>

#include "engine/data/template.h"
#include "engine/tween/tween_system.h"
#include "modules/pooling/prefab_pool_manager.h"
#include "modules/support/scene_fixture.h"

namespace modules_testing {

// A template whose root carries a Poolable and the given extra components, with `children` empty
// children under it.
inline engine::TemplateRef PooledTemplate(const std::string& name,
                                          engine::Json extraComponents = engine::Json::array(),
                                          int children = 0, bool active = true) {
    engine::Json components = engine::Json::array({{{"type", "Poolable"}}});
    for (auto& c : extraComponents) components.push_back(c);
    engine::Json root = {{"name", name}, {"active", active}, {"components", components}};
    if (children > 0) {
        root["children"] = engine::Json::array();
        for (int i = 0; i < children; ++i)
            root["children"].push_back({{"name", name + "Part" + std::to_string(i)}});
    }
    return std::make_shared<engine::Template>(name + ".template.json", root);
}

class PoolFixture : public SceneFixture {
public:
    PoolFixture() {
        tweens = &world.AddSubsystem<engine::TweenSystem>(world);
        poolMgr = AddManager<Quorvix::Modules::PrefabPoolManager>();
        StartGameflow();
    }

    engine::TweenSystem* tweens = nullptr;
    Quorvix::Modules::PrefabPoolManager* poolMgr = nullptr;
};

}  // namespace modules_testing
