// The scene's pool manager: owns the scene's pool store, anchored on the manager's own object, and
// hands out copies of templates in the world or placed on the UI.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/data/template.h"
#include "framework/core/manager.h"
#include "modules/pooling/poolable.h"
#include "modules/ui_placement/ui_utility.h"

namespace Quorvix::Modules {

class PrefabPoolManager : public Framework::Manager {
    ENGINE_OBJECT(PrefabPoolManager, Framework::Manager)

    // A copy at a world position and rotation (the origin and no rotation by default), as T; null
    // when the template is empty or its Poolable is not a T.
    template <class T = Poolable>
    T* Instantiate(const engine::TemplateRef& prefab, const engine::Vec3& position = {0, 0, 0},
                   const engine::Quat& rotation = engine::Quat(1, 0, 0, 0)) {
        if (!pool) return nullptr;
        return engine::Cast<T>(pool->Instantiate(prefab, position, rotation));
    }

    // A copy placed on the UI, under the UI manager, over a screen point (pixels from the bottom
    // left) or over the screen point of a world point. A copy whose root is not a UI rectangle is
    // reported and handed out unplaced.
    template <class T = Poolable>
    T* InstantiateUIElementAtScreenPos(const engine::TemplateRef& uiElementPrefab,
                                       const engine::Vec2& screenPosition,
                                       UIUtility::AnchorPoint anchorPoint) {
        T* copy = Instantiate<T>(uiElementPrefab);
        if (!copy) return nullptr;
        if (auto* rect = UIUtility::PutUnderUIManager(copy->gameObject()))
            UIUtility::MoveUIElementAtScreenPos(rect, screenPosition, anchorPoint);
        return copy;
    }
    template <class T = Poolable>
    T* InstantiateUIElementAtWorldPos(const engine::TemplateRef& uiElementPrefab,
                                      const engine::Vec3& worldPosition, UIUtility::AnchorPoint anchorPoint) {
        T* copy = Instantiate<T>(uiElementPrefab);
        if (!copy) return nullptr;
        if (auto* rect = UIUtility::PutUnderUIManager(copy->gameObject()))
            UIUtility::MoveUIElementAtWorldPos(rect, worldPosition, anchorPoint);
        return copy;
    }

    // Back to the store, keeping the world placement.
    template <class T>
    void Release(T* poolable) {
        if (pool) pool->Release(poolable, true);
    }

    // The store; null before the manager's creation step.
    InternalPrefabPool* Pool() const { return pool.get(); }

protected:
    // The manager's creation step, then the store anchored on this object.
    void OnCreate() override;
    // The store goes with the manager: copies still handed out are destroyed when returned.
    void OnDestroyed() override;

private:
    std::shared_ptr<InternalPrefabPool> pool;
};

}  // namespace Quorvix::Modules
