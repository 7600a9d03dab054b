/*
 * Turns parsed JSON into object trees in two passes. Builder first creates the objects and
 * components detached from the scene, noting each component with its JSON in mPending; once
 * SetTops has named the tops, ApplyFields reads the fields, so a reference can find an object made
 * later. A nested template runs both passes in a Builder of its own before the outer one goes on.
 * Failures travel as LoadError up to Instantiate or LoadSceneFile, which log one line and drop the
 * detached objects; roots are attached only after everything has succeeded.
 */
#include "engine/core/template.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {

// Errors inside a nested template already carry that file's name.
struct NestedLoadError : LoadError {
    using LoadError::LoadError;
};

// Objects deeper than this are refused before the loader recurses into them (one stack frame per
// level). Counted across nested templates, from the root of the whole tree.
constexpr int kMaxObjectDepth = 256;

std::string Key(const std::string& path, std::string_view key) {
    return path + "/" + JsonPathKey(key);
}

// A path for an error line: a long one keeps its start and its end, cut at slashes where it has
// them, and never inside a UTF-8 character.
std::string ShortPath(const std::string& path) {
    if (path.empty()) return "/";
    if (path.size() <= 160) return path;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the character, so
    // that a cut there splits none.
    const auto charStart = [&](size_t at) {
        while (at > 0 && (uint8_t(path[at]) & 0xC0) == 0x80) --at;
        return at;
    };
    // For a path of 200 bytes, head is the last slash at or before index 60 and tail the first
    // slash from index 110 on, so at most 60 bytes of the start and 90 of the end remain.
    size_t head = path.rfind('/', 60);
    size_t tail = path.find('/', path.size() - 90);
    // A slash at index 0 is only the leading one; cutting there would keep nothing of the start.
    if (head == std::string::npos || head == 0) head = charStart(60);
    if (tail == std::string::npos) tail = charStart(path.size() - 90);
    return path.substr(0, head) + "/..." + path.substr(tail);
}

// One segment of the JSON path of the value being read, appended to a path shared by every
// level and taken off again when the level is done, so that deep files cost one path, not one
// per level.
class PathPart {
public:
    // Remembers the length before the append. A segment may hold a slash itself, as "children/2"
    // does, because the destructor cuts back to this length and not to the last slash.
    PathPart(std::string& path, std::string_view segment) : mPath(path), mSize(path.size()) {
        mPath += '/';
        mPath += segment;
    }
    // Runs during unwinding too, when At has already copied the path into its message.
    ~PathPart() { mPath.resize(mSize); }
    PathPart(const PathPart&) = delete;
    PathPart& operator=(const PathPart&) = delete;

private:
    std::string& mPath;
    size_t mSize;
};

// Builds one file's objects detached from the scene, then sets the fields once every object of
// the file exists (so that references may point forwards).
class Builder : public LoadContext {
public:
    Builder(Engine& engine, std::string fileName) : mEngine(engine), mFile(std::move(fileName)) {}

    // Builds the object at the current path (`mPath`), which is `mObjectDepth` levels deep.
    std::unique_ptr<SceneObject> BuildObject(const Json& j) {
        // A reference, not a copy: inside the loops below it includes the segment added by the
        // current PathPart, which is how the depth error names the child and not its parent.
        const std::string& path = mPath;
        if (!j.is_object()) throw At(path, "expected an object");
        if (j.contains("$template")) return BuildNested(j);
        std::string name = "Object";
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) throw At(Key(path, "name"), "expected a string");
            name = it->get<std::string>();
        }
        std::unique_ptr<SceneObject> o = mEngine.GetScene().NewDetached(std::move(name));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "name") continue;
            if (key == "components") {
                if (!it->is_array()) throw At(Key(path, "components"), "expected a list");
                for (size_t i = 0; i < it->size(); ++i) {
                    PathPart part(mPath, "components/" + std::to_string(i));
                    BuildComponent(*o, (*it)[i]);
                }
            } else if (key == "children") {
                if (!it->is_array()) throw At(Key(path, "children"), "expected a list");
                for (size_t i = 0; i < it->size(); ++i) {
                    PathPart part(mPath, "children/" + std::to_string(i));
                    // A root is level 1, so a child is still built at level 256 and its own
                    // children are refused.
                    if (mObjectDepth >= kMaxObjectDepth)
                        throw At(path, "objects nested deeper than " +
                                           std::to_string(kMaxObjectDepth) + " levels");
                    ++mObjectDepth;
                    auto child = BuildObject((*it)[i]);
                    --mObjectDepth;
                    mEngine.GetScene().AddDetachedChild(*o, std::move(child));
                }
            } else if (!ApplyObjectKey(*o, key, *it, path)) {
                throw At(Key(path, key), "unknown object key " + Quoted(key));
            }
        }
        return o;
    }

    // Second pass: every field of every component built by this file.
    void ApplyFields() {
        for (const Pending& p : mPending) {
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                // Only behaviours have this switch; on other components the key goes on to
                // FindField and is an error unless the type has such a field.
                if (key == "enabled" && p.component->IsBehaviour()) {
                    if (!it->is_boolean()) throw At(Key(p.path, "enabled"), "expected true or false");
                    static_cast<Behaviour*>(p.component)->SetEnabled(it->get<bool>());
                    continue;
                }
                const FieldInfo* f = p.component->Type()->FindField(key);
                if (!f)
                    throw At(Key(p.path, key),
                             "unknown field " + Quoted(key) + " of " + p.component->Type()->name);
                try {
                    f->read(*p.component, *it, *this);
                } catch (const NestedLoadError&) {
                    // Has to be caught ahead of its base LoadError, or a message that already
                    // names a file and path would get a second prefix.
                    throw;
                } catch (const LoadError& e) {
                    throw At(Key(p.path, key), e.what());
                } catch (const Json::exception& e) {
                    // A field reader that read a value the wrong way; still this field's error.
                    throw At(Key(p.path, key), JsonErrorMessage(e.what()));
                }
            }
        }
    }

    // Must run after the last BuildObject and before ApplyFields, because ResolveRef searches
    // these tops. A template has exactly one.
    void SetTops(std::vector<SceneObject*> tops, bool isTemplate) {
        mTops = std::move(tops);
        mIsTemplate = isTemplate;
    }

    // Searches this Builder's own tree only. Objects of nested templates are part of that tree by
    // now, while references inside a nested file were resolved earlier by its own Builder.
    SceneObject* ResolveRef(const std::string& path) override {
        SceneObject* found = nullptr;
        if (mIsTemplate) {
            std::string_view rel = path;
            // "/Game/Camera" names the root itself first; "Camera" is relative to the root.
            if (!rel.empty() && rel.front() == '/') {
                rel.remove_prefix(1);
                // This is still the name from the build pass: an override by an including file and
                // the "(Clone)" suffix come after ApplyFields.
                const std::string& rootName = mTops[0]->Name();
                // The match must end at a segment boundary. With a root named "Game",
                // "/Game/Camera" leaves "/Camera" for FindChild, while "/Gamepad" does not match.
                if (rel.substr(0, rootName.size()) == rootName &&
                    (rel.size() == rootName.size() || rel[rootName.size()] == '/'))
                    rel.remove_prefix(rootName.size());
                else
                    rel = "\x01";  // no match
            }
            found = rel == "\x01" ? nullptr : mTops[0]->FindChild(rel);
        } else {
            std::string_view rel = path;
            if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
            const size_t slash = rel.find('/');
            // "Game/Camera" gives the root name "Game" and leaves "Camera" for FindChild. Without
            // a slash the count is npos, so the whole text is taken as a root's name.
            const std::string_view rootName = rel.substr(0, slash);
            for (SceneObject* top : mTops) {
                if (top->Name() != rootName) continue;
                found = slash == std::string_view::npos ? top : top->FindChild(rel.substr(slash + 1));
                // Roots may share a name, so a failed search goes on to the next root of that
                // name, and the first hit in file order wins.
                if (found) break;
            }
        }
        if (!found) throw LoadError("no object at " + Quoted(path) + " in this file");
        return found;
    }

    Resources& GetResources() override { return mEngine.GetResources(); }

    // Adds file and path once; the returned type tells the catch blocks here and in an outer
    // Builder to pass the error on unchanged.
    NestedLoadError At(const std::string& path, const std::string& message) const {
        return NestedLoadError(mFile + ": " + ShortPath(path) + ": " + message);
    }

    // The path of the value being read: "" at the file's root, "/objects/0" in a scene file.
    std::string mPath;

private:
    // A component waiting for its fields. Both pointers are borrowed: the object tree and the JSON
    // document must outlive ApplyFields, which is why BuildNested holds its template by shared_ptr
    // and LoadSceneFile keeps the document in a local.
    struct Pending {
        Component* component;
        const Json* json;
        std::string path;
    };

    void BuildComponent(SceneObject& o, const Json& j) {
        const std::string& path = mPath;
        if (!j.is_object()) throw At(path, "expected a component object");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) throw At(path, "a component needs a \"type\"");
        const TypeInfo* type = TypeRegistry::Global().Find(t->get<std::string>());
        // A registered type without a create function cannot be made from a file and gets the same
        // error as an unknown name.
        if (!type || !type->create)
            throw At(Key(path, "type"),
                     "unknown component type " + Quoted(t->get<std::string>()));
        Component* c = o.AddComponent(TypeRegistry::Global().Create(*type));
        mPending.push_back({c, &j, path});
    }

    // Reads one of the keys that plain objects and template instances share. Returns false for any
    // other key, so that each caller words its own error; a LoadError from a bad value is rethrown
    // with its path.
    bool ApplyObjectKey(SceneObject& o, const std::string& key, const Json& v,
                        const std::string& path) {
        try {
            if (key == "active") {
                bool b = true;
                FieldCodec<bool>::Read(v, b, *this);
                o.SetActive(b);
            } else if (key == "position") {
                Vec3 p;
                FieldCodec<Vec3>::Read(v, p, *this);
                o.SetLocalPosition(p);
            } else if (key == "rotation") {
                // A number is the angle about z (2D); a list is Euler angles.
                Vec3 e;
                if (v.is_number()) e.z = detail::ReadNumber<float>(v);
                else FieldCodec<Vec3>::Read(v, e, *this);
                o.SetLocalEulerAngles(e);
            } else if (key == "scale") {
                Vec3 s{1, 1, 1};
                if (v.is_number()) {
                    const float f = detail::ReadNumber<float>(v);
                    s = {f, f, f};
                }
                else FieldCodec<Vec3>::Read(v, s, *this);
                // A list of two gives x and y only. Setting z after the read makes [2, 3] into {2,
                // 3, 1}, whatever the reader put in z.
                if (v.is_array() && v.size() == 2) s.z = 1;
                o.SetLocalScale(s);
            } else if (key == "layer") {
                int layer = 0;
                FieldCodec<int>::Read(v, layer, *this);
                if (layer < 0 || layer > 31) throw LoadError("a layer is 0 to 31");
                o.SetLayer(layer);
            } else {
                return false;
            }
        } catch (const NestedLoadError&) {
            throw;
        } catch (const LoadError& e) {
            throw At(Key(path, key), e.what());
        }
        return true;
    }

    // Builds the referenced template completely, fields included, and applies the overrides
    // afterwards, so that they replace what the template's file set.
    std::unique_ptr<SceneObject> BuildNested(const Json& j) {
        const std::string& path = mPath;
        const Json& ref = j["$template"];
        if (!ref.is_string()) throw At(Key(path, "$template"), "expected a resource path");
        std::string error;
        std::shared_ptr<Template> nested;
        try {
            detail::CheckResourcePath(ref.get<std::string>());
            nested = mEngine.GetResources().TryLoad<Template>(ref.get<std::string>(), error);
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (!nested) throw At(Key(path, "$template"), error);
        // Raised only around the nested build, so it counts nesting and not siblings. Sixteen
        // levels pass and the seventeenth throws, which stops a template that includes itself.
        if (++mDepth > 16) throw At(path, "templates nest too deep (a template includes itself?)");
        // The nested root stands in for this object, so it keeps the same object level.
        std::unique_ptr<SceneObject> o = BuildTemplate(mEngine, *nested, mDepth, mObjectDepth);
        --mDepth;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "$template") continue;
            if (key == "name") {
                if (!it->is_string()) throw At(Key(path, "name"), "expected a string");
                o->SetName(it->get<std::string>());
            } else if (!ApplyObjectKey(*o, key, *it, path)) {
                throw At(Key(path, key), "a template instance only overrides name, "
                                                 "active, position, rotation, scale and layer");
            }
        }
        return o;
    }

public:
    // `depth` counts the templates being built around this one; `objectDepth` is the level of
    // its root in the whole tree (1: a root).
    static std::unique_ptr<SceneObject> BuildTemplate(Engine& engine, const Template& tmpl,
                                                      int depth, int objectDepth) {
        Builder b(engine, tmpl.FileName());
        b.mDepth = depth;
        b.mObjectDepth = objectDepth;
        std::unique_ptr<SceneObject> root = b.BuildObject(tmpl.Document());
        b.SetTops({root.get()}, true);
        b.ApplyFields();
        return root;
    }

private:
    Engine& mEngine;
    std::string mFile;
    std::vector<Pending> mPending;
    std::vector<SceneObject*> mTops;
    bool mIsTemplate = true;
    int mDepth = 0;
    int mObjectDepth = 1;
};

}  // namespace

// Only reads and parses the file; whether it describes a valid object shows when a Builder builds
// it.
std::shared_ptr<Template> Template::LoadResource(Resources& resources, const std::string& path,
                                                 std::string& error) {
    const std::string file = resources.ResourceFile(path, ".json");
    std::string readError;
    std::optional<std::string> text = Resources::ReadFile(file, readError);
    if (!text) {
        error = readError.empty() ? "no template at " + Quoted(path) + " (" + file + ")" : readError;
        return nullptr;
    }
    Json doc = ParseJsonFile(*text, file, error);
    if (doc.is_discarded()) return nullptr;
    return FromJson(std::move(doc), file);
}

std::shared_ptr<Template> Template::FromJson(nlohmann::json doc, std::string fileName) {
    auto t = std::make_shared<Template>();
    t->mDoc = std::move(doc);
    t->mFileName = std::move(fileName);
    return t;
}

SceneObject* Instantiate(Engine& engine, const Template& tmpl, SceneObject* parent) {
    std::unique_ptr<SceneObject> root;
    try {
        // The counts start at the template's root; how deep parent lies in the scene is not added.
        root = Builder::BuildTemplate(engine, tmpl, 0, 1);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    root->SetName(root->Name() + "(Clone)");
    return engine.GetScene().Attach(std::move(root), parent);
}

bool LoadSceneFile(Engine& engine, const std::string& fileName) {
    std::string readError;
    std::optional<std::string> text = Resources::ReadFile(fileName, readError);
    if (!text) {
        Log::Error(readError.empty() ? "cannot read scene file " + fileName : readError);
        return false;
    }
    std::string error;
    Json doc = ParseJsonFile(*text, fileName, error);
    if (doc.is_discarded()) {
        Log::Error(error);
        return false;
    }
    Builder b(engine, fileName);
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        // An empty list passes: nothing is attached and the load succeeds.
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw b.At("", "a scene file is {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") throw b.At("/" + JsonPathKey(it.key()), "unknown scene key");
        const Json& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            PathPart part(b.mPath, "objects/" + std::to_string(i));
            roots.push_back(b.BuildObject(objects[i]));
        }
        std::vector<SceneObject*> tops;
        // Plain pointers for lookups; roots keeps ownership and frees the objects if a later step
        // throws.
        for (auto& r : roots) tops.push_back(r.get());
        b.SetTops(std::move(tops), false);
        b.ApplyFields();
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return false;
    }
    // All checks of the file are behind us, so the roots enter the scene together, in file order.
    for (auto& r : roots) engine.GetScene().Attach(std::move(r), nullptr);
    return true;
}

}  // namespace engine
