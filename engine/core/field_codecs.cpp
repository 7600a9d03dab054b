#include "engine/core/field_codecs.h"

#include <cstdint>

namespace engine {
namespace {

// True when some [ or { outside strings opens deeper than `limit`; `at` is its byte offset. Runs
// before the parser so that nothing, there or later, recurses that deep.
bool NestsDeeperThan(std::string_view text, int limit, size_t& at) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                at = i;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string JsonErrorMessage(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        const size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    for (std::string_view marker : {"last read: '", "parsing '", "key '"}) {
        const size_t at = what.find(marker);
        if (at == std::string_view::npos) continue;
        const size_t from = at + marker.size();
        const size_t end = what.rfind('\'');
        if (end == std::string_view::npos || end < from) continue;
        return std::string(what.substr(0, from - 1)) + Quoted(what.substr(from, end - from), 40) +
               std::string(what.substr(end + 1));
    }
    // Only the library's own words are left; a bound keeps the line short all the same, cut
    // before a character's first byte.
    if (what.size() > 300) {
        size_t cut = 300;
        while (cut > 0 && (uint8_t(what[cut]) & 0xC0) == 0x80) --cut;
        what = what.substr(0, cut);
    }
    return std::string(what);
}

Json ParseJsonFile(std::string_view text, const std::string& fileName, std::string& error) {
    size_t at = 0;
    if (NestsDeeperThan(text, kMaxJsonDepth, at)) {
        error = fileName + ": JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                " levels at byte " + std::to_string(at);
        return Json(Json::value_t::discarded);
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers past a double's range (out_of_range, not a parse_error).
        error = fileName + ": not valid JSON: " + JsonErrorMessage(e.what());
    } catch (const std::exception& e) {
        error = fileName + ": cannot be read: " + JsonErrorMessage(e.what());
    }
    return Json(Json::value_t::discarded);
}

std::string JsonPathKey(std::string_view key) {
    std::string quoted = Quoted(key);
    if (quoted.size() == key.size() + 2 && quoted.compare(1, key.size(), key) == 0)
        return std::string(key);
    return quoted;
}

namespace detail {

void CheckResourcePath(std::string_view path) {
    const std::string whole = Quoted(path, SIZE_MAX);
    const bool plain = whole.size() == path.size() + 2 && whole.compare(1, path.size(), path) == 0;
    if (!plain || path.size() > 1024) throw LoadError("not a resource path: " + Quoted(path));
}

}  // namespace detail
}  // namespace engine
