/*
 * Drives a tree of owned objects from creation to release and calls the behaviours on them at each
 * stage. SetLive numbers the behaviours of a tree, PropagateActive walks the active state down it,
 * and RefreshBehaviour turns that state into OnCreate, OnEnable and OnDisable and queues the first
 * start. RunStarts then moves started behaviours into the sorted frame and physics lists.
 * Destroying ends handles at once but parks the memory in the graveyard, because those lists hold
 * raw pointers until FlushDestroys has purged them. Callbacks may change the tree during a walk,
 * hence the handles, index loops and repeated IsAlive checks.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

Scene::Scene(Engine& engine) : mEngine(&engine) {
    // Room for a busy frame's destructions, so the first pieces a toy removes in play (a popped
    // pea, say) do not grow these lists mid-play.
    mDestroyQueue.reserve(64);
    mCompactQueue.reserve(64);
    mGraveyard.reserve(64);
}

Scene::~Scene() { Clear(); }

void Scene::Clear() {
    // Last root first, as DestroyNow would take them, but off the end of the list: a search
    // from the front for each root made clearing a big scene quadratic. Callbacks may add or
    // destroy roots, so the list is read again after each.
    for (;;) {
        // Roots already being destroyed further up the stack (a callback cleared the scene) are
        // left to the DestroyNow that is taking them.
        size_t i = mRoots.size();
        while (i > 0 && mRoots[i - 1]->mDestroying) --i;
        if (i == 0) break;
        SceneObject* object = mRoots[i - 1].get();
        TakeDown(*object);
        // A callback may have added roots behind this one or moved it under a parent; Detach then
        // looks it up in the list that holds it now.
        if (!mRoots.empty() && mRoots.back().get() == object) {
            mGraveyard.push_back(std::move(mRoots.back()));
            mRoots.pop_back();
        } else {
            mGraveyard.push_back(Detach(*object));
        }
    }
    mDestroyQueue.clear();
    FlushDestroys();
}

// --- Creating

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    return Attach(NewDetached(std::move(name)), parent);
}

// Plain new, because the SceneObject constructor is private and open to Scene as a friend, which
// std::make_unique is not.
std::unique_ptr<SceneObject> Scene::NewDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

void Scene::AddDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    assert(!child->mLive && "AddDetachedChild takes a detached object");
    child->mParent = &parent;
    // Flags just this child; Attach later marks the whole tree dirty and bumps its transform
    // versions.
    child->mWorldDirty = true;
    parent.mChildren.push_back(std::move(child));
}

SceneObject* Scene::Attach(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    SceneObject* raw = root.get();
    raw->mParent = parent;
    raw->MarkTransformDirty();
    if (parent) {
        parent->mChildren.push_back(std::move(root));
    } else {
        mRoots.push_back(std::move(root));
    }
    // Must come before PropagateActive, which treats an object that is not live as inactive and
    // would send no callbacks.
    SetLive(*raw);
    PropagateActive(*raw, parent ? parent->mActiveInHierarchy : true);
    return raw;
}

// Numbers an object's behaviours before those of its children, so parents win ties in run order.
// With mNextSequence at 7, a root with two behaviours and a child with one get 7, 8 and 9.
void Scene::SetLive(SceneObject& o) {
    o.mLive = true;
    for (auto& c : o.mComponents) {
        if (!c->IsBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*c);
        b.mSequence = mNextSequence++;
        b.mRunOrder = b.Type() ? b.Type()->runOrder : 0;
    }
    for (auto& child : o.mChildren) SetLive(*child);
}

void Scene::OnComponentAdded(Component& c) {
    // On an object that is not live nothing happens yet: SetLive numbers the behaviour and
    // PropagateActive wakes it when the tree is attached.
    if (!c.mObject->mLive || !c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    b.mSequence = mNextSequence++;
    b.mRunOrder = b.Type() ? b.Type()->runOrder : 0;
    RefreshBehaviour(b);
}

// --- Activation

void Scene::PropagateActive(SceneObject& o, bool parentActive) {
    const bool now = o.mLive && parentActive && o.mActiveSelf && o.IsAlive();
    // An unchanged state ends the walk here, so a subtree under an inactive object costs nothing
    // and gets no repeated callbacks.
    if (now == o.mActiveInHierarchy) return;
    o.mActiveInHierarchy = now;
    // Callbacks may add or destroy components and children: walk by handle, not by iterator.
    std::vector<Handle> items;
    items.reserve(o.mComponents.size() + o.mChildren.size());
    for (auto& c : o.mComponents) items.push_back(c->GetHandle());
    const size_t componentCount = items.size();
    for (auto& child : o.mChildren) items.push_back(child->GetHandle());
    for (size_t i = 0; i < items.size(); ++i) {
        Object* item = Object::Resolve(items[i]);
        if (!item) continue;
        if (i < componentCount) {
            auto* c = static_cast<Component*>(item);
            if (c->IsBehaviour()) RefreshBehaviour(static_cast<Behaviour&>(*c));
        } else {
            auto* child = static_cast<SceneObject*>(item);
            // A child that a callback moved elsewhere has already taken its state from the new
            // parent. The flag is read again from `o` rather than from `now`, since a callback may
            // have switched `o` meanwhile.
            if (child->mParent == &o) PropagateActive(*child, o.mActiveInHierarchy);
        }
    }
}

// Brings one behaviour in line with its object's state and its own enabled flag. Each flag is set
// before its callback, so a nested call from inside that callback does not send it twice. OnCreate
// needs just an active object, so a disabled behaviour is created too but gets no OnEnable.
void Scene::RefreshBehaviour(Behaviour& b) {
    SceneObject& o = *b.mObject;
    if (!b.IsAlive()) return;
    if (o.mActiveInHierarchy && !b.mCreated) {
        b.mCreated = true;
        b.OnCreate();
        if (!b.IsAlive()) return;
    }
    const bool should = o.mActiveInHierarchy && b.mEnabled && b.mCreated;
    if (should && !b.mEnableSent) {
        b.mEnableSent = true;
        b.OnEnable();
        // OnEnable may have destroyed or disabled the behaviour again. mStartQueued keeps one that
        // is switched off and on before its start from being queued twice.
        if (b.IsAlive() && !b.mStarted && !b.mStartQueued && b.mEnableSent) {
            b.mStartQueued = true;
            mStartQueue.push_back(&b);
        }
    } else if (!should && b.mEnableSent) {
        b.mEnableSent = false;
        // Disabling the behaviour alone leaves its routines running; they stop when the object
        // goes inactive.
        if (!o.mActiveInHierarchy) mEngine->GetScheduler().StopRoutines(b.GetHandle());
        b.OnDisable();
    } else if (!o.mActiveInHierarchy) {
        // Reached by a behaviour that was already disabled when its object went inactive: no
        // OnDisable is due, but its routines still have to stop.
        mEngine->GetScheduler().StopRoutines(b.GetHandle());
    }
}

// --- Finding

SceneObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : mRoots) {
        // Several roots may share a name: when the rest of the path fails under one, the loop
        // tries the next. Below the root, the first active child with a matching name is taken and
        // its siblings are not tried again.
        if (!root->mActiveInHierarchy || root->mName != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        SceneObject* at = root.get();
        // For "/Canvas/Menu/Play" the root name is "Canvas" and `rest` goes from "Menu/Play" to
        // "Play" to empty. "Canvas/" leaves `rest` empty at once and so finds the root itself.
        std::string_view rest = path.substr(slash + 1);
        while (at && !rest.empty()) {
            const size_t s = rest.find('/');
            const std::string_view part = rest.substr(0, s);
            rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
            SceneObject* next = nullptr;
            for (const auto& c : at->mChildren) {
                if (c->mActiveInHierarchy && c->mName == part) {
                    next = c.get();
                    break;
                }
            }
            at = next;
        }
        if (at) return at;
    }
    return nullptr;
}

SceneObject* Scene::FindByNameIn(const SceneObject& o, std::string_view name) const {
    // An inactive object hides its whole subtree from the search.
    if (!o.mActiveInHierarchy) return nullptr;
    if (o.mName == name) return const_cast<SceneObject*>(&o);
    for (const auto& c : o.mChildren)
        if (SceneObject* found = FindByNameIn(*c, name)) return found;
    return nullptr;
}

SceneObject* Scene::FindByName(std::string_view name) const {
    for (const auto& root : mRoots)
        if (SceneObject* found = FindByNameIn(*root, name)) return found;
    return nullptr;
}

// --- Reparenting

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& o) {
    auto& list = o.mParent ? o.mParent->mChildren : mRoots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    assert(it != list.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Scene::Reparent(SceneObject& o, SceneObject* parent) {
    if (o.mParent == parent) return;
    std::unique_ptr<SceneObject> owned = Detach(o);
    o.mParent = parent;
    if (parent) {
        parent->mChildren.push_back(std::move(owned));
    } else {
        mRoots.push_back(std::move(owned));
    }
    o.MarkTransformDirty();
    // Sends callbacks just when the move changes the active state, for example from an active
    // parent to an inactive one.
    PropagateActive(o, parent ? parent->mActiveInHierarchy : true);
}

// --- Destroying

void Scene::Destroy(SceneObject* object) {
    // Queuing the same object twice is harmless: by the second entry its handle has been released,
    // and FlushDestroys skips it.
    if (object && object->IsAlive()) mDestroyQueue.push_back(object->GetHandle());
}

void Scene::Destroy(Component* component) {
    if (component && component->IsAlive()) mDestroyQueue.push_back(component->GetHandle());
}

void Scene::DisableForDestroy(SceneObject& o) {
    const bool wasActive = o.mActiveInHierarchy;
    // Cleared before the refresh, which reads this flag to decide on OnDisable. The whole tree is
    // disabled this way before DestroyTree sends the first OnDestroy.
    o.mActiveInHierarchy = false;
    for (size_t i = 0; i < o.mComponents.size(); ++i) {
        Component* c = o.mComponents[i].get();
        if (c->IsAlive() && c->IsBehaviour() && wasActive)
            RefreshBehaviour(static_cast<Behaviour&>(*c));
    }
    for (size_t i = 0; i < o.mChildren.size(); ++i) DisableForDestroy(*o.mChildren[i]);
}

// Ends a component's life but leaves it in its owner's list, so loops over that list by index keep
// their place. OnDestroy goes just to behaviours that had OnCreate, and runs while the handle is
// still valid.
void Scene::DestroyComponent(Component& c) {
    if (c.IsBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        mEngine->GetScheduler().StopRoutines(b.GetHandle());
        if (b.mCreated) b.OnDestroy();
        mListsDirty = true;
    }
    c.ReleaseHandle();
}

// Children go before the object's own components, and the object's handle ends last.
void Scene::DestroyTree(SceneObject& o) {
    for (size_t i = 0; i < o.mChildren.size(); ++i) DestroyTree(*o.mChildren[i]);
    for (size_t i = 0; i < o.mComponents.size(); ++i)
        if (o.mComponents[i]->IsAlive()) DestroyComponent(*o.mComponents[i]);
    o.ReleaseHandle();
}

void Scene::TakeDown(SceneObject& object) {
    // Makes a nested DestroyNow on this object, called from one of its callbacks, return without
    // doing anything.
    object.mDestroying = true;
    if (object.mLive) {
        DisableForDestroy(object);
        DestroyTree(object);
    } else {
        object.ReleaseHandle();
    }
}

void Scene::DestroyNow(SceneObject* object) {
    if (!object || !object->IsAlive() || object->mDestroying) return;
    TakeDown(*object);
    mGraveyard.push_back(Detach(*object));
}

void Scene::DestroyNow(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (component->IsBehaviour()) {
        auto& b = static_cast<Behaviour&>(*component);
        if (b.mEnableSent) {
            b.mEnableSent = false;
            b.OnDisable();
        }
    }
    // OnDisable may itself have destroyed this component.
    if (!component->IsAlive()) return;
    SceneObject* owner = component->mObject;
    DestroyComponent(*component);
    mCompactQueue.push_back(owner->GetHandle());
}

void Scene::FlushDestroys() {
    // Destroy calls made by callbacks append to this queue, so the size is read anew each round
    // and they are handled in the same flush.
    for (size_t i = 0; i < mDestroyQueue.size(); ++i) {
        Object* o = Object::Resolve(mDestroyQueue[i]);
        if (auto* so = dynamic_cast<SceneObject*>(o)) {
            DestroyNow(so);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyNow(c);
        }
    }
    mDestroyQueue.clear();
    // These lists hold raw pointers, so dead behaviours must leave them before the graveyard is
    // emptied below.
    if (mListsDirty) {
        auto dead = [](Behaviour* b) { return !b->IsAlive(); };
        std::erase_if(mFrameList, dead);
        std::erase_if(mPhysicsList, dead);
        std::erase_if(mStartQueue, dead);
        mListsDirty = false;
    }
    for (Handle h : mCompactQueue) {
        auto* owner = static_cast<SceneObject*>(Object::Resolve(h));
        // An owner that was destroyed as well takes its components with it.
        if (!owner) continue;
        auto& list = owner->mComponents;
        for (auto it = list.begin(); it != list.end();) {
            if (!(*it)->IsAlive()) {
                mGraveyard.push_back(std::move(*it));
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    mCompactQueue.clear();
    mGraveyard.clear();
}

// --- Frame phases

void Scene::InsertSorted(std::vector<Behaviour*>& list, Behaviour* b) {
    auto before = [](const Behaviour* a, const Behaviour* x) {
        return a->mRunOrder != x->mRunOrder ? a->mRunOrder < x->mRunOrder
                                            : a->mSequence < x->mSequence;
    };
    list.insert(std::upper_bound(list.begin(), list.end(), b, before), b);
}

void Scene::RunStarts() {
    // Behaviours made during OnStart start in this same phase, so loop until none are left.
    std::vector<Behaviour*> batch;
    while (!mStartQueue.empty()) {
        // Swapping leaves the queue empty for behaviours enabled during this batch; they form the
        // next one.
        batch.swap(mStartQueue);
        std::stable_sort(batch.begin(), batch.end(), [](Behaviour* a, Behaviour* b) {
            return a->mRunOrder != b->mRunOrder ? a->mRunOrder < b->mRunOrder
                                                : a->mSequence < b->mSequence;
        });
        for (Behaviour* b : batch) {
            if (!b->IsAlive()) continue;
            // Cleared even when the start is skipped below, so that a later OnEnable can queue the
            // behaviour again.
            b->mStartQueued = false;
            if (b->mStarted || !b->IsActiveAndEnabled()) continue;
            b->mStarted = true;
            const TypeInfo* t = b->Type();
            if (t && t->wantsFrame) InsertSorted(mFrameList, b);
            if (t && t->wantsPhysicsStep) InsertSorted(mPhysicsList, b);
            b->OnStart();
        }
        batch.clear();
    }
}

void Scene::RunFrames() {
    // Only the start phase adds to this list, so indices stay valid while it runs.
    for (size_t i = 0; i < mFrameList.size(); ++i) {
        Behaviour* b = mFrameList[i];
        if (b->IsAlive() && b->mEnabled && b->mObject->mActiveInHierarchy) b->OnFrame();
    }
}

void Scene::RunPhysicsHooks() {
    for (size_t i = 0; i < mPhysicsList.size(); ++i) {
        Behaviour* b = mPhysicsList[i];
        if (b->IsAlive() && b->mEnabled && b->mObject->mActiveInHierarchy) b->OnPhysicsStep();
    }
}

}  // namespace engine
