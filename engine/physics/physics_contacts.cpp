// Finding the pairs that touch after a step, and telling the components about changes.
#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Gives the same key whichever way round the pair comes: ids 7 and 3 both ways give 3 in the high
// half and 7 in the low half. Sorting by key therefore sorts by the lower id first, then by the
// higher.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Empties a map node by node: `clear` also zeroes the whole bucket array, which keeps the size
// of the busiest step ever seen, and the trigger pass empties its maps every step.
template <class Map>
void EraseAll(Map& map) {
    for (auto it = map.begin(); it != map.end();) it = map.erase(it);
}

// Bullet's narrowphase is the costly part of a contact test, so the pair rules run first, on the
// broadphase's candidates: `Counts` says whether a pair with that collider could ever count.
template <class Counts>
bool CandidateCounts(const Counts& counts, const btCollisionObject* self, const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self) return false;
    const ColliderRecord* rec = RecordOf(object, -1);
    return rec && counts(*rec);
}

// Collects the colliders that overlap (distance 0 or less) a moved collider's query object.
template <class Counts>
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* self, Counts counts, std::vector<ColliderRecord*>& found)
        : self(self), counts(counts), found(found) {
        // The list is scratch memory shared by both collectors, so starting a new collector wipes
        // the results of the previous one.
        found.clear();
    }
    const btCollisionObject* self;
    Counts counts;
    std::vector<ColliderRecord*>& found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CandidateCounts(counts, self, proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are close but still apart; a positive distance is a gap
        // and does not count as an overlap.
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        auto* rec = RecordOf(other, -1);
        // One pair can report several points in a row, so only the last entry is compared. A
        // repeat that slips through does no harm, since the pair map keeps one entry per key.
        if (rec && (found.empty() || found.back() != rec)) found.push_back(rec);
        return 0;
    }
};

// Collects every collider a moved collider's shape passed on its way from its last pose.
template <class Counts>
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const btCollisionObject* self, Counts counts, std::vector<ColliderRecord*>& found)
        : self(self), counts(counts), found(found) {
        found.clear();
    }
    const btCollisionObject* self;
    Counts counts;
    std::vector<ColliderRecord*>& found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CandidateCounts(counts, self, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (auto* rec = RecordOf(result.m_hitCollisionObject, -1)) found.push_back(rec);
        return m_closestHitFraction;  // unchanged, so that every hit along the way is reported
    }
};

// A collider whose object, or an object above it, is to be destroyed at the end of the frame is
// leaving: a level replaced by a fresh copy of itself must not touch that copy in the steps left.
bool IsLeaving(const ColliderRecord& rec) {
    for (const Transform* t = rec.transform; t; t = t->parent())
        if (t->gameObject().IsPendingDestroy()) return true;
    return false;
}

}  // namespace

bool PhysicsWorld::PairMayCount(const ColliderRecord& a, const ColliderRecord& b) {
    if (&a == &b) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body && a.object == b.object) return false;
    return a.everMoved || b.everMoved;
}

bool PhysicsWorld::PairCounts(const ColliderRecord& a, const ColliderRecord& b) const {
    return PairMayCount(a, b) && ContainsLayer(layerMasks_[a.layer() & 31], b.layer());
}

void PhysicsWorld::FindTriggerPairs() {
    // Only pairs with a collider that moved can change; the rest still touch.
    std::unordered_map<uint64_t, TriggerPair>& touching = scratch_.touching;
    std::unordered_map<uint64_t, TriggerPair>& passed = scratch_.passed;
    EraseAll(touching);
    EraseAll(passed);
    auto consider = [this](ColliderRecord* m, ColliderRecord* o,
                           std::unordered_map<uint64_t, TriggerPair>& into) {
        const uint64_t key = PairKey(m->id, o->id);
        // A leaving collider keeps the pairs it has (they end when it goes) but starts no new one.
        if (!triggerPairs_.count(key) && (IsLeaving(*m) || IsLeaving(*o))) return;
        // try_emplace, not emplace: a pair found again must not cost a node made and freed.
        into.try_emplace(key, m->id < o->id ? TriggerPair{m, o} : TriggerPair{o, m});
    };
    for (ColliderRecord* mover : stepMovers_) {
        auto counts = [this, mover](const ColliderRecord& other) {
            return (mover->isTrigger || other.isTrigger) && PairCounts(*mover, other);
        };
        OverlapCollector overlaps(&mover->queryObject, counts, scratch_.found);
        bullet_->query.contactTest(&mover->queryObject, overlaps);
        for (ColliderRecord* other : overlaps.found) consider(mover, other, touching);

        if (mover->skipSweep || !mover->shape->isConvex()) continue;
        btVector3 travel = mover->pose.getOrigin() - mover->stepStartPose.getOrigin();
        float distance = travel.length();
        if (distance < 1e-5f || distance > maxSweepDistance) continue;
        // What the sweep finds matters only for pairs that neither touch now nor touched before:
        // the others are not run through the narrowphase again.
        auto sweepCounts = [this, mover, &counts, &touching](const ColliderRecord& other) {
            if (!counts(other)) return false;
            const uint64_t key = PairKey(mover->id, other.id);
            return !touching.count(key) && !triggerPairs_.count(key);
        };
        SweepCollector sweep(&mover->queryObject, sweepCounts, scratch_.found);
        bullet_->query.convexSweepTest(static_cast<const btConvexShape*>(mover->shape.get()),
                                       mover->stepStartPose, mover->pose, sweep);
        for (ColliderRecord* other : sweep.found) consider(mover, other, passed);
    }

    // Events in a fixed order (by the colliders' ids), so that runs repeat exactly. A pair that
    // goes on is news only to a component that listens to it every step.
    auto& events = scratch_.events;
    events.clear();
    auto stay = [&](uint64_t key, const TriggerPair& pair) {
        if (AnyoneHears(*pair.a, *pair.b, kHookTriggerStay))
            events.emplace_back(key, MakeEvent(EventKind::Stay, true, *pair.a, *pair.b));
    };
    for (const auto& [key, pair] : triggerPairs_) {
        if (!pair.a->stepMover && !pair.b->stepMover)
            stay(key, pair);
        else if (!touching.count(key))
            events.emplace_back(key, MakeEvent(EventKind::Exit, true, *pair.a, *pair.b));
    }
    for (const auto& [key, pair] : touching) {
        if (triggerPairs_.count(key))
            stay(key, pair);
        else
            events.emplace_back(key, MakeEvent(EventKind::Enter, true, *pair.a, *pair.b));
    }
    for (const auto& [key, pair] : passed)
        if (!touching.count(key) && !triggerPairs_.count(key))
            events.emplace_back(key, MakeEvent(EventKind::EnterExit, true, *pair.a, *pair.b));
    std::sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, event] : events) {
        if (event.kind == EventKind::Exit) triggerPairs_.erase(key);
        pending_.push_back(std::move(event));
    }
    events.clear();
    for (const auto& [key, pair] : touching) triggerPairs_.try_emplace(key, pair);
}

namespace {

// Whether Bullet left an object's contact points as they were in this step (it slept all through
// it, and no manifold of it was dropped or emptied), and the pass's other inputs from it (its
// velocity before the step, its pose) are those of the last pass: the step marks the objects
// where these changed as the dispatcher marks those that lost a manifold.
bool KeptStill(const btCollisionObject* object, int pass) {
    return object && !object->isActive() && object->getUserIndex3() != pass;
}

// The one collider of an object's contact points, or null when its points name one of parts.
ColliderRecord* SinglePartOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        return body->parts.size() == 1 ? body->parts.front() : nullptr;
    }
    return nullptr;
}

// The object of the dynamics world a solid collider's contact points come from.
const btCollisionObject* SolidObjectOf(const ColliderRecord& rec) {
    if (rec.body && rec.body->rigid) return rec.childIndex >= 0 ? rec.body->rigid.get() : nullptr;
    return rec.solidObject.get();
}

}  // namespace

void PhysicsWorld::ReadManifold(btPersistentManifold& manifold, const std::vector<uint64_t>* only) {
    // The points of a manifold mostly belong to one pair of colliders: it is looked up once.
    const ColliderRecord* lastA = nullptr;
    const ColliderRecord* lastB = nullptr;
    CollisionPair* lastPair = nullptr;  // null when the last pair does not count
    bool lastSwapped = false;
    // When neither object has parts to tell apart, every point is of one pair.
    ColliderRecord* const onlyA = SinglePartOf(manifold.getBody0());
    ColliderRecord* const onlyB = SinglePartOf(manifold.getBody1());
    const bool onePair = onlyA && onlyB;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        ColliderRecord* a = onlyA ? onlyA : RecordOf(manifold.getBody0(), point.m_index0);
        ColliderRecord* b = onlyB ? onlyB : RecordOf(manifold.getBody1(), point.m_index1);
        CollisionPair* found = nullptr;
        bool swapped = false;
        if (j > 0 && a == lastA && b == lastB) {
            found = lastPair;
            swapped = lastSwapped;
        } else {
            lastA = a;
            lastB = b;
            lastPair = nullptr;
            if (!a || !b || a->isTrigger || b->isTrigger || !PairCounts(*a, *b)) continue;
            swapped = a->id > b->id;
            ColliderRecord* first = swapped ? b : a;
            ColliderRecord* second = swapped ? a : b;
            const uint64_t key = PairKey(first->id, second->id);
            if (only && std::find(only->begin(), only->end(), key) == only->end()) continue;
            auto [it, added] = collisionPairs_.try_emplace(key);
            found = &it->second;
            if (found->seenStep != collisionStep_) {
                found->seenStep = collisionStep_;
                found->fresh = added;
                found->keepContacts = added || AnyoneHears(*first, *second, kHookCollisionStay);
                found->a = first;
                found->b = second;
                found->contactsOnA.clear();
                found->impulseOnA = Vec3(0);
                found->touching = false;
            }
            lastPair = found;
            lastSwapped = swapped;
        }
        if (!found) {
            if (onePair) return;
            continue;
        }
        CollisionPair& pair = *found;
        // Bullet's normal points from body 1 towards body 0.
        btVector3 normalOnA = point.m_normalWorldOnB;
        btVector3 impulseOnA = normalOnA * point.getAppliedImpulse();
        Vec3 velocityA = a->body && a->body->rigid ? a->body->velocityBeforeStep : Vec3(0);
        Vec3 velocityB = b->body && b->body->rigid ? b->body->velocityBeforeStep : Vec3(0);
        if (swapped) {
            std::swap(a, b);
            std::swap(velocityA, velocityB);
            normalOnA = -normalOnA;
            impulseOnA = -impulseOnA;
        }
        if (pair.keepContacts) {
            ContactPoint contact;
            contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBullet(normalOnA);
            contact.separation = point.getDistance();
            contact.thisCollider = Ref<Collider>(a->collider);
            contact.otherCollider = Ref<Collider>(b->collider);
            pair.contactsOnA.push_back(contact);
        }
        pair.impulseOnA += FromBullet(impulseOnA);
        pair.velocityOfBRelativeToA = velocityB - velocityA;
        pair.touching = pair.touching || point.getDistance() <= 0 || point.getAppliedImpulse() > 0;
        // A pair that goes on and whose points no event carries needs only its velocity, which
        // every point gives alike; its impulse and touch are read only for events with points
        // and for new pairs.
        if (onePair && !pair.keepContacts && !pair.fresh) return;
    }
}

void PhysicsWorld::FindCollisionPairs() {
    // The pairs are updated in place, so a pile of resting pieces allocates nothing per step; a
    // pair's points are kept only when an event will carry them (an enter, or a stay someone hears).
    ++collisionStep_;
    ManifoldWatchingDispatcher& dispatcher = bullet_->dispatcher;
    const int pass = dispatcher.nextPass;
    for (ColliderRecord* mover : stepMovers_)
        if (mover->solidObject) mover->solidObject->setUserIndex3(pass);
    // A manifold between two objects that kept still holds the points the last pass read, and
    // its pairs would come out as they did then: it is not read again (a sleeping pile costs
    // nothing here), and its pairs are held below.
    bool skipped = false;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (KeptStill(manifold->getBody0(), pass) && KeptStill(manifold->getBody1(), pass)) {
            skipped = true;
            continue;
        }
        ReadManifold(*manifold, nullptr);
    }

    // A pair starts when it really touches; once started, it lasts while Bullet keeps its points.
    auto& events = scratch_.events;
    events.clear();
    auto report = [&](uint64_t key, CollisionPair& pair) {
        if (pair.keepContacts) {
            PairEvent e = MakeEvent(pair.fresh ? EventKind::Enter : EventKind::Stay, false, *pair.a, *pair.b);
            e.contactsOnA = pair.contactsOnA;
            e.impulseOnA = pair.impulseOnA;
            e.velocityOfBRelativeToA = pair.velocityOfBRelativeToA;
            events.emplace_back(key, std::move(e));
        }
        pair.fresh = false;
    };
    // Held pairs whose points are wanted again, because a listener to their stays has come.
    std::vector<uint64_t>& reread = scratch_.reread;
    reread.clear();
    for (auto it = collisionPairs_.begin(); it != collisionPairs_.end();) {
        const uint64_t key = it->first;
        CollisionPair& pair = it->second;
        if (pair.seenStep != collisionStep_ && skipped && pair.solidsVersion != solidsVersion_) {
            pair.solidA = SolidObjectOf(*pair.a);
            pair.solidB = SolidObjectOf(*pair.b);
            pair.objectA = pair.a->object;
            pair.objectB = pair.b->object;
            pair.bodyObjectA = pair.a->body ? pair.a->body->object : nullptr;
            pair.bodyObjectB = pair.b->body ? pair.b->body->object : nullptr;
            pair.mayCount = PairMayCount(*pair.a, *pair.b);
            pair.solidsVersion = solidsVersion_;
        }
        if (pair.seenStep != collisionStep_ && skipped && KeptStill(pair.solidA, pass) &&
            KeptStill(pair.solidB, pass) && pair.mayCount &&
            ContainsLayer(layerMasks_[pair.objectA->layer() & 31], pair.objectB->layer())) {
            // Its points were not read: what they gave at the last pass holds, but for a listener
            // that came or went since.
            auto hearsStays = [](const GameObject* object, const GameObject* bodyObject) {
                return object->AnyComponentOverrides(kHookCollisionStay) ||
                       (bodyObject && bodyObject->AnyComponentOverrides(kHookCollisionStay));
            };
            const bool hears =
                hearsStays(pair.objectA, pair.bodyObjectA) || hearsStays(pair.objectB, pair.bodyObjectB);
            if (hears && !pair.keepContacts) {
                reread.push_back(key);
                ++it;
                continue;
            }
            pair.seenStep = collisionStep_;
            if (!hears) pair.contactsOnA.clear();
            pair.keepContacts = hears;
        }
        if (pair.seenStep != collisionStep_) {
            PairEvent e = MakeEvent(EventKind::Exit, false, *pair.a, *pair.b);
            e.velocityOfBRelativeToA = pair.velocityOfBRelativeToA;
            events.emplace_back(key, std::move(e));
            it = collisionPairs_.erase(it);
            continue;
        }
        if (pair.fresh && !pair.touching) {
            it = collisionPairs_.erase(it);
            continue;
        }
        report(key, pair);
        ++it;
    }
    if (!reread.empty()) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (KeptStill(manifold->getBody0(), pass) && KeptStill(manifold->getBody1(), pass))
                ReadManifold(*manifold, &reread);
        }
        for (uint64_t key : reread) {
            auto it = collisionPairs_.find(key);
            if (it == collisionPairs_.end()) continue;
            if (it->second.seenStep == collisionStep_) {
                report(key, it->second);
                continue;
            }
            PairEvent e = MakeEvent(EventKind::Exit, false, *it->second.a, *it->second.b);
            e.velocityOfBRelativeToA = it->second.velocityOfBRelativeToA;
            events.emplace_back(key, std::move(e));
            collisionPairs_.erase(it);
        }
    }
    dispatcher.nextPass = pass == std::numeric_limits<int>::max() ? 1 : pass + 1;
    std::sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, event] : events) pending_.push_back(std::move(event));
    events.clear();
}

// The event holds references and ids, not record pointers, because it may be delivered after a
// collider has left the world and its record is gone. The ids let delivery notice that.
PhysicsWorld::PairEvent PhysicsWorld::MakeEvent(EventKind kind, bool trigger, const ColliderRecord& a,
                                                const ColliderRecord& b) const {
    PairEvent e;
    e.kind = kind;
    e.trigger = trigger;
    e.idA = a.id;
    e.idB = b.id;
    e.a = Ref<Collider>(a.collider);
    e.b = Ref<Collider>(b.collider);
    e.bodyA = Ref<RigidBody>(a.body ? a.body->body : nullptr);
    e.bodyB = Ref<RigidBody>(b.body ? b.body->body : nullptr);
    return e;
}

// Ends the pairs of one collider outside the normal search. It has to run while the record is
// still valid, since MakeEvent reads both records, and it must leave no pair behind, since the
// pairs hold plain pointers to them. The exits are only queued here; DeliverPending calls the
// hooks.
void PhysicsWorld::ExitPairsOf(ColliderRecord& rec) {
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->second.a == &rec || it->second.b == &rec) {
            pending_.push_back(MakeEvent(EventKind::Exit, true, *it->second.a, *it->second.b));
            it = triggerPairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = collisionPairs_.begin(); it != collisionPairs_.end();) {
        if (it->second.a == &rec || it->second.b == &rec) {
            PairEvent e = MakeEvent(EventKind::Exit, false, *it->second.a, *it->second.b);
            e.velocityOfBRelativeToA = it->second.velocityOfBRelativeToA;
            pending_.push_back(std::move(e));
            it = collisionPairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Delivery -----------------------------------------------------------------------------

void PhysicsWorld::DeliverPending() {
    if (delivering_) return;
    delivering_ = true;
    // A hook may put a body to sleep.
    if (!pending_.empty()) sleepersKnown_ = false;
    for (size_t i = 0; i < pending_.size(); ++i) {
        PairEvent event = std::move(pending_[i]);
        if (event.trigger)
            DeliverTrigger(event);
        else
            DeliverCollision(event);
    }
    pending_.clear();
    delivering_ = false;
}

// Calls one hook on the components of the collider's object, then on those of its body's object.
// The first eight receivers fit in a local array, so the usual delivery allocates nothing; the
// ninth, at index 8, is more[0].
template <class Call>
void PhysicsWorld::DeliverToSide(Collider& self, RigidBody* body, ComponentHook hook, const Call& call) {
    // The receivers are chosen before the first call: a hook may add or remove components.
    constexpr size_t kInline = 8;
    std::array<Component*, kInline> inlined;
    std::vector<Component*> more;
    size_t count = 0;
    auto collect = [&](const GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->Overrides(hook)) continue;
            if (count < kInline)
                inlined[count] = c.get();
            else
                more.push_back(c.get());
            ++count;
        }
    };
    collect(self.gameObject());
    // When the body sits on the collider's own object, its components are already collected and
    // must not be called twice.
    if (body && &body->gameObject() != &self.gameObject()) collect(body->gameObject());
    for (size_t i = 0; i < count; ++i) {
        Component* c = i < kInline ? inlined[i] : more[i - kInline];
        // Checked just before each call, as an earlier receiver may have destroyed or disabled
        // this one.
        if (!c->IsDestroyed() && c->IsActiveAndEnabled()) call(*c);
    }
}

bool PhysicsWorld::AnyoneHears(const ColliderRecord& a, const ColliderRecord& b, ComponentHook hook) const {
    auto hears = [hook](const ColliderRecord& rec) {
        if (rec.object->AnyComponentOverrides(hook)) return true;
        return rec.body && rec.body->object->AnyComponentOverrides(hook);
    };
    return hears(a) || hears(b);
}

void PhysicsWorld::DeliverTrigger(const PairEvent& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    // A collider may have left the world, or joined it again under another id, since the event was
    // queued. Only matching ids show that this is still the registration the event was about.
    bool live = a->record_ && a->record_->id == event.idA && b->record_ && b->record_->id == event.idB;
    auto enter = [&] {
        DeliverToSide(*a, event.bodyA.get(), kHookTriggerEnter, [b](Component& c) { c.OnTriggerEnter(*b); });
        DeliverToSide(*b, event.bodyB.get(), kHookTriggerEnter, [a](Component& c) { c.OnTriggerEnter(*a); });
    };
    auto exit = [&] {
        DeliverToSide(*a, event.bodyA.get(), kHookTriggerExit, [b](Component& c) { c.OnTriggerExit(*b); });
        DeliverToSide(*b, event.bodyB.get(), kHookTriggerExit, [a](Component& c) { c.OnTriggerExit(*a); });
    };
    switch (event.kind) {
        case EventKind::Enter:
            if (live) enter();
            break;
        case EventKind::Stay:
            if (live) {
                DeliverToSide(*a, event.bodyA.get(), kHookTriggerStay,
                              [b](Component& c) { c.OnTriggerStay(*b); });
                DeliverToSide(*b, event.bodyB.get(), kHookTriggerStay,
                              [a](Component& c) { c.OnTriggerStay(*a); });
            }
            break;
        // Delivered without the live test: an exit is often queued precisely because a collider is
        // leaving, and its partner still has to hear of it. Both components must still exist,
        // though.
        case EventKind::Exit:
            exit();
            break;
        case EventKind::EnterExit:
            if (!live) break;
            enter();
            // Both sides hear the enter before either hears the exit.
            exit();
            break;
    }
}

void PhysicsWorld::DeliverCollision(const PairEvent& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    bool live = a->record_ && a->record_->id == event.idA && b->record_ && b->record_->id == event.idB;
    // As with triggers, only an exit may reach colliders that are no longer registered.
    if (event.kind != EventKind::Exit && !live) return;
    // The event is stored from a's side, and b gets its mirror image: impulse, relative velocity
    // and contact normals change sign, and the two colliders of each point trade places. A normal
    // of (0, 1, 0) for a becomes (0, -1, 0) for b; point and separation are the same for both.
    auto recordFor = [&](bool forA) {
        Collision c;
        Collider* other = forA ? b : a;
        c.collider = Ref<Collider>(other);
        c.gameObject = Ref<GameObject>(&other->gameObject());
        c.rigidbody = forA ? event.bodyB : event.bodyA;
        c.contacts = event.contactsOnA;
        c.impulse = forA ? event.impulseOnA : -event.impulseOnA;
        c.relativeVelocity = forA ? event.velocityOfBRelativeToA : -event.velocityOfBRelativeToA;
        if (!forA)
            for (ContactPoint& p : c.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        return c;
    };
    // Both views are made before the first hook runs, so what a's listeners do to the objects
    // cannot alter what b's listeners are told.
    Collision forA = recordFor(true);
    Collision forB = recordFor(false);
    switch (event.kind) {
        case EventKind::Enter:
            DeliverToSide(*a, event.bodyA.get(), kHookCollisionEnter,
                          [&](Component& c) { c.OnCollisionEnter(forA); });
            DeliverToSide(*b, event.bodyB.get(), kHookCollisionEnter,
                          [&](Component& c) { c.OnCollisionEnter(forB); });
            break;
        case EventKind::Stay:
            DeliverToSide(*a, event.bodyA.get(), kHookCollisionStay,
                          [&](Component& c) { c.OnCollisionStay(forA); });
            DeliverToSide(*b, event.bodyB.get(), kHookCollisionStay,
                          [&](Component& c) { c.OnCollisionStay(forB); });
            break;
        case EventKind::Exit:
        case EventKind::EnterExit:
            DeliverToSide(*a, event.bodyA.get(), kHookCollisionExit,
                          [&](Component& c) { c.OnCollisionExit(forA); });
            DeliverToSide(*b, event.bodyB.get(), kHookCollisionExit,
                          [&](Component& c) { c.OnCollisionExit(forB); });
            break;
    }
}

}  // namespace engine
