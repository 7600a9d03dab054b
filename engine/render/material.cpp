/*
 * Builds materials in code or from JSON, and copies them. Loading runs from a resource path to
 * file text, to a parsed document, to a default material whose fields are overwritten by the keys
 * present. Failures inside a field reader travel as LoadError up to the key loop, which turns them
 * into an error string and a null result.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_codecs.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Material files have no objects to refer to; the context only lends the resource cache to the
// field readers, so colours and vectors read exactly as in scene files.
class MaterialFileContext : public LoadContext {
public:
    // Keeps only a reference, so the resource cache must outlive the context.
    explicit MaterialFileContext(Resources& resources) : mResources(resources) {}
    SceneObject* ResolveRef(const std::string&) override {
        throw LoadError("a material file cannot refer to objects");
    }
    Resources& GetResources() override { return mResources; }

private:
    Resources& mResources;
};

}  // namespace

std::shared_ptr<Material> Material::Create(std::shared_ptr<Sprite> texture, Color color) {
    auto m = std::make_shared<Material>();
    m->texture = std::move(texture);
    m->color = color;
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy shares the sprite pointer with the original. A field added to Material must be
    // copied here as well.
    auto m = Create(texture, color);
    m->mainTextureOffset = mainTextureOffset;
    m->mainTextureScale = mainTextureScale;
    return m;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& doc, Resources& resources,
                                             std::string& error) {
    if (!doc.is_object()) {
        error = "expected a JSON object";
        return nullptr;
    }
    auto m = Create();
    MaterialFileContext ctx(resources);
    // nlohmann::json iterates keys in sorted order, not file order: with both "texture" and
    // "color" bad, the error names "color".
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // The try sits inside the loop so the message can name the failing key.
        try {
            if (key == "texture") {
                if (it->is_string()) {
                    const std::string path = it->get<std::string>();
                    detail::CheckResourcePath(path);
                    m->texture = resources.LoadOrStandIn<Sprite>(path);
                } else {
                    FieldCodec<std::shared_ptr<Sprite>>::Read(*it, m->texture, ctx);
                }
            } else if (key == "color") {
                FieldCodec<Color>::Read(*it, m->color, ctx);
            } else if (key == "mainTextureOffset") {
                FieldCodec<Vec2>::Read(*it, m->mainTextureOffset, ctx);
            } else if (key == "mainTextureScale") {
                FieldCodec<Vec2>::Read(*it, m->mainTextureScale, ctx);
            } else {
                throw LoadError("unknown key (texture, color, mainTextureOffset and "
                                "mainTextureScale are known)");
            }
        } catch (const LoadError& e) {
            error = JsonPathKey(key) + ": " + e.what();
            return nullptr;
        }
    }
    // Drops any text the caller's string held before, so success leaves it empty.
    error.clear();
    return m;
}

std::shared_ptr<Material> Material::LoadResource(Resources& resources, const std::string& path,
                                                 std::string& error) {
    const std::string file = resources.ResourceFile(path, ".material.json");
    std::string readError;
    const std::optional<std::string> text = Resources::ReadFile(file, readError);
    if (!text) {
        // No text and no read error is taken to mean the file does not exist.
        error = readError.empty() ? "no material at " + Quoted(path) + " (" + file + ")" : readError;
        return nullptr;
    }
    const Json doc = ParseJsonFile(*text, file, error);
    if (doc.is_discarded()) return nullptr;
    std::shared_ptr<Material> m = FromJson(doc, resources, error);
    // FromJson knows only the key, so the file name is put in front here.
    if (!m) error = file + ": " + error;
    return m;
}

}  // namespace engine
