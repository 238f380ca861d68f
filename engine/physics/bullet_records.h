// What the PhysicsWorld keeps in Bullet for each collider and body. Internal to engine/physics.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Transform;
struct BodyRecord;

inline btVector3 ToBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Tells the two kinds of Bullet objects apart through their user index.
enum BulletObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    // The collider's object, kept here because the contact pass reads its layer and listeners for
    // every pair it holds.
    GameObject* object = nullptr;
    uint32_t id = 0;
    Transform* transform = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{1};
    // In the query world: always, at the collider's pose.
    btCollisionObject queryObject;
    // In the dynamics world: a solid collider that is not part of a dynamic body.
    std::unique_ptr<btCollisionObject> solidObject;
    BodyRecord* body = nullptr;  // the owner, kinematic or dynamic
    int childIndex = -1;         // in the owner's compound shape, when it is dynamic and solid
    btTransform localToBody = btTransform::getIdentity();
    bool localIsIdentity = true;  // localToBody is exactly the identity: pose is the body's pose
    btTransform pose = btTransform::getIdentity();
    btTransform stepStartPose = btTransform::getIdentity();
    bool everMoved = false;    // moved by its transform since it joined, or part of a body
    bool pendingSync = false;  // in movedColliders_
    bool stepMover = false;    // in stepMovers_
    bool skipSweep = true;     // the next contact pass must not sweep (new or teleported)
    bool isTrigger = false;
    int layer() const;
};

struct BodyRecord {
    RigidBody* body = nullptr;
    GameObject* object = nullptr;  // the body's, for the same reason
    Transform* transform = nullptr;
    std::vector<ColliderRecord*> colliders;
    // Its solid colliders, in the order of the compound's children (triggers only follow it).
    std::vector<ColliderRecord*> parts;
    // Present while the body is dynamic and has at least one collider.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    bool pendingPlace = false;
    Vec3 velocityBeforeStep{0};
    bool dynamic() const;
};

// Keeps pairs the collision matrix forbids (and static-static pairs) out of the dynamics world.
struct LayerOverlapFilter : btOverlapFilterCallback {
    const std::array<LayerMask, 32>* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms, and making
// them writes to every element: a few milliseconds of every start-up. Our scenes keep far fewer
// pairs at once, and past its pool Bullet takes memory from the heap, so smaller pools change
// nothing a step computes.
inline btDefaultCollisionConstructionInfo SmallCollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Marks the two objects of every contact manifold Bullet drops or empties with the number of the
// contact pass that comes next (in their third user index), so that the pass knows which resting
// pairs lost their points without visiting each one. The step marks the same way the objects whose
// other inputs to the pass changed: bodies that were awake or changed velocity before the step,
// and solids that moved; an object that is asleep and unmarked kept its points as they were.
struct ManifoldWatchingDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    int nextPass = 1;
    void releaseManifold(btPersistentManifold* manifold) override {
        Mark(manifold);
        btCollisionDispatcher::releaseManifold(manifold);
    }
    void clearManifold(btPersistentManifold* manifold) override {
        Mark(manifold);
        btCollisionDispatcher::clearManifold(manifold);
    }

private:
    void Mark(btPersistentManifold* manifold) const {
        const_cast<btCollisionObject*>(manifold->getBody0())->setUserIndex3(nextPass);
        const_cast<btCollisionObject*>(manifold->getBody1())->setUserIndex3(nextPass);
    }
};

struct BulletWorlds {
    btDefaultCollisionConfiguration config{SmallCollisionPools()};
    ManifoldWatchingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    // The query world keeps no pair cache: it is only asked, never stepped.
    btNullPairCache queryPairs;
    btCollisionDispatcher queryDispatcher{&config};
    btDbvtBroadphase queryBroadphase{&queryPairs};
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};
    LayerOverlapFilter filter;

    // The query world's broadphase looks for the pairs of a box when it is added or moved
    // (unless told to defer that), and otherwise at each update of its trees (if told to); its
    // pair cache throws them all away. So it is told to defer, except during the updates, which
    // then only rebalance the trees and move the boxes that stopped moving to the tree of still
    // ones. The trees come out the same either way.
    void UpdateQueryTrees() {
        queryBroadphase.m_deferedcollide = false;
        queryBroadphase.calculateOverlappingPairs(&queryDispatcher);
        queryBroadphase.m_deferedcollide = true;
    }
};

// The collider a Bullet object stands for; `childIndex` picks the part of a compound body.
ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex);

}  // namespace engine
