#pragma once
// An animation clip: keyframe tracks on properties of an object and its descendants, and events
// that call a behaviour's method by name. Clips are resources, loaded from
// resources/<path>.anim.json and referred to in scene files as {"$animation": "UI/Switch/On"}:
//
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "Knob", "property": "localPosition",
//                "keys": [{"time": 0, "value": [-20, 0]}, {"time": 0.5, "value": [20, 0]}]}],
//    "events": [{"time": 0.5, "method": "OnButtonUp", "argument": 1}]}
//
// Times are seconds from the clip's start. "length" defaults to the time of the last key or
// event; "loop" to false. A track's "path" is relative to the animator's object ("" or missing:
// the object itself). Properties and their key values:
//   position        world position, [x, y] or [x, y, z] (a missing z is 0, as in scene files)
//   localPosition   position relative to the parent, as above
//   rotation/euler  local rotation in degrees: a number (about z) or [x, y, z] Euler angles
//   scale           local scale: a number (uniform), [x, y] (z = 1) or [x, y, z]
//   color           [r, g, b], [r, g, b, a] or "#RRGGBB[AA]"; tints the SpriteRenderer or the
//                   UI graphic of the target
//   sprite          {"$sprite": "path"} or null; the SpriteRenderer's or UI Image's sprite
//   active          true or false; the target object's own active flag
// Numbers, vectors and colours are interpolated linearly between keys; sprite and active step
// (each key holds until the next). Before the first key a track holds the first value, after the
// last key the last. Keys and events are listed in time order; events lie within the length.
//
// A broken file is one error naming the file and the JSON path:
//   ".../resources/UI/Switch/On.anim.json: /tracks/0/keys/2/value: expected ..."

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace engine {

class Sprite;

enum class AnimatedProperty { Position, LocalPosition, Rotation, Scale, Color, Sprite, Active };

// The name a property has in clip files ("localPosition").
const char* AnimatedPropertyName(AnimatedProperty property);

// One keyframe; only the member that matches the track's property is used.
struct AnimationKey {
    float time = 0;
    Vec3 vector;  // positions, Euler angles in degrees, scales
    Color color;
    bool active = false;
    std::shared_ptr<Sprite> sprite;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // in time order

    // Building in code: each adds a key in time order (after keys of the same time).
    AnimationTrack& Key(float time, Vec3 value);
    // A number: the angle about z for rotation, a uniform factor for scale, x for positions.
    AnimationTrack& Key(float time, float value);
    AnimationTrack& Key(float time, Color value);
    AnimationTrack& Key(float time, bool active);
    AnimationTrack& Key(float time, std::shared_ptr<Sprite> sprite);

    // The track's value at `time`: interpolated for vectors and colours, stepped for the rest.
    // A track without keys gives zero / white / false / null.
    Vec3 VectorAt(float time) const;
    Color ColorAt(float time) const;
    bool ActiveAt(float time) const;
    const std::shared_ptr<Sprite>& SpriteAt(float time) const;

private:
    AnimationKey& Insert(float time);
    // Index of the last key at or before `time` (0 when `time` is before every key).
    size_t KeyBefore(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    // Passed to the method (a number, string or bool); null when the file gives none.
    nlohmann::json argument;
};

class AnimationClip : public Resource {
public:
    static constexpr const char* kRefKey = "$animation";
    static constexpr const char* kExtension = ".anim.json";
    static std::shared_ptr<AnimationClip> LoadResource(Resources& resources,
                                                       const std::string& path,
                                                       std::string& error);
    // A clip from a parsed document; `fileName` names it in errors. Sprite keys load through
    // `resources`. nullptr with `error` set when the document is broken.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc,
                                                   const std::string& fileName,
                                                   Resources& resources, std::string& error);
    // An empty clip to fill in code: clip->AddTrack("Knob", AnimatedProperty::Scale).Key(0, 1.0f).
    static std::shared_ptr<AnimationClip> Make(float length, bool loop);

    float Length() const { return mLength; }
    bool Loop() const { return mLoop; }
    void SetLength(float seconds) { mLength = seconds > 0 ? seconds : 0; }
    void SetLoop(bool loop) { mLoop = loop; }
    // Loops only with a length to loop over; a looping clip of length 0 holds its pose.
    bool Wraps() const { return mLoop && mLength > 0; }

    const std::vector<AnimationTrack>& Tracks() const { return mTracks; }
    const std::vector<AnimationEvent>& Events() const { return mEvents; }  // in time order

    // The returned track stays valid until the next AddTrack.
    AnimationTrack& AddTrack(std::string path, AnimatedProperty property);
    // Inserted in time order, after events of the same time.
    void AddEvent(float time, std::string method, nlohmann::json argument = nullptr);

    // The resource path, or "(clip made in code)", for messages.
    std::string DisplayName() const;

private:
    float mLength = 0;
    bool mLoop = false;
    std::vector<AnimationTrack> mTracks;
    std::vector<AnimationEvent> mEvents;
};

}  // namespace engine
