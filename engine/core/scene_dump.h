#pragma once
// Writes the scene and the stored settings as JSON, for tests and for looking at a running game.

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class StoredSettings;

// Every object, active or not: [{"name", "active", "position" (world), "components",
// "children"}, ...] in tree order.
nlohmann::json DumpScene(const Scene& scene);
// {"key": value} with pending writes included.
nlohmann::json DumpStore(const StoredSettings& settings);

}  // namespace engine
