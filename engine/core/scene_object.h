#pragma once
// A node of the scene tree: a name, a transform relative to its parent, an active flag, ordered
// children and components. Objects are made and destroyed through the Scene (scene.h); the tree
// owns them.
//
// Transform: local position, rotation and scale relative to the parent; world values are derived
// (position composed through parents' rotation and scale, rotation multiplied, scale multiplied
// component-wise) and kept consistent when any parent moves. Units are world units and degrees.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // Full path from the root, "/Canvas/RTBtnGroup/Setting".
    std::string Path() const;
    Scene& GetScene() const { return *mScene; }

    // --- Hierarchy
    SceneObject* Parent() const { return mParent; }
    size_t ChildCount() const { return mChildren.size(); }
    SceneObject* Child(size_t i) const { return mChildren[i].get(); }
    // The descendant at relative path "a/b", active or not; nullptr when missing.
    SceneObject* FindChild(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Moves this object under `parent` (nullptr: a root). With `keepWorld` the world transform is
    // kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool keepWorld = true);

    // --- Active flags
    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    // Part of the scene (not a template still being built, not destroyed).
    bool IsLive() const { return mLive && IsAlive(); }
    // Runs OnCreate/OnEnable or OnDisable of the affected behaviours before returning.
    void SetActive(bool active);

    // Physics layer, 0 to 31.
    int Layer() const { return mLayer; }
    void SetLayer(int layer);

    // --- Transform
    Vec3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return mLocalRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }
    Vec3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
    // World scale, ignoring any shear that rotated parents with uneven scale would give.
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Counts every change of this object's world transform (including through a parent), so
    // that caches such as physics bodies can tell whether game code moved it.
    uint64_t TransformVersion() const;

    // --- Components
    // A type that never registered still gets its component, but no type info and so no
    // per-frame calls; that is one error line naming the type.
    template <class T>
    T* AddComponent();
    // Adds an already made component (the loader's path); runs its lifecycle if the object is live.
    Component* AddComponent(std::unique_ptr<Component> c);
    size_t ComponentCount() const { return mComponents.size(); }
    Component* ComponentAt(size_t i) const { return mComponents[i].get(); }

    // Appends the handles of this object's live behaviours, in order (for dispatching events
    // whose callbacks may add or destroy components meanwhile).
    void CollectBehaviours(std::vector<Handle>& out) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
    friend class Scene;
    explicit SceneObject(Scene& scene, std::string name);
    void MarkTransformDirty();
    void UpdateWorld() const;
    void ReportUnregistered(const std::type_info& type) const;
    template <class T>
    T* FindInChildren(bool includeInactive, std::vector<T*>* all) const;

    Scene* mScene;
    std::string mName;
    SceneObject* mParent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;  // true only while live in the scene and active up to the root
    bool mLive = false;               // part of the scene (false while a template is being built)
    bool mDestroying = false;
    int mLayer = 0;

    Vec3 mLocalPosition;
    Quat mLocalRotation;
    Vec3 mLocalScale{1, 1, 1};
    mutable bool mWorldDirty = true;
    mutable Vec3 mWorldPosition;
    mutable Quat mWorldRotation;
    mutable Vec3 mWorldScale{1, 1, 1};
    uint64_t mTransformVersion = 0;
};

// --- Templates

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>();
    c->mType = TypeSlot<T>::info;
    if (!c->mType) ReportUnregistered(typeid(T));
    return static_cast<T*>(AddComponent(std::move(c)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : mComponents) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive, std::vector<T*>* all) const {
    if (!includeInactive && !mActiveInHierarchy && mLive) return nullptr;
    for (const auto& c : mComponents) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!all) return t;
            all->push_back(t);
        }
    }
    for (const auto& child : mChildren) {
        if (!child->IsAlive()) continue;
        if (T* t = child->FindInChildren<T>(includeInactive, all)) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive, nullptr);
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    FindInChildren<T>(includeInactive, &out);
}

}  // namespace engine
