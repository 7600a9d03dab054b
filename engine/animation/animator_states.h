#pragma once
// What an animator can play, as scene files describe it, with the readers for its fields:
//
//   "clips": {"SwitchBtnOn": {"$animation": "UI/Switch/SwitchBtnOn"}, ...}
//   "states": [{"name": "Off", "clip": {"$animation": "Toys/Lamp/Off"}}, ...]
//   "transitions": [{"from": "Off", "to": "On", "when": "TurnStatus", "is": true}, ...]
//
// Named clips and states are the same thing to the animator: something Play(name) starts. A
// transition moves from the state `from` ("*" or missing: from any state) to `to` as soon as the
// bool parameter `when` equals `is` (true when missing).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/field_codecs.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
};

// The "clips" field: names to clips, kept in the file's (sorted) key order.
struct AnimatorClipTable {
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> entries;
};

struct AnimatorTransition {
    std::string from = "*";
    std::string to;
    std::string when;
    bool is = true;
};

template <>
struct FieldCodec<AnimatorClipTable> {
    static void Read(const Json& j, AnimatorClipTable& out, LoadContext& ctx) {
        if (!j.is_object()) throw LoadError("expected {\"name\": {\"$animation\": \"path\"}, ...}");
        out.entries.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::shared_ptr<AnimationClip> clip;
            try {
                FieldCodec<std::shared_ptr<AnimationClip>>::Read(*it, clip, ctx);
            } catch (const LoadError& e) {
                throw LoadError("[" + it.key() + "]: " + e.what());
            }
            if (!clip) throw LoadError("[" + it.key() + "]: expected a clip, not null");
            out.entries.emplace_back(it.key(), std::move(clip));
        }
    }
    static Json Write(const AnimatorClipTable& t) {
        Json j = Json::object();
        for (const auto& [name, clip] : t.entries)
            j[name] = FieldCodec<std::shared_ptr<AnimationClip>>::Write(clip);
        return j;
    }
};

template <>
struct FieldCodec<AnimatorState> {
    static void Read(const Json& j, AnimatorState& out, LoadContext& ctx) {
        if (!j.is_object()) throw LoadError("expected a state {\"name\", \"clip\"}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "clip")
                throw LoadError("unknown state key '" + it.key() + "'");
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            throw LoadError("name: expected the state's name");
        out.name = name->get<std::string>();
        auto clip = j.find("clip");
        if (clip == j.end()) throw LoadError("a state needs a \"clip\"");
        try {
            FieldCodec<std::shared_ptr<AnimationClip>>::Read(*clip, out.clip, ctx);
        } catch (const LoadError& e) {
            throw LoadError(std::string("clip: ") + e.what());
        }
        if (!out.clip) throw LoadError("clip: expected a clip, not null");
    }
    static Json Write(const AnimatorState& s) {
        return Json{{"name", s.name},
                    {"clip", FieldCodec<std::shared_ptr<AnimationClip>>::Write(s.clip)}};
    }
};

template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(const Json& j, AnimatorTransition& out, LoadContext&) {
        if (!j.is_object())
            throw LoadError("expected a transition {\"from\", \"to\", \"when\", \"is\"}");
        out = AnimatorTransition{};
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "from" || key == "to" || key == "when") {
                if (!it->is_string() || it->get<std::string>().empty())
                    throw LoadError(key + ": expected a name");
                std::string& field = key == "from" ? out.from : key == "to" ? out.to : out.when;
                field = it->get<std::string>();
            } else if (key == "is") {
                if (!it->is_boolean()) throw LoadError("is: expected true or false");
                out.is = it->get<bool>();
            } else {
                throw LoadError("unknown transition key '" + key + "'");
            }
        }
        if (out.to.empty()) throw LoadError("a transition needs \"to\"");
        if (out.when.empty()) throw LoadError("a transition needs \"when\" (a bool parameter)");
    }
    static Json Write(const AnimatorTransition& t) {
        return Json{{"from", t.from}, {"to", t.to}, {"when", t.when}, {"is", t.is}};
    }
};

}  // namespace engine
