#pragma once
// The scene: the tree of objects, the lifecycle walks and the lists the frame loop runs over.
//
// Changing the tree during a phase is safe: objects and components made during OnStart start in
// the same start phase; those made during OnFrame start before their own first frame, in the next
// frame; destroyed ones stop receiving calls at once and are freed at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *mEngine; }

    // A new active object under `parent` (nullptr: a new root), live at once.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    // The active object at full path "/Canvas/RTBtnGroup/Setting" (the leading slash is
    // optional); nullptr when any object on the way is missing or inactive.
    SceneObject* Find(std::string_view path) const;
    // The first active object with this name, depth first in tree order.
    SceneObject* FindByName(std::string_view name) const;

    size_t RootCount() const { return mRoots.size(); }
    SceneObject* Root(size_t i) const { return mRoots[i].get(); }

    // Destroy at the end of the frame; DestroyNow at once (memory is kept until the frame ends,
    // so the caller may finish its method safely).
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyNow(SceneObject* object);
    void DestroyNow(Component* component);
    // Destroys every object, running OnDisable and OnDestroy (normal quit).
    void Clear();

    // --- Building objects that are not yet part of the scene (template instantiation).
    // Such objects run no lifecycle until Attach() makes the tree live.
    std::unique_ptr<SceneObject> NewDetached(std::string name);
    void AddDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child);
    // Puts a detached tree under `parent` (nullptr: a root) and runs OnCreate and OnEnable on its
    // active objects, parents before children.
    SceneObject* Attach(std::unique_ptr<SceneObject> root, SceneObject* parent);

    // --- Frame phases, run by Engine::RunFrame in this order.
    void RunPhysicsHooks();
    void RunStarts();
    void RunFrames();
    void FlushDestroys();

    // Counts every move of any object's transform and every layer change, so that systems
    // mirroring the scene (physics) can skip their checks when nothing changed.
    uint64_t ChangeEpoch() const { return mChangeEpoch; }
    void NoteChange() { ++mChangeEpoch; }

    // Number of behaviours receiving OnFrame (for the benchmark and tests).
    size_t FrameListSize() const { return mFrameList.size(); }

private:
    friend class SceneObject;
    friend class Behaviour;

    void SetLive(SceneObject& o);
    void PropagateActive(SceneObject& o, bool parentActive);
    void RefreshBehaviour(Behaviour& b);
    void OnComponentAdded(Component& c);
    void DisableForDestroy(SceneObject& o);
    void DestroyTree(SceneObject& o);
    // Runs the destroy callbacks of `o` and its tree (or only ends its handle when it never went
    // live); the caller then moves it to the graveyard.
    void TakeDown(SceneObject& o);
    void DestroyComponent(Component& c);
    void InsertSorted(std::vector<Behaviour*>& list, Behaviour* b);
    std::unique_ptr<SceneObject> Detach(SceneObject& o);
    void Reparent(SceneObject& o, SceneObject* parent);
    SceneObject* FindByNameIn(const SceneObject& o, std::string_view name) const;

    Engine* mEngine;
    std::vector<std::unique_ptr<SceneObject>> mRoots;
    std::vector<Behaviour*> mFrameList;    // started behaviours with an OnFrame
    std::vector<Behaviour*> mPhysicsList;  // started behaviours with an OnPhysicsStep
    std::vector<Behaviour*> mStartQueue;
    std::vector<Handle> mDestroyQueue;
    std::vector<Handle> mCompactQueue;     // objects holding destroyed components
    std::vector<std::unique_ptr<Object>> mGraveyard;
    bool mListsDirty = false;
    uint64_t mNextSequence = 1;
    uint64_t mChangeEpoch = 1;
};

}  // namespace engine
