#pragma once
// What a mesh is drawn with: a texture (a sprite, or none for plain colour), a colour that
// multiplies the texture and the mesh's vertex colours, and the main texture's scale and offset
// (UV' = UV * mainTextureScale + mainTextureOffset; the texture repeats outside 0..1).
//
// File: resources/<path>.material.json
//   {"texture": {"$sprite": "Games/Mini/Lotus/Water"} or "Games/Mini/Lotus/Water",
//    "color": [r, g, b, a] or "#RRGGBBAA", "mainTextureOffset": [u, v], "mainTextureScale": [u, v]}
// Every key is optional; an unknown key, a bad value or a missing sprite fails the load with one
// line naming the file and the key.
//
// A loaded material is shared by every renderer that names it, so scrolling its offset scrolls
// them all; Clone() gives a renderer its own.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"

namespace engine {

class Material : public Resource {
public:
    static constexpr const char* kRefKey = "$material";
    static std::shared_ptr<Material> LoadResource(Resources& resources, const std::string& path,
                                                  std::string& error);
    // A material made in code.
    static std::shared_ptr<Material> Create(std::shared_ptr<Sprite> texture = nullptr,
                                            Color color = {});
    // Reads the file format above from `doc`; sprites load through `resources`. nullptr with
    // `error` set ("texture: ...") when a key is unknown or a value is bad.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& doc, Resources& resources,
                                              std::string& error);
    // An unshared copy (no resource path).
    std::shared_ptr<Material> Clone() const;

    std::shared_ptr<Sprite> texture;
    Color color;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
};

}  // namespace engine
