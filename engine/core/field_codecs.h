#pragma once
// How each field type is read from a scene file and written to a dump. Reading throws LoadError,
// which the loader turns into one line naming the file and the JSON path.

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"

namespace engine {

using Json = nlohmann::json;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at `path` inside the same file; throws LoadError when there is none.
    virtual SceneObject* ResolveRef(const std::string& path) = 0;
    virtual Resources& GetResources() = 0;
};

// JSON nested deeper than this is refused before it is parsed: later copies and dumps of a value
// recurse once per level. Deep enough for 256 levels of objects (two JSON levels each).
constexpr int kMaxJsonDepth = 1000;

// Parses the text of `fileName`. On failure returns a discarded value and sets `error` to one
// line naming the file: not JSON, nested deeper than kMaxJsonDepth, or a number out of range.
Json ParseJsonFile(std::string_view text, const std::string& fileName, std::string& error);

// The message of a JSON library exception without its tag, with the text it echoes from the file
// quoted and cut short, for an error line.
std::string JsonErrorMessage(std::string_view what);

// A key read from a file as one segment of a JSON path: as it is when it reads plainly, quoted
// and cut short (Quoted) when it holds control characters or is long.
std::string JsonPathKey(std::string_view key);

namespace detail {
// The number `j` as a T, or LoadError: integers must be whole and within T's range, and floats
// within T's finite range (a double past it would become infinity).
template <class T>
T ReadNumber(const Json& j) {
    if (!j.is_number()) throw LoadError("expected a number");
    if constexpr (std::is_integral_v<T>) {
        constexpr int kBits = std::numeric_limits<T>::digits;
        const double bound = std::ldexp(1.0, kBits);
        const double least = std::is_signed_v<T> ? -bound : 0.0;
        bool ok = false;
        if (j.is_number_unsigned()) {
            ok = j.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max());
        } else if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            ok = v >= int64_t(std::numeric_limits<T>::min()) &&
                 (v < 0 || uint64_t(v) <= uint64_t(std::numeric_limits<T>::max()));
        } else {
            const double v = j.get<double>();
            ok = v >= least && v < bound && std::floor(v) == v;
        }
        if (!ok)
            throw LoadError("expected a whole number from " +
                            std::to_string(std::numeric_limits<T>::min()) + " to " +
                            std::to_string(std::numeric_limits<T>::max()) + ", not " +
                            Quoted(j.dump(), 40));
        return j.get<T>();
    } else {
        const double v = j.get<double>();
        if (std::fabs(v) > double(std::numeric_limits<T>::max()))
            throw LoadError("number out of range: " + Quoted(j.dump(), 40));
        return T(v);
    }
}

// A resource path from a file: refused when it could not name a file (control characters,
// quotes, bytes that are not UTF-8, or longer than 1024 bytes), so error lines and file names
// built from it stay one short line.
void CheckResourcePath(std::string_view path);
}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, LoadContext&) { out = detail::ReadNumber<T>(j); }
    static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, LoadContext&) {
        if (!j.is_boolean()) throw LoadError("expected true or false");
        out = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) throw LoadError("expected a string");
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
inline void ReadFloats(const Json& j, float* out, size_t min, size_t max, const char* what) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        throw LoadError(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw LoadError(std::string("expected ") + what);
        out[i] = ReadNumber<float>(j[i]);
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& out, LoadContext&) {
        float v[2] = {0, 0};
        detail::ReadFloats(j, v, 2, 2, "[x, y]");
        out = {v[0], v[1]};
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& out, LoadContext&) {
        float v[3] = {0, 0, 0};
        detail::ReadFloats(j, v, 2, 3, "[x, y] or [x, y, z]");
        out = {v[0], v[1], v[2]};
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ParseHexColor(std::string_view text, Color& out);
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, LoadContext&) {
        if (j.is_string()) {
            if (!ParseHexColor(j.get<std::string>(), out))
                throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        float v[4] = {1, 1, 1, 1};
        detail::ReadFloats(j, v, 3, 4, "a colour [r, g, b, a]");
        out = {v[0], v[1], v[2], v[3]};
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// {"$ref": "Panel/Close"}: an object of the same file, or the component of type T on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_string())
            throw LoadError("expected {\"$ref\": \"path\"}");
        SceneObject* o = ctx.ResolveRef(j["$ref"].get<std::string>());
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = o;
        } else {
            T* c = o->GetComponent<T>();
            if (!c)
                throw LoadError("object " + Quoted(o->Name()) +
                                " has no component of the field's type");
            out = c;
        }
    }
    static Json Write(const Ref<T>& r) {
        T* p = r.Get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return p->Path();
        } else {
            return p->GetObject()->Path();
        }
    }
};

// {"$template": "Games/Mini/Pea/Prefab/PeaGroup"} and the other resource kinds. A path that
// names nothing loadable is a LoadError, except for kinds with a stand-in (HasStandIn).
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static void Read(const Json& j, std::shared_ptr<R>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        const char* key = R::kRefKey;
        if (!j.is_object() || !j.contains(key) || !j[key].is_string())
            throw LoadError(std::string("expected {\"") + key + "\": \"resource path\"}");
        const std::string path = j[key].get<std::string>();
        detail::CheckResourcePath(path);
        if constexpr (HasStandIn<R>) {
            // A missing or broken picture or sound is its own error line and a stand-in: the
            // file that names it still loads.
            out = ctx.GetResources().template LoadOrStandIn<R>(path);
        } else {
            std::string error;
            out = ctx.GetResources().template TryLoad<R>(path, error);
            if (!out) throw LoadError(error);
        }
    }
    static Json Write(const std::shared_ptr<R>& r) {
        if (!r) return nullptr;
        return Json{{R::kRefKey, r->ResourcePath()}};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& out, LoadContext& ctx) {
        if (!j.is_array()) throw LoadError("expected a list");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = false;
                    FieldCodec<bool>::Read(j[i], b, ctx);
                    out[i] = b;
                } else {
                    FieldCodec<E>::Read(j[i], out[i], ctx);
                }
            } catch (const LoadError& e) {
                throw LoadError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json Write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e));
        return a;
    }
};

}  // namespace engine
