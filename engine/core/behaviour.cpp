/*
 * Passes a behaviour's requests on to the engine it lives in: enable changes go to the scene,
 * delayed calls and routines to the scheduler. Scene, scheduler and services are all reached
 * through the owning object, so those calls need the behaviour to be attached to one.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Without a live object only the flag changes, and no scene is told.
    if (GetObject() && GetObject()->IsLive()) GetScene().RefreshBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return mEnabled && GetObject() && GetObject()->ActiveInHierarchy();
}

void Behaviour::CallLater(std::string_view method, float seconds) {
    const MethodInfo* m = Type() ? Type()->FindMethod(method) : nullptr;
    // A method registered with an argument is refused like an unknown name, since there is no
    // value here to pass to it.
    if (!m || m->arg != MethodInfo::Arg::None) {
        Log::Error(std::string(TypeName()) + " has no registered method " + std::string(method) +
                   "() to call later; register it with .Method(\"" + std::string(method) + "\", ...)");
        return;
    }
    GetEngine().GetScheduler().CallLater(*this, *m, seconds);
}

void Behaviour::StartRoutine(Routine routine) {
    // A refused routine is not kept for later; the caller must start it again once the object is
    // active.
    if (!IsActiveAndEnabled()) {
        Log::Error(std::string(TypeName()) + " cannot start a routine while its object is inactive");
        return;
    }
    GetEngine().GetScheduler().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() { GetEngine().GetScheduler().StopRoutines(GetHandle()); }

const Time& Behaviour::GetTime() const { return GetEngine().GetTime(); }
Input& Behaviour::GetInput() const { return GetEngine().GetInput(); }
StoredSettings& Behaviour::Settings() const { return GetEngine().Settings(); }
Resources& Behaviour::GetResources() const { return GetEngine().GetResources(); }
Random& Behaviour::GetRandom() const { return GetEngine().GetRandom(); }
Scene& Behaviour::GetScene() const { return GetObject()->GetScene(); }

void Behaviour::Dump(Json& out) const {
    out["type"] = TypeName();
    out["enabled"] = mEnabled;
    Json fields = Json::object();
    // An unregistered type still gets "fields", as an empty object.
    if (Type())
        for (const FieldInfo& f : Type()->fields) fields[f.name] = f.write(*this);
    out["fields"] = std::move(fields);
}

}  // namespace engine
