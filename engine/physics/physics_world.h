// The physics subsystem: rigid bodies and colliders on Bullet, contact events and queries.
//
// Two Bullet worlds share the shapes. A stepped dynamics world holds the dynamic bodies and the
// solid colliders they can hit; a query world that is never stepped holds every collider and
// answers trigger overlaps, sweeps, and ray and sphere queries. Triggers are only in the query
// world, so thousands of static triggers cost nothing per step: each step, only the colliders that
// moved (by their transforms, or awake dynamic bodies) are tested against it.
//
// Each physics step (World phase 2, after the OnFixedUpdate hooks):
//   1. colliders whose transforms changed since the last step are moved (watched transforms);
//   2. the dynamics world advances one step; awake dynamic bodies write their pose back;
//   3. every collider that moved is tested for overlaps at its new pose and swept from its pose
//      at the last step, so a fast collider cannot pass through a thin trigger unseen: a trigger
//      it passed through but no longer touches gets an enter and then an exit in the same step;
//   4. trigger pairs (at least one trigger) and collision pairs (two solids, one of them a dynamic
//      body) are compared with the last step's, and enter, stay and exit are delivered.
//
// Delivery: to every enabled component on the collider's object that is active, and, when its
// rigid body is on another object, on the body's object too; both sides of a pair hear of it.
// Pairs of two colliders of one body (or, without a body, of one object) never count, nor do
// pairs whose layers the collision matrix keeps apart, nor pairs of two colliders that have never
// moved and have no body (a level's static pieces resting on each other are silent).
// When a collider leaves the world while touching (disabled, its object deactivated or destroyed),
// both sides get the exit at once; during a step's delivery, after the events already due. The
// other collider of an exit may belong to an object that is being destroyed: read it during the
// hook only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;
struct ColliderRecord;
struct BodyRecord;
struct BulletWorlds;
}  // namespace engine
class btCollisionObject;
class btPersistentManifold;
class btRigidBody;
namespace engine {

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // --- Settings -----------------------------------------------------------------------
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    // Whether queries that say UseGlobal report trigger colliders (default true).
    bool queriesHitTriggers = true;
    // A collider moving further than this in one step is taken as teleported and not swept.
    float maxSweepDistance = 10;

    // The collision matrix: whether colliders on layers a and b interact (default: all do).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that layer `layer` interacts with.
    LayerMask LayerCollisionMask(int layer) const;

    // --- Queries ------------------------------------------------------------------------
    // Queries see colliders at their transforms' current placement.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
                                      LayerMask layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
                                       LayerMask layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept from `origin` along `direction`; distances are of its centre.
    std::optional<RaycastHit> SphereCast(
        const Vec3& origin, float radius, const Vec3& direction, float maxDistance = 1e6f,
        LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> SphereCastAll(
        const Vec3& origin, float radius, const Vec3& direction, float maxDistance = 1e6f,
        LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- Upkeep -------------------------------------------------------------------------
    // The next step does not sweep this transform's colliders from their old pose (for moves that
    // are jumps, such as putting a character back at the start, however short).
    void MarkTeleported(Transform& transform);
    // Number of colliders and dynamic bodies in the world (for tests and diagnostics).
    size_t ColliderCount() const { return colliders_.size(); }
    size_t DynamicBodyCount() const;

    // --- Subsystem ----------------------------------------------------------------------
    void Simulate(float step) override;
    void OnTransformChanged(Transform& transform) override;

private:
    friend class Collider;
    friend class RigidBody;

    enum class EventKind { Enter, Stay, Exit, EnterExit };
    // Two colliders that touch; `a` has the lower id.
    struct TriggerPair {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
    };
    struct CollisionPair {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        std::vector<ContactPoint> contactsOnA;  // normals towards a
        Vec3 impulseOnA{0};
        Vec3 velocityOfBRelativeToA{0};
        bool touching = false;      // a point at or inside the surface, or a solver impulse
        bool fresh = false;         // not a pair at the step before
        bool keepContacts = false;  // its points go into this step's event
        uint64_t seenStep = 0;      // the last step Bullet had points for it
        // As of solidsVersion_ `solidsVersion`: the Bullet objects its points come from, the game
        // objects whose layers and listeners count, and PairMayCount. A held pair is checked
        // every step, and finding these through the records cost most of that.
        const btCollisionObject* solidA = nullptr;
        const btCollisionObject* solidB = nullptr;
        const GameObject* objectA = nullptr;
        const GameObject* objectB = nullptr;
        const GameObject* bodyObjectA = nullptr;  // of its rigid body, if any
        const GameObject* bodyObjectB = nullptr;
        bool mayCount = false;
        uint64_t solidsVersion = 0;
    };
    // A contact change to deliver; holds handles, since a hook may disable or destroy anything.
    struct PairEvent {
        EventKind kind = EventKind::Enter;
        bool trigger = true;
        uint32_t idA = 0, idB = 0;
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
        std::vector<ContactPoint> contactsOnA;
        Vec3 impulseOnA{0};
        Vec3 velocityOfBRelativeToA{0};
    };

    // Registration, called by the components' OnEnable / OnDisable and setting changes.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void RebuildBody(RigidBody& body);
    void ApplyBodySettings(BodyRecord& body);

    RigidBody* FindOwnerBody(const Collider& collider) const;
    void AttachCollider(ColliderRecord& record);
    void DetachCollider(ColliderRecord& record);
    void BuildDynamicBody(BodyRecord& body);
    void DestroyDynamicBody(BodyRecord& body);
    void ReattachCollidersUnder(Transform& root);

    void RebalanceQueryTrees();
    // Brings Bullet's poses up to date with the transforms that changed.
    void SyncTransforms();
    void PlaceCollider(ColliderRecord& record);
    void PlaceDynamicBody(BodyRecord& body);
    void WakeBodiesNear(const btCollisionObject& solid);
    void WriteBackDynamicBodies();

    // Contacts.
    bool PairCounts(const ColliderRecord& a, const ColliderRecord& b) const;
    // The rules of PairCounts but the collision matrix; their answer changes only with the
    // colliders' bodies (attached or detached) and when a collider first moves.
    static bool PairMayCount(const ColliderRecord& a, const ColliderRecord& b);
    PairEvent MakeEvent(EventKind kind, bool trigger, const ColliderRecord& a, const ColliderRecord& b) const;
    // Calls `call` on the side's receivers whose classes override `hook`.
    template <class Call>
    void DeliverToSide(Collider& self, RigidBody* body, ComponentHook hook, const Call& call);
    // Whether any component on either side of the pair overrides `hook` (so its events are due).
    bool AnyoneHears(const ColliderRecord& a, const ColliderRecord& b, ComponentHook hook) const;
    void FindTriggerPairs();
    void FindCollisionPairs();
    // Adds the points of one of Bullet's contact manifolds to their pairs; with `only`, just to
    // the pairs of those keys.
    void ReadManifold(btPersistentManifold& manifold, const std::vector<uint64_t>* only);
    void DeliverPending();
    void DeliverTrigger(const PairEvent& event);
    void DeliverCollision(const PairEvent& event);
    void ExitPairsOf(ColliderRecord& record);

    std::vector<RaycastHit> Cast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                 LayerMask layerMask, QueryTriggerInteraction triggers, bool all);

    std::unique_ptr<BulletWorlds> bullet_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<LayerMask, 32> layerMasks_;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<const RigidBody*, std::unique_ptr<BodyRecord>> bodies_;
    // Watched transforms and what follows them.
    std::unordered_map<const Transform*, std::vector<ColliderRecord*>> collidersByTransform_;
    std::unordered_map<const Transform*, BodyRecord*> bodiesByTransform_;
    std::vector<ColliderRecord*> movedColliders_;  // since the last sync
    std::vector<BodyRecord*> movedBodies_;         // dynamic bodies teleported since the last sync
    std::vector<ColliderRecord*> stepMovers_;      // moved since the last step's contact pass
    uint32_t nextColliderId_ = 1;
    size_t triggerCount_ = 0;  // trigger colliders in the world
    bool writingBack_ = false;
    float dampingStep_ = 0;
    static constexpr int kRebalanceEvery = 512;
    int addedSinceRebalance_ = 0;  // the step the bodies' drag was converted for

    std::unordered_map<uint64_t, TriggerPair> triggerPairs_;
    std::unordered_map<uint64_t, CollisionPair> collisionPairs_;
    uint64_t collisionStep_ = 0;
    // Changes whenever a collider's Bullet object in the dynamics world may change or go, its body
    // changes, or it first moves.
    uint64_t solidsVersion_ = 1;
    // The dynamic bodies asleep since the sync began (while sleepersKnown_ and the objects are
    // those of sleepersVersion_), for waking the ones a moved solid reaches when there are few.
    static constexpr int kScanSleepersUpTo = 128;
    std::vector<btRigidBody*> sleepers_;
    uint64_t sleepersVersion_ = 0;
    bool sleepersKnown_ = false;
    std::vector<PairEvent> pending_;
    bool delivering_ = false;
    // Reused by each step's trigger pass, so that a step allocates nothing once warmed up.
    struct TriggerScratch {
        std::unordered_map<uint64_t, TriggerPair> touching;  // pairs of a moved collider, touching now
        std::unordered_map<uint64_t, TriggerPair> passed;    // pairs swept through on the way
        std::vector<ColliderRecord*> found;
        std::vector<std::pair<uint64_t, PairEvent>> events;
        std::vector<uint64_t> reread;  // collision pairs whose resting points are read again
    } scratch_;
};

}  // namespace engine
