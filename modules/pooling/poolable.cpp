/*
 * Recycles copies of templates instead of destroying and creating them. The store keeps one queue
 * of waiting copies per template; a request takes a copy from the queue or instantiates a new one,
 * and a release puts it back. Each copy it creates remembers its template and holds a weak link to
 * its store, so releasing through the copy finds the right queue. The released flag guards against
 * queueing a copy twice.
 */
#include "modules/pooling/poolable.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "framework/debug/debug.h"
#include "modules/pooling/pooled_life.h"

namespace Quorvix::Modules {

ENGINE_DEFINE_TYPE(Poolable, "Poolable") {
    type.Field("onInstantiatedEvent", &Poolable::onInstantiatedEvent)
        .Field("onReleasedEvent", &Poolable::onReleasedEvent)
        .Method("Release", &Poolable::Release);
}

void Poolable::Release(bool worldPositionStays) {
    // Locking keeps the store alive for the whole call, even if a listener drops its last other
    // owner. Once the store is gone, the object is destroyed instead.
    if (auto pool = sourcePool.lock()) {
        pool->Release(this, worldPositionStays);
        return;
    }
    world().Destroy(&gameObject());
}

// The copy is active and marked as in use before listeners run, so one of them may release it
// again at once.
void Poolable::OnInstantiated() {
    gameObject().SetActive(true);
    isReleased = false;
    BeginLifeOf(gameObject());
    onInstantiated.Raise(*this);
    onInstantiatedEvent.Invoke();
}

void Poolable::OnReleased() {
    gameObject().SetActive(false);
    EndLifeOf(gameObject());
    // Set before the events, so a listener that calls Release again is turned away by the store.
    isReleased = true;
    onReleased.Raise(*this);
    onReleasedEvent.Invoke();
}

// --- The store ---------------------------------------------------------------------------------

Poolable::InternalPrefabPool::InternalPrefabPool(engine::World& world, engine::GameObject* anchor)
    : world_(world), anchor_(anchor) {}

engine::GameObject* Poolable::InternalPrefabPool::Anchor() const {
    return anchor_.get();
}

// Null means there is no list for this template, while an empty list means that no copy is
// waiting. The pointer leads into the store and does not survive Clear.
const std::deque<engine::Ref<Poolable>>* Poolable::InternalPrefabPool::WaitingCopies(
    const engine::TemplateRef& prefab) const {
    auto it = pools_.find(prefab);
    return it == pools_.end() ? nullptr : &it->second;
}

Poolable* Poolable::InternalPrefabPool::Instantiate(const engine::TemplateRef& prefab,
                                                    const engine::Vec3& position,
                                                    const engine::Quat& rotation) {
    Debug::Assert(prefab != nullptr, "Cannot instantiate an empty prefab.");
    if (!prefab) return nullptr;

    // The first request creates the list, even though it starts empty; Release depends on finding
    // it.
    auto& waiting = pools_[prefab];
    // Copies destroyed while they waited (by a scene reload, or by hand) are skipped.
    while (!waiting.empty()) {
        Poolable* copy = waiting.front().get();
        // Removed before its listeners run, so a nested request cannot receive the same copy.
        // Copies leave at the front and return at the back, so the longest-waiting one goes first.
        waiting.pop_front();
        if (!copy || copy->gameObject().IsPendingDestroy()) continue;
        // Moved while still inactive, so that activation and listeners see the new placement.
        copy->transform().SetPositionAndRotation(position, rotation);
        copy->OnInstantiated();
        return copy;
    }

    engine::GameObject* anchor = anchor_.get();
    engine::GameObject* object =
        world_.Instantiate(*prefab, position, rotation, anchor ? &anchor->transform() : nullptr);
    if (!object) return nullptr;  // the loader has reported why
    auto* copy = object->GetComponent<Poolable>();
    if (!copy) {
        Debug::LogWarning("The prefab " + prefab->path() + " has no Poolable on its root; one is added.",
                          object);
        copy = object->AddComponent<Poolable>();
    }
    // Both links are set before OnInstantiated, because a listener may release the copy straight
    // away. shared_from_this requires the store to be owned by a shared_ptr.
    copy->sourcePool = shared_from_this();
    copy->basePrefab = prefab;
    copy->OnInstantiated();
    return copy;
}

void Poolable::InternalPrefabPool::Release(Poolable* poolable, bool worldPositionStays) {
    if (!poolable || poolable->IsDestroyed()) return;
    if (!poolable->basePrefab) {
        world_.Destroy(&poolable->gameObject());
        return;
    }
    // A local copy of the key, still usable after the listeners have run, even if one of them
    // destroys the poolable.
    const engine::TemplateRef prefab = poolable->basePrefab;
    Debug::Assert(pools_.contains(prefab), "The pool holds no list for the prefab " + prefab->path() + ".",
                  poolable);
    if (poolable->isReleased) return;
    engine::GameObject* anchor = anchor_.get();
    poolable->transform().SetParent(anchor ? &anchor->transform() : nullptr, worldPositionStays);
    // Lets the check after the listeners notice a copy that was destroyed meanwhile.
    engine::Ref<Poolable> copy(poolable);
    poolable->OnReleased();
    // Looked up again: the return's listeners may have requested other templates. Without a list
    // (after Clear, or a copy of another store) the copy waits here and is never reused.
    auto entry = pools_.find(prefab);
    if (entry != pools_.end() && copy) entry->second.push_back(copy);
}

// Forgets the queues without destroying the copies that were waiting in them.
void Poolable::InternalPrefabPool::Clear() {
    pools_.clear();
}

}  // namespace Quorvix::Modules
