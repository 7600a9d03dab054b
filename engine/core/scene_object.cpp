/*
 * Implements a tree node whose world transform is computed on demand from its parent's. Setters
 * change local values and call MarkTransformDirty, which flags the whole subtree; reading a world
 * value runs UpdateWorld, which refreshes the ancestors first. Changes of parent and active state
 * go through the Scene, which owns the roots and sends the lifecycle callbacks.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : mScene(&scene), mName(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go first so that their handles die before this one.
    mChildren.clear();
    mComponents.clear();
}

std::string SceneObject::Path() const {
    if (!mParent) return "/" + mName;
    return mParent->Path() + "/" + mName;
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. The first
// living child with a matching name is followed, without going back to try a sibling of the same
// name.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& c : at->mChildren) {
            if (c->IsAlive() && c->mName == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

size_t SceneObject::SiblingIndex() const {
    if (!mParent) {
        for (size_t i = 0; i < mScene->RootCount(); ++i)
            if (mScene->Root(i) == this) return i;
        return 0;
    }
    for (size_t i = 0; i < mParent->mChildren.size(); ++i)
        if (mParent->mChildren[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    // Roots keep their order; just children can be moved.
    if (!mParent) return;
    auto& list = mParent->mChildren;
    const size_t from = SiblingIndex();
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    // Larger values mean last place.
    index = std::min(index, list.size() - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + long(from));
    list.insert(list.begin() + long(index), std::move(self));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    assert(parent != this && "an object cannot be its own parent");
    for (SceneObject* p = parent; p; p = p->mParent)
        if (p == this) return;  // would make a cycle
    // World values have to be read before the move, while they still derive from the old parent.
    const Vec3 pos = Position();
    const Quat rot = Rotation();
    const Vec3 scale = LossyScale();
    mScene->Reparent(*this, parent);
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 parentScale = mParent ? mParent->LossyScale() : Vec3{1, 1, 1};
        // World scale is the parent's times the local one, so dividing cancels the parent: world
        // scale 2 under a parent of scale 4 needs local 0.5.
        SetLocalScale(scale.Divided(parentScale));
    } else {
        MarkTransformDirty();
    }
}

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    // Under an inactive parent just the own flag changes; callbacks wait until the parent becomes
    // active.
    const bool parentActive = mParent ? mParent->mActiveInHierarchy : true;
    mScene->PropagateActive(*this, parentActive);
}

// --- Transform

void SceneObject::SetLayer(int layer) {
    mLayer = layer;
    // The transform version stays as it is; the scene's change epoch alone reports a new layer.
    mScene->NoteChange();
}

// Does not stop at objects that are already dirty, because each change has to raise the version of
// every descendant.
void SceneObject::MarkTransformDirty() {
    ++mTransformVersion;
    mScene->NoteChange();
    mWorldDirty = true;
    for (auto& c : mChildren) c->MarkTransformDirty();
}

uint64_t SceneObject::TransformVersion() const { return mTransformVersion; }

// A clean flag means no ancestor has moved since the last update, as every move flags the subtree
// below it.
void SceneObject::UpdateWorld() const {
    if (!mWorldDirty) return;
    if (mParent) {
        mParent->UpdateWorld();
        mWorldRotation = mParent->mWorldRotation * mLocalRotation;
        mWorldScale = mParent->mWorldScale.Scaled(mLocalScale);
        // A parent at x = 10 with scale 2 and no rotation puts a child with local x = 3 at 10 + 3
        // * 2 = 16.
        mWorldPosition = mParent->mWorldPosition +
                         mParent->mWorldRotation.Rotate(mLocalPosition.Scaled(mParent->mWorldScale));
    } else {
        mWorldRotation = mLocalRotation;
        mWorldScale = mLocalScale;
        mWorldPosition = mLocalPosition;
    }
    mWorldDirty = false;
}

void SceneObject::SetLocalPosition(Vec3 p) {
    mLocalPosition = p;
    MarkTransformDirty();
}

void SceneObject::SetLocalRotation(Quat q) {
    mLocalRotation = q;
    MarkTransformDirty();
}

void SceneObject::SetLocalScale(Vec3 s) {
    mLocalScale = s;
    MarkTransformDirty();
}

Vec3 SceneObject::Position() const {
    UpdateWorld();
    return mWorldPosition;
}

Quat SceneObject::Rotation() const {
    UpdateWorld();
    return mWorldRotation;
}

Vec3 SceneObject::LossyScale() const {
    UpdateWorld();
    return mWorldScale;
}

void SceneObject::SetPosition(Vec3 world) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(world) : world);
}

void SceneObject::SetRotation(Quat world) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(mParent ? mParent->Rotation().Inverse() * world : world);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return mWorldPosition + mWorldRotation.Rotate(local.Scaled(mWorldScale));
}

// Undoes TransformPoint in reverse order: move, rotation, scale. With the object at x = 10 and
// scale 2, world x = 16 gives (16 - 10) / 2 = 3.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    return mWorldRotation.Inverse().Rotate(world - mWorldPosition).Divided(mWorldScale);
}

// --- Components

void SceneObject::CollectBehaviours(std::vector<Handle>& out) const {
    // Disabled behaviours are included; the caller has to check that flag.
    for (const auto& c : mComponents)
        if (c->IsAlive() && c->IsBehaviour()) out.push_back(c->GetHandle());
}

void SceneObject::ReportUnregistered(const std::type_info& type) const {
    const std::string name = CppTypeName(type);
    Log::Error("AddComponent on " + Path() + ": C++ type '" + name +
               "' is not registered, so it gets no per-frame calls; register it with "
               "TypeRegistry::Global().Add<" +
               name + ">(\"Namespace.Name\") before use");
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->mObject = this;
    mComponents.push_back(std::move(c));
    // Comes last because it may run OnCreate and OnEnable, which need the owner set and the
    // component in the list.
    mScene->OnComponentAdded(*raw);
    return raw;
}

}  // namespace engine
