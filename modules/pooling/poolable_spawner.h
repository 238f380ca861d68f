// Hands out a copy of one pooled template at its own place on request, through the scene's
// PrefabPoolManager (found on creation).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/template.h"

namespace Quorvix::Modules {

class Poolable;
class PrefabPoolManager;

class PoolableSpawner : public engine::Component {
    ENGINE_OBJECT(PoolableSpawner, engine::Component)

    // A copy at the spawner's world position and rotation, made its child when `setAsChild`. Null
    // (reported) when the scene has no pool manager or no template is set.
    Poolable* Spawn();
    // Spawn without a result, for scene-wired and animation events.
    void SpawnNoReturn() { Spawn(); }

    // What Spawn hands out.
    engine::TemplateRef poolableToSpawn;
    // Make every spawned copy a child of the spawner, keeping its world placement.
    bool setAsChild = false;

protected:
    void OnCreate() override;
    void Validate(engine::ValidationReport& report) const override;

private:
    engine::Ref<PrefabPoolManager> poolMgr;
};

}  // namespace Quorvix::Modules
