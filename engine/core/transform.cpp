/*
 * Stores each object's local placement and derives the world placement from it on demand. Setters
 * change local values and call MarkDirty, which flags the subtree; the next read of a matrix,
 * rotation or scale climbs through the parents and caches the result. World setters first convert
 * through the parent's inverse, so there is one stored truth. SetParent also moves the object to
 * its parent's scene and has the world refresh its activity.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(Transform, "Transform") {}

// Consumes one name per round and follows the first child that matches. An empty path gives this
// transform itself, and a trailing slash is ignored: "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself here, which is how SetParent also refuses to make an
// object its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = gameObject().scene().GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &gameObject()) return i;
        // A destroyed root is absent from the root list and reports 0.
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<size_t>(it - parent_->children_.begin());
}

// Does nothing for roots. The index is clamped after the removal, so it is a place among the other
// siblings: in a, b, c, moving a to 9 clamps to 2 and gives b, c, a.
void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<long>(index), this);
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        log::Warning("cannot make '" + gameObject().name() + "' a child of its own descendant '" +
                     newParent->gameObject().name() + "'");
        return;
    }
    // Read before the links change, because these getters climb through parent_ and would
    // otherwise mix in the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) parent_->DetachChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            Quat parentRot = parent_->rotation();
            Vec3 parentScale = parent_->lossyScale();
            localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(worldPos, 1));
            // Divides the parent's scale out per axis: world 6 under a parent of 2 becomes local
            // 3. A parent axis of 0 cannot be divided out, so the world value is stored as it is.
            auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
            localScale_ = Vec3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                               safeDiv(worldScale.z, parentScale.z));
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    GameObject& go = gameObject();
    // An object follows its new parent's scene.
    Scene* target = parent_ ? &parent_->gameObject().scene() : go.scene_;
    if (target != go.scene_) go.world().MoveToScene(&go, *target);
    // Staged objects wait for World::ActivateBuilt, so no hooks run while their tree is still
    // being put together.
    if (!go.staged_) go.world().OnHierarchyActivityChanged(&go);
}

// The version and the watchers come before the early return, so a change is counted even when the
// caches were already stale. Only a childless transform may return early: children have versions
// and watchers of their own that must hear of the change.
void Transform::MarkDirty() {
    ++version_;
    if (watchers_ > 0)
        for (auto& s : gameObject().world().subsystems_) s->OnTransformChanged(*this);
    if (worldDirty_ && rotationScaleDirty_ && children_.empty()) return;
    worldDirty_ = true;
    rotationScaleDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (!IsFinite(p)) {
        log::Warning("refused a position that is not a finite number on '" + gameObject().name() + "'");
        return;
    }
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& r) {
    if (!IsFinite(r)) {
        log::Warning("refused a rotation that is not a finite number on '" + gameObject().name() + "'");
        return;
    }
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    if (!IsFinite(s)) {
        log::Warning("refused a scale that is not a finite number on '" + gameObject().name() + "'");
        return;
    }
    localScale_ = s;
    MarkDirty();
}
Vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(EulerDegrees(d));
}

// Scale applies first, then rotation, then translation, then the parent. With scale 2, no rotation
// and position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}
// One flag covers both values, so reading either refreshes the pair. The scale is a plain product
// per axis; under a rotated, unevenly scaled parent it does not carry the shear that the matrix
// has.
void Transform::RefreshRotationAndScale() const {
    if (!rotationScaleDirty_) return;
    if (parent_) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    rotationScaleDirty_ = false;
}
Quat Transform::rotation() const {
    RefreshRotationAndScale();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    RefreshRotationAndScale();
    return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
    if (!parent_) return SetLocalPosition(p);
    if (!IsFinite(p)) return SetLocalPosition(p);  // refused with a warning
    SetLocalPosition(Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)));
}
void Transform::SetRotation(const Quat& r) {
    if (!parent_) return SetLocalRotation(r);
    // Since world rotation is parent times local, multiplying by the parent's inverse on the left
    // leaves the local part.
    SetLocalRotation(glm::inverse(parent_->rotation()) * r);
}
Vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const Vec3& d) {
    SetRotation(EulerDegrees(d));
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    // One change, so the subtree is marked and its watchers told once. The local position does not
    // depend on this transform's own rotation, so it is the one the two setters in turn would give.
    const Quat localRotation = parent_ ? glm::inverse(parent_->rotation()) * r : r;
    const Vec3 localPosition = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p;
    // Testing the converted values also catches a parent whose matrix cannot be inverted to finite
    // numbers. Going through both setters still applies whichever part is usable.
    if (!IsFinite(localRotation) || !IsFinite(localPosition)) {
        // What cannot be taken is refused with the setters' own warnings.
        SetRotation(r);
        SetPosition(p);
        return;
    }
    localRotation_ = glm::normalize(localRotation);
    localPosition_ = localPosition;
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& w) const {
    return Vec3(worldToLocalMatrix() * Vec4(w, 1));
}

// A target closer than 1e-6 gives no usable direction, so the rotation stays as it was.
void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

}  // namespace engine
