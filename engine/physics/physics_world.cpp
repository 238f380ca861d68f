#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

int ColliderRecord::layer() const {
    return object->layer();
}

// Reads the component's present flag, not whether a Bullet body exists: a dynamic body without
// colliders has no rigid, and after a switch the two differ until RebuildBody runs.
bool BodyRecord::dynamic() const {
    return !body->isKinematic();
}

// Finds the collider behind a Bullet object. For a body's compound, childIndex picks the part; an
// index out of range, such as -1, falls back to the first part. Returns null for a null object, a
// body without solid parts or an object of neither kind.
ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->parts.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(body->parts.size())) childIndex = 0;
        return body->parts[childIndex];
    }
    return nullptr;
}

namespace {

int LayerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer())->layer();
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        return body->object->layer();
    }
    return 0;
}

// The centre goes through the full transform, scale included, but the pose itself holds only
// rotation and position. Scale has to be built into the shape, which is why a change of scale
// needs a new one.
btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(collider.center())));
}

// A collider placed exactly at its body's pose (the usual case) needs no multiply on write-back:
// `pose * identity` is `pose` up to the sign of zero entries, which no later step reads.
bool IsExactIdentity(const btTransform& t) {
    const auto is = [](btScalar v, btScalar want) { return v == want && !std::signbit(v); };
    for (int r = 0; r < 3; ++r) {
        if (!is(t.getOrigin()[r], 0)) return false;
        for (int c = 0; c < 3; ++c)
            if (!is(t.getBasis()[r][c], r == c ? 1 : 0)) return false;
    }
    return true;
}

btTransform BodyPose(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// The compound's inertia; a body with no solid part turns like a ball of radius 0.5.
btVector3 BodyInertia(const BodyRecord& rec, float mass) {
    // The fallback is the solid ball's 0.4 x mass x radius squared: with radius 0.5 and mass 10
    // that is 1 on each axis. Left at zero, Bullet would not let the body turn at all.
    btVector3 inertia(0, 0, 0);
    if (rec.compound->getNumChildShapes() > 0)
        rec.compound->calculateLocalInertia(mass, inertia);
    else
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    return inertia;
}

template <class T>
void EraseValue(std::vector<T>& list, const T& value) {
    std::erase(list, value);
}

}  // namespace

bool LayerOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept each other. Solids have group StaticFilter and a mask without it, so
    // two of them are turned down here before any layer is looked up.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // One lookup is enough because IgnoreLayerCollision keeps the matrix symmetric.
    return ContainsLayer((*masks)[LayerOf(oa) & 31], LayerOf(ob));
}

// --- Construction and settings ------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorlds>()) {
    layerMasks_.fill(kAllLayers);
    bullet_->filter.masks = &layerMasks_;
    bullet_->dynamics.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    bullet_->dynamics.setGravity(ToBullet(gravity_));
    // Still solids are asleep and their boxes are updated when they move (PlaceCollider), so a
    // step does not touch the thousands of pieces that wait to be hit.
    bullet_->dynamics.setForceUpdateAllAabbs(false);
    // Balance is kept by RebalanceQueryTrees; one incremental pass per step is enough.
    bullet_->queryBroadphase.m_fupdates = 0;
    // The query world keeps no pairs: see BulletWorlds::UpdateQueryTrees.
    bullet_->queryBroadphase.m_deferedcollide = true;
}

void PhysicsWorld::RebalanceQueryTrees() {
    // Bullet's trees stay balanced only when rebuilt: colliders added in a row along a track (a
    // level being loaded) otherwise make a list of them, and every query walks it. Rebuild, let
    // the new colliders reach the tree of still ones (two passes), and rebuild that.
    btDbvtBroadphase& trees = bullet_->queryBroadphase;
    trees.optimize();
    bullet_->UpdateQueryTrees();
    bullet_->UpdateQueryTrees();
    trees.optimize();
    // The dynamics world's trees suffer the same; its pairs are kept, so only rebuild them.
    bullet_->broadphase.optimize();
    addedSinceRebalance_ = 0;
}

PhysicsWorld::~PhysicsWorld() {
    // The World has destroyed every component (with their hooks) before its subsystems, so the
    // records left here are only Bullet's: take them out of the worlds before these go.
    for (auto& [body, record] : bodies_)
        if (record->rigid) bullet_->dynamics.removeRigidBody(record->rigid.get());
    for (auto& [collider, record] : colliders_) {
        if (record->solidObject) bullet_->dynamics.removeCollisionObject(record->solidObject.get());
        bullet_->query.removeCollisionObject(&record->queryObject);
    }
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity)) {
        log::Warning("refused a gravity that is not a finite number");
        return;
    }
    gravity_ = gravity;
    bullet_->dynamics.setGravity(ToBullet(gravity));
    // Bullet's setGravity passes over sleeping bodies. Applying the settings to each one hands
    // over the new value, respects useGravity_ and wakes the body so that it reacts.
    for (auto& [body, record] : bodies_)
        if (record->rigid) ApplyBodySettings(*record);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::Warning("layers are 0 to 31; ignored a collision matrix change for " + std::to_string(a) +
                     " and " + std::to_string(b));
        return;
    }
    // Clears or sets one bit and leaves the others alone. Ignoring layers 3 and 5 clears bit 5 in
    // row 3 and bit 3 in row 5, so the answer is the same whichever layer comes first.
    auto set = [ignore](LayerMask& mask, int bit) {
        mask = ignore ? mask & ~(1u << bit) : mask | (1u << bit);
    };
    set(layerMasks_[a], b);
    set(layerMasks_[b], a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // A layer out of range counts as not ignored, without a warning.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !ContainsLayer(layerMasks_[a], b);
}

LayerMask PhysicsWorld::LayerCollisionMask(int layer) const {
    // Unlike the pair calls, this wraps the layer into 0..31: 33 reads row 1 and -1 reads row 31.
    return layerMasks_[static_cast<unsigned>(layer) & 31u];
}

size_t PhysicsWorld::DynamicBodyCount() const {
    size_t n = 0;
    // Counts bodies that exist in Bullet, so kinematic ones and those without colliders are left
    // out.
    for (auto& [body, record] : bodies_) n += record->rigid ? 1 : 0;
    return n;
}

// --- Colliders ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.collider = &collider;
    rec.object = &collider.gameObject();
    rec.id = nextColliderId_++;
    rec.transform = &collider.transform();
    rec.isTrigger = collider.isTrigger();
    triggerCount_ += rec.isTrigger ? 1 : 0;
    rec.shapeScale = rec.transform->lossyScale();
    rec.shape = collider.MakeShape(rec.shapeScale);
    rec.pose = ColliderPose(collider);
    rec.stepStartPose = rec.pose;
    rec.queryObject.setCollisionShape(rec.shape.get());
    rec.queryObject.setWorldTransform(rec.pose);
    rec.queryObject.setUserPointer(&rec);
    rec.queryObject.setUserIndex(kColliderObject);
    bullet_->query.addCollisionObject(&rec.queryObject);
    if (++addedSinceRebalance_ >= kRebalanceEvery) RebalanceQueryTrees();
    collider.record_ = &rec;
    colliders_.emplace(&collider, std::move(owned));
    collidersByTransform_[rec.transform].push_back(&rec);
    rec.transform->AddWatcher();
    AttachCollider(rec);
    // Its first contact pass finds what it already overlaps.
    rec.stepMover = true;
    stepMovers_.push_back(&rec);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    // Done first, while the record still has its body, shape and place in the worlds.
    ExitPairsOf(*rec);
    DetachCollider(*rec);
    triggerCount_ -= rec->isTrigger ? 1 : 0;
    bullet_->query.removeCollisionObject(&rec->queryObject);
    EraseValue(movedColliders_, rec);
    EraseValue(stepMovers_, rec);
    // Several colliders can share a transform, so only this record is taken out; the map entry
    // goes with the last one.
    auto& onTransform = collidersByTransform_[rec->transform];
    EraseValue(onTransform, rec);
    if (onTransform.empty()) collidersByTransform_.erase(rec->transform);
    rec->transform->RemoveWatcher();
    collider.record_ = nullptr;
    // This frees the record, so every pointer to it must be gone by now. DeliverPending follows
    // once the collider is fully unregistered.
    colliders_.erase(&collider);
    DeliverPending();
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    bool wasTrigger = rec->isTrigger;
    // The solid object or the body's compound uses the old shape, so the collider is detached
    // before that shape is replaced.
    DetachCollider(*rec);
    rec->isTrigger = collider.isTrigger();
    triggerCount_ += (rec->isTrigger ? 1 : 0) - (wasTrigger ? 1 : 0);
    rec->shapeScale = rec->transform->lossyScale();
    // Held until the function returns, because queryObject still points at the old shape until the
    // new one is set.
    auto old = std::move(rec->shape);
    rec->shape = collider.MakeShape(rec->shapeScale);
    rec->queryObject.setCollisionShape(rec->shape.get());
    rec->pose = ColliderPose(collider);
    rec->queryObject.setWorldTransform(rec->pose);
    bullet_->query.updateSingleAabb(&rec->queryObject);
    AttachCollider(*rec);
    // A collider that stops being a trigger leaves its trigger pairs, and the other way round.
    if (wasTrigger != rec->isTrigger) ExitPairsOf(*rec);
    // Queued for the next step's pair search even if it did not move, since its new shape may
    // touch other things.
    if (!rec->stepMover) {
        rec->stepMover = true;
        stepMovers_.push_back(rec);
    }
    DeliverPending();
}

RigidBody* PhysicsWorld::FindOwnerBody(const Collider& collider) const {
    // The nearest body wins, starting with the collider's own object and climbing the parents. A
    // body without a record is passed over, so AddBody must set record_ before looking for
    // colliders, and RemoveBody must clear it before attaching them again.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        RigidBody* body = t->gameObject().GetComponent<RigidBody>();
        if (body && body->record_) return body;
    }
    return nullptr;
}

void PhysicsWorld::AttachCollider(ColliderRecord& rec) {
    ++solidsVersion_;
    RigidBody* owner = FindOwnerBody(*rec.collider);
    rec.body = owner ? owner->record_ : nullptr;
    if (rec.body) {
        rec.body->colliders.push_back(&rec);
        rec.everMoved = true;
    }
    if (rec.body && rec.body->dynamic()) {
        BuildDynamicBody(*rec.body);
        return;
    }
    if (rec.isTrigger) return;
    // A solid that dynamic bodies can hit: static, or kinematic when its body says so.
    rec.solidObject = std::make_unique<btCollisionObject>();
    rec.solidObject->setCollisionShape(rec.shape.get());
    rec.solidObject->setWorldTransform(rec.pose);
    rec.solidObject->setUserPointer(&rec);
    rec.solidObject->setUserIndex(kColliderObject);
    rec.solidObject->setCollisionFlags(rec.body ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                : btCollisionObject::CF_STATIC_OBJECT);
    rec.solidObject->setActivationState(ISLAND_SLEEPING);
    bullet_->dynamics.addCollisionObject(rec.solidObject.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::DetachCollider(ColliderRecord& rec) {
    ++solidsVersion_;
    if (rec.solidObject) {
        bullet_->dynamics.removeCollisionObject(rec.solidObject.get());
        rec.solidObject.reset();
    }
    BodyRecord* body = rec.body;
    rec.body = nullptr;
    rec.childIndex = -1;
    if (!body) return;
    EraseValue(body->colliders, &rec);
    if (body->dynamic()) BuildDynamicBody(*body);
}

// --- Bodies -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.record_) return;
    if (!(std::isfinite(body.mass_) && body.mass_ > 0)) {
        log::Warning("rigid body on '" + body.gameObject().name() +
                     "' has a mass that is not positive; using 1");
    }
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    rec.body = &body;
    rec.object = &body.gameObject();
    rec.transform = &body.transform();
    body.record_ = &rec;
    bodies_.emplace(&body, std::move(owned));
    bodiesByTransform_[rec.transform] = &rec;
    rec.transform->AddWatcher();
    ReattachCollidersUnder(*rec.transform);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyRecord* rec = body.record_;
    if (!rec) return;
    if (rec->rigid) {
        body.velocity_ = FromBullet(rec->rigid->getLinearVelocity());
        body.angularVelocity_ = FromBullet(rec->rigid->getAngularVelocity());
    }
    // A copy, because DetachCollider removes entries from the body's own list while the loop runs.
    auto colliders = rec->colliders;
    for (ColliderRecord* c : colliders) DetachCollider(*c);
    DestroyDynamicBody(*rec);
    EraseValue(movedBodies_, rec);
    bodiesByTransform_.erase(rec->transform);
    rec->transform->RemoveWatcher();
    body.record_ = nullptr;
    bodies_.erase(&body);
    // With the record gone, each collider goes to the next body above it or becomes static.
    for (ColliderRecord* c : colliders) AttachCollider(*c);
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
    BodyRecord* rec = body.record_;
    if (!rec) return;
    ++solidsVersion_;
    auto colliders = rec->colliders;
    for (ColliderRecord* c : colliders) {
        if (c->solidObject) {
            bullet_->dynamics.removeCollisionObject(c->solidObject.get());
            c->solidObject.reset();
        }
        c->body = nullptr;
    }
    rec->colliders.clear();
    DestroyDynamicBody(*rec);
    for (ColliderRecord* c : colliders) AttachCollider(*c);
}

void PhysicsWorld::ReattachCollidersUnder(Transform& root) {
    for (Collider* c : root.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRecord* rec = c->record_;
        if (!rec) continue;
        RigidBody* owner = FindOwnerBody(*c);
        BodyRecord* ownerRecord = owner ? owner->record_ : nullptr;
        // A collider below a nearer body keeps its owner and needs no rebuild.
        if (ownerRecord == rec->body) continue;
        DetachCollider(*rec);
        AttachCollider(*rec);
    }
}

void PhysicsWorld::DestroyDynamicBody(BodyRecord& rec) {
    ++solidsVersion_;
    if (!rec.rigid) return;
    rec.body->velocity_ = FromBullet(rec.rigid->getLinearVelocity());
    rec.body->angularVelocity_ = FromBullet(rec.rigid->getAngularVelocity());
    bullet_->dynamics.removeRigidBody(rec.rigid.get());
    rec.rigid.reset();
    rec.compound.reset();
    rec.parts.clear();
}

void PhysicsWorld::BuildDynamicBody(BodyRecord& rec) {
    DestroyDynamicBody(rec);
    if (rec.colliders.empty()) return;
    btTransform bodyPose = BodyPose(*rec.transform);
    btTransform toLocal = bodyPose.inverse();
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.colliders.size()));
    rec.parts.clear();
    for (ColliderRecord* c : rec.colliders) {
        c->pose = ColliderPose(*c->collider);
        c->localToBody = toLocal * c->pose;
        c->localIsIdentity = IsExactIdentity(c->localToBody);
        c->childIndex = -1;
        // A trigger follows the body and reports overlaps; it never pushes.
        if (c->isTrigger) continue;
        c->childIndex = static_cast<int>(rec.parts.size());
        rec.parts.push_back(c);
        rec.compound->addChildShape(c->localToBody, c->shape.get());
    }
    RigidBody& body = *rec.body;
    btVector3 inertia = BodyInertia(rec, body.simulatedMass());
    btRigidBody::btRigidBodyConstructionInfo info(body.simulatedMass(), nullptr, rec.compound.get(), inertia);
    info.m_startWorldTransform = bodyPose;
    rec.rigid = std::make_unique<btRigidBody>(info);
    rec.rigid->setUserPointer(&rec);
    rec.rigid->setUserIndex(kBodyObject);
    bullet_->dynamics.addRigidBody(rec.rigid.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    rec.rigid->setLinearVelocity(ToBullet(body.velocity_));
    rec.rigid->setAngularVelocity(ToBullet(body.angularVelocity_));
    ApplyBodySettings(rec);
    rec.rigid->activate(true);
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& rec) {
    if (!rec.rigid) return;
    RigidBody& body = *rec.body;
    btRigidBody& rb = *rec.rigid;
    btVector3 inertia = BodyInertia(rec, body.simulatedMass());
    // Mass goes in before gravity, because Bullet turns the acceleration into a force with the
    // mass it has at that moment.
    rb.setMassProps(body.simulatedMass(), inertia);
    rb.updateInertiaTensor();
    if (body.useGravity_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBullet(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    // Bullet's damping keeps (1 - d)^dt of the velocity per step; drag keeps 1 / (1 + drag x dt).
    auto damping = [this](float drag) {
        // Solving for d gives 1 - keep^(1 / dt). With drag 1 and a step of 0.02, keep is about
        // 0.980 and d about 0.63. Before the first step, 1/60 stands in for the step length.
        float dt = dampingStep_ > 0 ? dampingStep_ : 1.0f / 60.0f;
        float keep = 1.0f / (1.0f + drag * dt);
        return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
    };
    rb.setDamping(damping(body.drag_), damping(body.angularDrag_));
    rb.setSleepingThresholds(body.sleepThreshold_, body.sleepThreshold_);
    rb.activate(true);
}

// --- Following transforms -----------------------------------------------------------------

void PhysicsWorld::OnTransformChanged(Transform& transform) {
    // Poses written by WriteBackDynamicBodies came from Bullet and must not be queued as moves;
    // the next sync would place and wake those bodies again.
    if (writingBack_) return;
    // The pending flags keep a record from being queued twice, however often its transform changes
    // before the next sync.
    if (auto it = collidersByTransform_.find(&transform); it != collidersByTransform_.end())
        for (ColliderRecord* rec : it->second)
            if (!rec->pendingSync) {
                rec->pendingSync = true;
                movedColliders_.push_back(rec);
            }
    if (auto it = bodiesByTransform_.find(&transform); it != bodiesByTransform_.end())
        if (!it->second->pendingPlace) {
            it->second->pendingPlace = true;
            movedBodies_.push_back(it->second);
        }
}

void PhysicsWorld::MarkTeleported(Transform& transform) {
    // Only sets the flag on the colliders of the object and its children; the move itself still
    // has to arrive through OnTransformChanged.
    for (Collider* c : transform.gameObject().GetComponentsInChildren<Collider>())
        if (c->record_) c->record_->skipSweep = true;
}

void PhysicsWorld::SyncTransforms() {
    sleepersKnown_ = false;  // bodies may have fallen asleep since the last sync
    auto colliders = std::move(movedColliders_);
    movedColliders_.clear();
    for (ColliderRecord* rec : colliders) {
        rec->pendingSync = false;
        // A move may be a new parent, and with it a new body.
        RigidBody* owner = FindOwnerBody(*rec->collider);
        if ((owner ? owner->record_ : nullptr) != rec->body) {
            DetachCollider(*rec);
            AttachCollider(*rec);
        }
        if (rec->body && rec->body->rigid) {
            if (!rec->body->pendingPlace) {
                rec->body->pendingPlace = true;
                movedBodies_.push_back(rec->body);
            }
        } else {
            PlaceCollider(*rec);
        }
    }
    auto bodies = std::move(movedBodies_);
    movedBodies_.clear();
    for (BodyRecord* body : bodies) {
        body->pendingPlace = false;
        if (body->rigid) PlaceDynamicBody(*body);
    }
}

void PhysicsWorld::PlaceCollider(ColliderRecord& rec) {
    Vec3 scale = rec.transform->lossyScale();
    if (scale != rec.shapeScale) {
        RebuildCollider(*rec.collider);
        return;
    }
    rec.pose = ColliderPose(*rec.collider);
    rec.queryObject.setWorldTransform(rec.pose);
    bullet_->query.updateSingleAabb(&rec.queryObject);
    if (rec.solidObject) {
        rec.solidObject->setWorldTransform(rec.pose);
        bullet_->dynamics.updateSingleAabb(rec.solidObject.get());
        if (bullet_->dynamics.getNonStaticRigidBodies().size() > 0) WakeBodiesNear(*rec.solidObject);
    }
    if (!rec.everMoved) {
        rec.everMoved = true;
        ++solidsVersion_;
    }
    if (!rec.stepMover) {
        rec.stepMover = true;
        stepMovers_.push_back(&rec);
    }
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject& solid) {
    // A sleeping body is not tested against a solid that moves: wake the ones it may now touch,
    // those whose box in the broadphase's trees meets the solid's.
    btVector3 min, max;
    solid.getCollisionShape()->getAabb(solid.getWorldTransform(), min, max);
    const btAlignedObjectArray<btRigidBody*>& rigids = bullet_->dynamics.getNonStaticRigidBodies();
    if (rigids.size() > kScanSleepersUpTo) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (object->getUserIndex() == kBodyObject && !object->isActive()) object->activate(true);
                return true;
            }
        } waker;
        bullet_->broadphase.aabbTest(min, max, waker);
        return;
    }
    // With few bodies, testing the sleeping ones' boxes (the trees' leaves) one by one finds the
    // same bodies without walking the trees of every still piece of the level.
    if (!sleepersKnown_ || sleepersVersion_ != solidsVersion_) {
        sleepers_.clear();
        for (int i = 0; i < rigids.size(); ++i)
            if (!rigids[i]->isActive()) sleepers_.push_back(rigids[i]);
        sleepersVersion_ = solidsVersion_;
        sleepersKnown_ = true;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (btRigidBody* rigid : sleepers_) {
        if (rigid->isActive()) continue;
        auto* proxy = static_cast<const btDbvtProxy*>(rigid->getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds)) rigid->activate(true);
    }
}

void PhysicsWorld::PlaceDynamicBody(BodyRecord& body) {
    for (ColliderRecord* c : body.colliders)
        if (c->transform->lossyScale() != c->shapeScale) {
            // Scaled: new shapes, then a new compound placed at the new pose.
            for (ColliderRecord* d : body.colliders) {
                d->shapeScale = d->transform->lossyScale();
                d->shape = d->collider->MakeShape(d->shapeScale);
                d->queryObject.setCollisionShape(d->shape.get());
            }
            BuildDynamicBody(body);
            break;
        }
    btTransform bodyPose = BodyPose(*body.transform);
    btTransform toLocal = bodyPose.inverse();
    body.rigid->setWorldTransform(bodyPose);
    body.rigid->setInterpolationWorldTransform(bodyPose);
    for (ColliderRecord* c : body.colliders) {
        c->pose = ColliderPose(*c->collider);
        c->localToBody = toLocal * c->pose;
        c->localIsIdentity = IsExactIdentity(c->localToBody);
        if (c->childIndex >= 0) body.compound->updateChildTransform(c->childIndex, c->localToBody, false);
        c->queryObject.setWorldTransform(c->pose);
        bullet_->query.updateSingleAabb(&c->queryObject);
        if (!c->stepMover) {
            c->stepMover = true;
            stepMovers_.push_back(c);
        }
    }
    body.compound->recalculateLocalAabb();
    bullet_->dynamics.updateSingleAabb(body.rigid.get());
    body.rigid->activate(true);
}

void PhysicsWorld::WriteBackDynamicBodies() {
    writingBack_ = true;
    // Bullet's own list of the dynamic bodies is one array; sleeping ones are skipped at once.
    const btAlignedObjectArray<btRigidBody*>& rigids = bullet_->dynamics.getNonStaticRigidBodies();
    for (int i = 0; i < rigids.size(); ++i) {
        const btRigidBody& rigid = *rigids[i];
        if (!rigid.isActive()) continue;
        auto* body = static_cast<BodyRecord*>(rigid.getUserPointer());
        const btTransform& pose = rigid.getWorldTransform();
        body->transform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        for (ColliderRecord* c : body->colliders) {
            c->pose = c->localIsIdentity ? pose : pose * c->localToBody;
            c->queryObject.setWorldTransform(c->pose);
            bullet_->query.updateSingleAabb(&c->queryObject);
            if (!c->stepMover) {
                c->stepMover = true;
                stepMovers_.push_back(c);
            }
        }
    }
    writingBack_ = false;
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Simulate(float step) {
    if (!(step > 0) || !std::isfinite(step)) return;
    if (step != dampingStep_) {
        dampingStep_ = step;
        for (auto& [key, body] : bodies_) ApplyBodySettings(*body);
    }
    SyncTransforms();
    // A body awake before the step, or whose velocity changed since the last (the contact pass
    // reads it), may not have its pairs held as they were.
    const btAlignedObjectArray<btRigidBody*>& rigids = bullet_->dynamics.getNonStaticRigidBodies();
    const int pass = bullet_->dispatcher.nextPass;
    for (int i = 0; i < rigids.size(); ++i) {
        btRigidBody& rigid = *rigids[i];
        auto* body = static_cast<BodyRecord*>(rigid.getUserPointer());
        const Vec3 velocity = FromBullet(rigid.getLinearVelocity());
        if (rigid.isActive() || velocity != body->velocityBeforeStep) rigid.setUserIndex3(pass);
        body->velocityBeforeStep = velocity;
    }
    if (rigids.size() > 0) {
        bullet_->dynamics.stepSimulation(step, 0, step);
    } else {
        // Nothing to integrate, and static and kinematic solids never pair with each other: of
        // Bullet's step only the upkeep of its broadphase tree is left, done as the step does it.
        bullet_->broadphase.calculateOverlappingPairs(&bullet_->dispatcher);
    }
    WriteBackDynamicBodies();
    if (addedSinceRebalance_ > 0) RebalanceQueryTrees();
    // Moves colliders that stopped moving to the query world's tree of still ones.
    bullet_->UpdateQueryTrees();
    // Trigger pairs need a trigger; the pairs left when the last one goes have ended already.
    if (triggerCount_ > 0) FindTriggerPairs();
    FindCollisionPairs();
    for (ColliderRecord* rec : stepMovers_) {
        rec->stepStartPose = rec->pose;
        rec->stepMover = false;
        rec->skipSweep = false;
    }
    stepMovers_.clear();
    DeliverPending();
}

}  // namespace engine
