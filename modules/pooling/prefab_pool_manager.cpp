/*
 * Ties the lifetime of the scene's pool store to its manager and lets spawners draw copies from
 * it. A spawner looks the manager up once, in its own creation step, and every Spawn then goes
 * through the manager's Instantiate to the store. Before OnCreate and after OnDestroyed the
 * manager has no store, and requests made then yield null.
 */
#include "modules/pooling/prefab_pool_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/core/game_instance.h"
#include "framework/debug/debug.h"
#include "modules/pooling/poolable_spawner.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(PrefabPoolManager, "PrefabPoolManager") {}

ENGINE_DEFINE_TYPE(PoolableSpawner, "PoolableSpawner") {
    type.Field("poolableToSpawn", &PoolableSpawner::poolableToSpawn)
        .Field("setAsChild", &PoolableSpawner::setAsChild)
        .Method("SpawnNoReturn", &PoolableSpawner::SpawnNoReturn);
}

void PrefabPoolManager::OnCreate() {
    Manager::OnCreate();
    pool = std::make_shared<InternalPrefabPool>(world(), &gameObject());
}

// Copies hold the store through a weak pointer, so they don't keep it alive once the manager lets
// go of it here.
void PrefabPoolManager::OnDestroyed() {
    if (pool) pool->Clear();
    pool.reset();
    Manager::OnDestroyed();
}

void PoolableSpawner::OnCreate() {
    poolMgr = Framework::GameInstance::GetManager<PrefabPoolManager>(true);
}

Poolable* PoolableSpawner::Spawn() {
    PrefabPoolManager* manager = poolMgr.get();
    if (!manager) {
        Debug::LogError(
            "There is no PrefabPoolManager in the scene: " + gameObject().name() + " cannot spawn.", this);
        return nullptr;
    }
    Poolable* copy =
        manager->Instantiate<Poolable>(poolableToSpawn, transform().position(), transform().rotation());
    // The store has already placed the copy, so reparenting must keep the world placement, or the
    // spawner's own offset would be applied on top.
    if (copy && setAsChild) copy->transform().SetParent(&transform(), true);
    return copy;
}

void PoolableSpawner::Validate(engine::ValidationReport& report) const {
    if (!poolableToSpawn) report.Problem(*this, "poolableToSpawn is missing: it spawns nothing");
}

}  // namespace Quorvix::Modules
