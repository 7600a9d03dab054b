#pragma once
// Reflection: each component type registers its name, its fields and its callable methods, so
// that scene files set fields, buttons and animation events call methods, CallLater finds
// methods by name and dump-scene prints fields.
//
//   void Spinner::Register(TypeRegistry& r) {
//       r.Add<Spinner>("MiniFidgetSpinner.Spinner")
//           .Field("mSpeed", &Spinner::mSpeed)
//           .Field("mCamera", &Spinner::mCamera)     // Ref<Camera>: {"$ref": "Camera"}
//           .Method("Stop", &Spinner::Stop);
//   }
//
// Field types are those with a FieldCodec (field_codecs.h): numbers, bools, strings, vectors,
// colours, Ref<T> to objects or components, shared_ptr<R> to resources, and std::vector of these.

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"

namespace engine {

using Json = nlohmann::json;
class LoadContext;
class SceneObject;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
};

struct MethodInfo {
    enum class Arg { None, Int, Float, String, Bool };
    std::string name;
    Arg arg = Arg::None;
    // The argument is converted from JSON (a button's bound argument); a missing one is 0/"".
    std::function<void(Component&, const Json&)> call;
};

struct TypeInfo {
    std::string name;
    int runOrder = 0;
    bool wantsFrame = false;
    bool wantsPhysicsStep = false;
    std::function<std::unique_ptr<Component>()> create;
    // The C++ class registered under this name.
    const std::type_info* cppType = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    // The registry of the process. Registering a name twice keeps the first registration, so
    // registration functions may run once per engine; a name taken by another C++ type is an
    // error line and that type stays unregistered.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    // Makes a component of a registered type, with its type info set.
    std::unique_ptr<Component> Create(const TypeInfo& type) const;
    static void SetType(Component& c, const TypeInfo* type) { c.mType = type; }

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> mTypes;
    TypeInfo* Insert(std::string name, bool& fresh);
    static void ReportNameTaken(const TypeInfo& taken, const std::type_info& other);
};

// Calling a registered method by name: button bindings, animation events, and code reaching a
// behaviour whose class it does not link against. `argument` is converted as MethodInfo::call
// converts it; null passes none (0, false or "").
//
// Calls `method` on `component`. Returns false, calling nothing, when the component is destroyed
// or its type does not register the method.
bool CallMethod(Component& component, std::string_view method, const Json& argument = Json());
// Calls `method` on the first live component of `object` whose type registers it; with
// `typeName`, only on a component of that registered type. Returns false when none was called.
bool CallMethod(const SceneObject& object, std::string_view method, const Json& argument = Json(),
                std::string_view typeName = {});

// The readable name of a C++ type ("game::Spinner"), for error lines.
std::string CppTypeName(const std::type_info& type);

template <class T>
const TypeInfo* GetType() {
    return TypeSlot<T>::info;
}

}  // namespace engine

#include "engine/core/field_codecs.h"

namespace engine {

namespace detail {
// A bound argument as the method's type; 0 for a missing value or one the type cannot hold
// (a number from a file may be anything, and converting it otherwise is undefined).
inline int IntArgument(const Json& a) {
    if (a.is_number_unsigned()) {
        const auto v = a.get<unsigned long long>();
        return v <= INT_MAX ? int(v) : 0;
    }
    if (a.is_number_integer()) {
        const auto v = a.get<long long>();
        return v >= INT_MIN && v <= INT_MAX ? int(v) : 0;
    }
    if (!a.is_number()) return 0;
    const double v = a.get<double>();
    return v >= INT_MIN && v <= INT_MAX ? int(v) : 0;
}
inline float FloatArgument(const Json& a) {
    if (!a.is_number()) return 0.0f;
    const double v = a.get<double>();
    return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX) ? float(v) : 0.0f;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, bool fresh) : mInfo(info), mFresh(fresh) {}

    // Lower run orders run first in every phase (the shell's managers before the app manager).
    TypeBuilder& RunOrder(int order) {
        if (mFresh) mInfo.runOrder = order;
        return *this;
    }

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        if (!mFresh) return *this;
        mInfo.fields.push_back(
            {std::move(name),
             [member](Component& c, const Json& j, LoadContext& ctx) {
                 FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
             },
             [member](const Component& c) {
                 return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
             }});
        return *this;
    }

    // A field reached through a getter and a setter.
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*get)() const, void (T::*set)(V)) {
        if (!mFresh) return *this;
        mInfo.fields.push_back({std::move(name),
                                [set](Component& c, const Json& j, LoadContext& ctx) {
                                    std::decay_t<V> v{};
                                    FieldCodec<std::decay_t<V>>::Read(j, v, ctx);
                                    (static_cast<T&>(c).*set)(v);
                                },
                                [get](const Component& c) {
                                    return FieldCodec<std::decay_t<V>>::Write(
                                        (static_cast<const T&>(c).*get)());
                                }});
        return *this;
    }

    // A value shown in dumps but never set from a file (a file that sets it is a load error).
    template <class V>
    TypeBuilder& ReadOnly(std::string name, V (T::*get)() const) {
        if (!mFresh) return *this;
        mInfo.fields.push_back({std::move(name),
                                [](Component&, const Json&, LoadContext&) {
                                    throw LoadError("the field is read-only");
                                },
                                [get](const Component& c) {
                                    return FieldCodec<std::decay_t<V>>::Write(
                                        (static_cast<const T&>(c).*get)());
                                }});
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        return Add(std::move(name), MethodInfo::Arg::None,
                   [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(int)) {
        return Add(std::move(name), MethodInfo::Arg::Int, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(detail::IntArgument(a));
        });
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(float)) {
        return Add(std::move(name), MethodInfo::Arg::Float, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(detail::FloatArgument(a));
        });
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(bool)) {
        return Add(std::move(name), MethodInfo::Arg::Bool, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(a.is_boolean() ? a.get<bool>() : false);
        });
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(const std::string&)) {
        return Add(std::move(name), MethodInfo::Arg::String, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(a.is_string() ? a.get<std::string>() : std::string());
        });
    }

private:
    TypeBuilder& Add(std::string name, MethodInfo::Arg arg,
                     std::function<void(Component&, const Json&)> call) {
        if (mFresh) mInfo.methods.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }

    TypeInfo& mInfo;
    bool mFresh;
};

namespace detail {
// True when T overrides the hook, found at compile time from the member pointer's class.
template <class T>
constexpr bool kOverridesFrame = !std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>;
template <class T>
constexpr bool kOverridesPhysics =
    !std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>;
}  // namespace detail

template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    bool fresh = false;
    TypeInfo* info = Insert(std::move(name), fresh);
    if (fresh) {
        info->create = [info]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            SetType(*c, info);
            return c;
        };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            info->wantsFrame = detail::kOverridesFrame<T>;
            info->wantsPhysicsStep = detail::kOverridesPhysics<T>;
        }
        info->cppType = &typeid(T);
        TypeSlot<T>::info = info;
    } else if (info->cppType && *info->cppType != typeid(T)) {
        ReportNameTaken(*info, typeid(T));
        // The builder still writes nothing: the name keeps its first type.
    }
    return TypeBuilder<T>(*info, fresh);
}

}  // namespace engine
