/*
 * Turns the object tree and the stored settings into JSON values. DumpScene passes each root to
 * DumpObject, which recurses through the children and lets every living component write its own
 * entry. DumpStore is independent of the scene and flattens the settings into one object.
 */
#include "engine/core/scene_dump.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/stored_settings.h"

namespace engine {
namespace {

Json DumpObject(const SceneObject& o) {
    Json j;
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    j["position"] = FieldCodec<Vec3>::Write(o.Position());
    Json components = Json::array();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        // A destroyed component stays in the list until the end-of-frame flush, so it is left out
        // here.
        if (!c->IsAlive()) continue;
        Json cj = Json::object();
        c->Dump(cj);
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    Json children = Json::array();
    for (size_t i = 0; i < o.ChildCount(); ++i) children.push_back(DumpObject(*o.Child(i)));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

Json DumpScene(const Scene& scene) {
    // Starts as an array so that an empty scene gives [] rather than null.
    Json roots = Json::array();
    for (size_t i = 0; i < scene.RootCount(); ++i) roots.push_back(DumpObject(*scene.Root(i)));
    return roots;
}

Json DumpStore(const StoredSettings& settings) {
    Json j = Json::object();
    for (const auto& [key, value] : settings.All()) {
        if (const auto* i = std::get_if<int64_t>(&value)) j[key] = *i;
        else j[key] = std::get<std::string>(value);
    }
    return j;
}

}  // namespace engine
