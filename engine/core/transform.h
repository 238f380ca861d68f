// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Every object has exactly one Transform, created with it and destroyed with it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform final : public Component {
    ENGINE_OBJECT(Transform, Component)

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // The child with this name, or a path of names separated by '/'; null if none.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);

    // Re-parents; keeps the world placement when `keepWorld`, else the local one. Null makes a root.
    void SetParent(Transform* parent, bool keepWorld = true);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees)); }
    void LookAt(const Vec3& target, const Vec3& up = kUp);

    // Counts changes of the world placement of this transform (or an ancestor), for caches.
    uint64_t Version() const { return version_; }

    // While watched, every change of the world placement is reported to the World's subsystems
    // (Subsystem::OnTransformChanged), so that physics follows moved colliders without polling.
    void AddWatcher() { ++watchers_; }
    void RemoveWatcher() { watchers_ -= watchers_ > 0 ? 1 : 0; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneBuilder;
    friend class World;
    void MarkDirty();
    // The world rotation and scale are kept like the matrix: directions, colliders and particles
    // read them many times between moves, and each read would climb to the root.
    void RefreshRotationAndScale() const;
    void DetachChild(Transform* child);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1};
    mutable bool worldDirty_ = true;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool rotationScaleDirty_ = true;
    uint64_t version_ = 0;
    uint32_t watchers_ = 0;
};

}  // namespace engine
