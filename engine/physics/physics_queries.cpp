// Ray and sphere queries against the query world.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The largest reach a query is given; longer (or infinite) distances are cut to it.
constexpr float kMaxQueryDistance = 1e6f;

// Decides for both collectors which objects a query may touch. Triggers pass only when hitTriggers
// is set, and the layer bit must be in layerMask.
struct QueryFilter {
    LayerMask layerMask = kAllLayers;
    bool hitTriggers = true;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        // The -1 names no child, as the query world holds one object per collider. The layer is
        // read from the game object at query time, so a layer change counts from the next query
        // on. An object without a record is refused.
        auto* rec = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), -1);
        return rec && (hitTriggers || !rec->isTrigger) && ContainsLayer(layerMask, rec->layer());
    }
};

RaycastHit MakeHit(const ColliderRecord& rec, const btVector3& point, const btVector3& normal,
                   float distance) {
    RaycastHit hit;
    hit.point = FromBullet(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero and put NaN
    // in the hit.
    hit.normal = FromBullet(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = Ref<Collider>(rec.collider);
    // A collider that belongs to no body gives an empty rigidbody.
    hit.rigidbody = Ref<RigidBody>(rec.body ? rec.body->body : nullptr);
    return hit;
}

// Gathers every hit Bullet reports along from..to instead of only the nearest. Nothing is merged
// here, so a collider is listed once per reported hit.
struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        auto* rec = RecordOf(result.m_collisionObject, -1);
        if (!rec) return m_closestHitFraction;
        // Bullet says by flag whether the normal is already in world space; otherwise the object's
        // rotation turns it there.
        btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                         : result.m_collisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        float f = result.m_hitFraction;
        // The fraction runs from 0 at from to 1 at to: with length 10, a fraction of 0.25 gives
        // the point a quarter of the way and distance 2.5.
        hits.push_back(MakeHit(*rec, from.lerp(to, f), normal, f * length));
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;  // unchanged: keep looking for the rest
    }
};

// The sweep's counterpart of RayCollector; it also returns the fraction unchanged so that farther
// hits are still reported.
struct SphereCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        auto* rec = RecordOf(result.m_hitCollisionObject, -1);
        if (!rec) return m_closestHitFraction;
        btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // The point is where the surfaces touch, while the distance is how far the centre went. A
        // sphere of radius 0.5 swept 10 units at a wall 5 units ahead stops at fraction 0.45:
        // distance 4.5, point at 5.
        hits.push_back(MakeHit(*rec, result.m_hitPointLocal, normal, result.m_hitFraction * length));
        return m_closestHitFraction;
    }
};

}  // namespace

// Shared by the four public queries. Returns hits sorted by distance, or at most the nearest one
// when all is false; unusable input gives an empty list.
std::vector<RaycastHit> PhysicsWorld::Cast(const Vec3& origin, float radius, const Vec3& direction,
                                           float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction triggers, bool all) {
    // An infinite maxDistance is let through, because it is cut to kMaxQueryDistance below; only
    // NaN is refused.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !std::isfinite(radius) ||
        radius < 0) {
        log::Warning(
            "ignored a physics query with an origin, direction, distance or radius that is not usable");
        return {};
    }
    float directionLength = glm::length(direction);
    // A direction too short to normalize, or a distance of zero or less, finds nothing and logs
    // nothing.
    if (!(directionLength > 1e-8f) || !(maxDistance > 0)) return {};
    float length = std::min(maxDistance, kMaxQueryDistance);
    // Transform changes are only queued until now; without this the query would see colliders at
    // their old poses.
    SyncTransforms();

    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBullet(origin);
    // Normalizing first makes length a true distance: direction (0, 0, 2) with length 10 ends 10
    // units away, not 20.
    btVector3 to = ToBullet(origin + direction / directionLength * length);

    std::vector<RaycastHit> hits;
    if (radius == 0) {
        RayCollector ray;
        ray.filter = filter;
        ray.from = from;
        ray.to = to;
        ray.length = length;
        bullet_->query.rayTest(from, to, ray);
        hits = std::move(ray.hits);
    } else {
        SphereCollector sweep;
        sweep.filter = filter;
        sweep.from = from;
        sweep.to = to;
        sweep.length = length;
        btSphereShape sphere(radius);
        bullet_->query.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                       btTransform(btQuaternion::getIdentity(), to), sweep);
        hits = std::move(sweep.hits);
    }
    // Bullet reports hits in no useful order. The stable sort keeps its order among hits at equal
    // distance.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

// An empty result means either that nothing was hit or that Cast refused the input.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto hits = Cast(origin, 0, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Cast(origin, 0, direction, maxDistance, layerMask, triggers, true);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask layerMask,
                                                   QueryTriggerInteraction triggers) {
    auto hits = Cast(origin, radius, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask layerMask,
                                                    QueryTriggerInteraction triggers) {
    return Cast(origin, radius, direction, maxDistance, layerMask, triggers, true);
}

}  // namespace engine
