#pragma once
// Object templates and scene files: JSON descriptions of object trees, turned into live objects.
//
// An object: {"name", "active", "position", "rotation", "scale", "layer", "components": [...],
// "children": [...]}; a child may instead be {"$template": "path", ...overrides of name, active,
// position, rotation, scale}. A component: {"type": "Registered.Name", "enabled", fields...}.
// Field values: numbers, strings, bools, lists, {"$ref": "path"} to an object of the same file
// (relative to a template's root object, or starting with a root's name in a scene file), and
// {"$template": ...} or another resource key for resources.
//
// Loading is all or nothing: an unknown type, field, reference or resource is one error line
// naming the file and the JSON path (text from the file quoted), and nothing of the file enters
// the scene. Objects nest at most 256 levels, counted across the templates a tree includes.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"

namespace engine {

class Engine;
class SceneObject;

class Template : public Resource {
public:
    static constexpr const char* kRefKey = "$template";
    static std::shared_ptr<Template> LoadResource(Resources& resources, const std::string& path,
                                                  std::string& error);
    // A template made from JSON in memory (tests, the benchmark); `fileName` names it in errors.
    static std::shared_ptr<Template> FromJson(nlohmann::json doc, std::string fileName);

    const nlohmann::json& Document() const { return mDoc; }
    const std::string& FileName() const { return mFileName; }

private:
    nlohmann::json mDoc;
    std::string mFileName;
};

// Builds the template's objects under `parent` (nullptr: a new root). The root is named
// "<name>(Clone)". Its behaviours have run OnCreate (and OnEnable) when this returns; they start
// before their first frame. Returns nullptr, with one error line, when the file is broken.
SceneObject* Instantiate(Engine& engine, const Template& tmpl, SceneObject* parent);

// Adds the roots of a scene file ({"objects": [...]}) to the scene. False, with one error line
// and nothing added, when the file is missing or broken.
bool LoadSceneFile(Engine& engine, const std::string& fileName);

}  // namespace engine
