/*
 * Keeps the process-wide table of component types and calls their methods by name. Registration
 * goes through Insert, which hands TypeRegistry::Add either a new entry to fill or the one already
 * there. Calls by name go from a component to its TypeInfo, then to the MethodInfo whose stored
 * function converts the JSON argument. Colour text parsing and readable C++ type names are helpers
 * beside this.
 */
#include "engine/core/reflection.h"

#include <cstdio>
#include <cstdlib>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

// The result points into the fields vector, so adding another field can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Insert(std::string name, bool& fresh) {
    auto it = mTypes.find(name);
    if (it != mTypes.end()) {
        fresh = false;
        return it->second.get();
    }
    // The map owns each TypeInfo through a unique_ptr, so a rehash leaves its address unchanged;
    // the create function and TypeSlot keep that raw pointer.
    fresh = true;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    TypeInfo* raw = info.get();
    mTypes.emplace(std::move(name), std::move(info));
    return raw;
}

// Dereferences taken.cppType, so the caller must check it for null first, as Add does.
void TypeRegistry::ReportNameTaken(const TypeInfo& taken, const std::type_info& other) {
    Log::Error("type name '" + taken.name + "' is already registered by C++ type '" +
               CppTypeName(*taken.cppType) + "'; choose another name for C++ type '" +
               CppTypeName(other) + "'");
}

bool CallMethod(Component& component, std::string_view method, const Json& argument) {
    if (!component.IsAlive() || !component.Type()) return false;
    const MethodInfo* m = component.Type()->FindMethod(method);
    if (!m) return false;
    m->call(component, argument);
    return true;
}

bool CallMethod(const SceneObject& object, std::string_view method, const Json& argument,
                std::string_view typeName) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsAlive() || !c->Type()) continue;
        if (!typeName.empty() && c->Type()->name != typeName) continue;
        // A component lacking the method is passed over, so a later one can still take the call.
        if (const MethodInfo* m = c->Type()->FindMethod(method)) {
            m->call(*c, argument);
            return true;
        }
    }
    return false;
}

std::string CppTypeName(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, hence free rather than delete.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && readable) {
        std::string out(readable);
        std::free(readable);
        return out;
    }
    std::free(readable);
#endif
    return type.name();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = mTypes.find(std::string(name));
    return it == mTypes.end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) const {
    return type.create ? type.create() : nullptr;
}

// Accepts #RRGGBB or #RRGGBBAA and leaves out untouched on failure. Without an alpha pair, alpha
// stays 255: "#FF8000" gives bytes 255, 128, 0, 255, so about (1, 0.502, 0, 1).
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = text[1 + i * 2 + k];
            unsigned d;
            if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
            else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

}  // namespace engine
