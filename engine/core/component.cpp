/*
 * Finds a component's engine through its object and scene, and takes its name and dumped fields
 * from its registered type, if it has one.
 */
#include "engine/core/component.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace engine {

Engine& Component::GetEngine() const { return mObject->GetScene().GetEngine(); }

const char* Component::TypeName() const { return mType ? mType->name.c_str() : "?"; }

void Component::Dump(Json& out) const {
    out["type"] = TypeName();
    if (!mType) return;
    for (const FieldInfo& f : mType->fields) out[f.name] = f.write(*this);
}

}  // namespace engine
