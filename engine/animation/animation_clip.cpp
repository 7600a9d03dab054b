/*
 * Builds keyframe clips, in code or from JSON, and samples their tracks at a given time.
 * LoadResource turns a file into a JSON document, and FromJson hands that to ClipParser, which
 * checks it and fills the clip or throws; FromJson turns that throw into an error string and a
 * null clip. Sampling finds the key at or before the time by binary search, so keys must stay
 * sorted: Insert keeps them so for code, and the parser rejects lists that are out of order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/field_codecs.h"
#include "engine/render/sprite.h"

namespace engine {

// Rotation has one name here, although clip files also accept "euler" for it. The "?" is reached
// only by a value outside the enum.
const char* AnimatedPropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position: return "position";
        case AnimatedProperty::LocalPosition: return "localPosition";
        case AnimatedProperty::Rotation: return "rotation";
        case AnimatedProperty::Scale: return "scale";
        case AnimatedProperty::Color: return "color";
        case AnimatedProperty::Sprite: return "sprite";
        case AnimatedProperty::Active: return "active";
    }
    return "?";
}

// --- Tracks

AnimationKey& AnimationTrack::Insert(float time) {
    // Finds the first key strictly later than the new one. With keys at 0, 0.5 and 1, another key
    // at 0.5 goes in at index 2, behind its equal.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    // The reference lasts only until the next insertion, so the Key overloads fill in the value at
    // once.
    AnimationKey& k = *keys.insert(at, AnimationKey{});
    k.time = time;
    return k;
}

AnimationTrack& AnimationTrack::Key(float time, Vec3 value) {
    Insert(time).vector = value;
    return *this;
}

// Widens the number to a vector according to the track's property, which must therefore be set
// first: 90 becomes (0, 0, 90) on a rotation track, while 2 becomes (2, 2, 2) on a scale track and
// (2, 0, 0) on a position track.
AnimationTrack& AnimationTrack::Key(float time, float value) {
    Vec3 v{value, 0, 0};
    if (property == AnimatedProperty::Rotation) v = {0, 0, value};
    else if (property == AnimatedProperty::Scale) v = {value, value, value};
    return Key(time, v);
}

// Only the colour member is written and the track's property is not consulted, so the caller has
// to choose the overload that fits the property. The other overloads work the same way.
AnimationTrack& AnimationTrack::Key(float time, Color value) {
    Insert(time).color = value;
    return *this;
}

AnimationTrack& AnimationTrack::Key(float time, bool active) {
    Insert(time).active = active;
    return *this;
}

AnimationTrack& AnimationTrack::Key(float time, std::shared_ptr<Sprite> sprite) {
    Insert(time).sprite = std::move(sprite);
    return *this;
}

// With keys at 0, 1 and 2, time 1.5 gives index 1, time 5 gives 2 and time -1 gives 0. An empty
// track also gives 0, which is no valid index, so callers test for that first.
size_t AnimationTrack::KeyBefore(float time) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    const size_t i = size_t(after - keys.begin());
    return i == 0 ? 0 : i - 1;
}

Vec3 AnimationTrack::VectorAt(float time) const {
    if (keys.empty()) return {};
    const size_t i = KeyBefore(time);
    const AnimationKey& a = keys[i];
    // Covers both ends of the track and an exact hit on a key. Where two keys share a time, the
    // later one is chosen at that time, which makes the value jump.
    if (i + 1 >= keys.size() || time <= a.time) return a.vector;
    // upper_bound put the next key strictly after `time`, so the span is never zero.
    const AnimationKey& b = keys[i + 1];
    // With keys at 1 s and 3 s, time 1.5 gives t = 0.25, so values 10 and 20 blend to 12.5.
    const float t = (time - a.time) / (b.time - a.time);
    // Components blend independently. Euler angles therefore take the numeric path: from 350 to 10
    // degrees the angle runs back through 180 instead of crossing 360.
    return a.vector + (b.vector - a.vector) * t;
}

// Follows the same key choice and end handling as VectorAt, blending alpha along with the other
// channels.
Color AnimationTrack::ColorAt(float time) const {
    if (keys.empty()) return {};
    const size_t i = KeyBefore(time);
    const AnimationKey& a = keys[i];
    if (i + 1 >= keys.size() || time <= a.time) return a.color;
    const AnimationKey& b = keys[i + 1];
    const float t = (time - a.time) / (b.time - a.time);
    return {Lerp(a.color.r, b.color.r, t), Lerp(a.color.g, b.color.g, t),
            Lerp(a.color.b, b.color.b, t), Lerp(a.color.a, b.color.a, t)};
}

bool AnimationTrack::ActiveAt(float time) const {
    return keys.empty() ? false : keys[KeyBefore(time)].active;
}

const std::shared_ptr<Sprite>& AnimationTrack::SpriteAt(float time) const {
    // The function returns a reference, so the empty case needs a null pointer that outlives the
    // call. Otherwise the reference points into the keys and lasts only while they are unchanged.
    static const std::shared_ptr<Sprite> kNone;
    return keys.empty() ? kNone : keys[KeyBefore(time)].sprite;
}

// --- Clips

std::shared_ptr<AnimationClip> AnimationClip::Make(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    // Goes through the setter so that a negative length becomes 0.
    clip->SetLength(length);
    clip->mLoop = loop;
    return clip;
}

// Appends without looking for an existing track, so the same path and property can appear more
// than once.
AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property) {
    AnimationTrack& t = mTracks.emplace_back();
    t.path = std::move(path);
    t.property = property;
    return t;
}

void AnimationClip::AddEvent(float time, std::string method, nlohmann::json argument) {
    // Keeping the list sorted here is what lets ParseEvent take the last event's time as the lower
    // bound for the next.
    auto at = std::upper_bound(mEvents.begin(), mEvents.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    mEvents.insert(at, AnimationEvent{time, std::move(method), std::move(argument)});
}

std::string AnimationClip::DisplayName() const {
    return ResourcePath().empty() ? std::string("(clip made in code)") : ResourcePath();
}

// --- Clip files

namespace {

// A message that already names the file and the JSON path.
struct ClipFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serves one document at a time and passes itself to the field codecs as their load context, which
// is how sprite keys reach the resources. It keeps a reference to those resources, so they must
// outlive the parse.
class ClipParser : public LoadContext {
public:
    ClipParser(Resources& resources, std::string fileName)
        : mResources(resources), mFile(std::move(fileName)) {}

    // Reads the plain settings and rejects unknown keys first, then tracks, then events, so the
    // order of members in the file does not matter. Tracks and events may both be missing. The
    // clip is returned only once every check has passed.
    std::shared_ptr<AnimationClip> Parse(const Json& doc) {
        if (!doc.is_object()) Fail("", "a clip is {\"length\", \"loop\", \"tracks\", \"events\"}");
        auto clip = std::make_shared<AnimationClip>();
        float lastTime = 0;
        bool hasLength = false;
        float length = 0;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            const std::string path = "/" + JsonPathKey(key);
            if (key == "length") {
                length = ReadSeconds(*it, path, "expected a length in seconds, 0 or more");
                hasLength = true;
            } else if (key == "loop") {
                if (!it->is_boolean()) Fail(path, "expected true or false");
                clip->SetLoop(it->get<bool>());
            } else if (key != "tracks" && key != "events") {
                Fail(path, "unknown clip key " + Quoted(key));
            }
        }
        if (auto it = doc.find("tracks"); it != doc.end()) {
            if (!it->is_array()) Fail("/tracks", "expected a list");
            for (size_t i = 0; i < it->size(); ++i)
                ParseTrack(*clip, (*it)[i], "/tracks/" + std::to_string(i), lastTime);
        }
        if (auto it = doc.find("events"); it != doc.end()) {
            if (!it->is_array()) Fail("/events", "expected a list");
            for (size_t i = 0; i < it->size(); ++i)
                ParseEvent(*clip, (*it)[i], "/events/" + std::to_string(i), lastTime);
        }
        // Only a stated length needs this check, since a derived one already reaches the last
        // event. With a length of 1, an event at 1 passes and one at 1.2 fails. Track keys beyond
        // the length are accepted.
        if (hasLength) {
            // An event past the end would never fire, which is a mistake worth a message.
            const auto& events = clip->Events();
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].time > length)
                    Fail("/events/" + std::to_string(i) + "/time",
                         "after the clip's length (" + Json(length).dump() + " s)");
        }
        // Without a stated length, keys ending at 0.5 and an event at 0.8 give a length of 0.8.
        clip->SetLength(hasLength ? length : lastTime);
        return clip;
    }

    // When a codec asks for an object while a key value is being read, ParseTrack catches this
    // error and adds the key's path.
    SceneObject* ResolveRef(const std::string&) override {
        throw LoadError("a clip cannot refer to objects");
    }
    Resources& GetResources() override { return mResources; }

private:
    // Never returns, so code after a failed check may rely on the condition. An empty path stands
    // for the document root and is printed as "/".
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw ClipFileError(mFile + ": " + (path.empty() ? "/" : path) + ": " + message);
    }

    // Matches names exactly, including case, and leaves the output untouched when none fits.
    static bool ParseProperty(const std::string& name, AnimatedProperty& out) {
        static const std::pair<const char*, AnimatedProperty> kNames[] = {
            {"position", AnimatedProperty::Position},
            {"localPosition", AnimatedProperty::LocalPosition},
            {"rotation", AnimatedProperty::Rotation},
            {"euler", AnimatedProperty::Rotation},
            {"scale", AnimatedProperty::Scale},
            {"color", AnimatedProperty::Color},
            {"sprite", AnimatedProperty::Sprite},
            {"active", AnimatedProperty::Active},
        };
        for (const auto& [n, p] : kNames) {
            if (name == n) {
                out = p;
                return true;
            }
        }
        return false;
    }

    void ParseTrack(AnimationClip& clip, const Json& j, const std::string& path, float& lastTime) {
        if (!j.is_object()) Fail(path, "expected a track {\"path\", \"property\", \"keys\"}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
                Fail(path + "/" + JsonPathKey(it.key()), "unknown track key " + Quoted(it.key()));
        std::string target;
        if (auto it = j.find("path"); it != j.end()) {
            if (!it->is_string()) Fail(path + "/path", "expected a string");
            target = it->get<std::string>();
        }
        auto prop = j.find("property");
        if (prop == j.end()) Fail(path, "a track needs a \"property\"");
        AnimatedProperty property{};
        // The type test comes first, so a property that is not a string gets this message instead
        // of a JSON conversion exception.
        if (!prop->is_string() || !ParseProperty(prop->get<std::string>(), property))
            Fail(path + "/property", "expected one of position, localPosition, rotation, euler, "
                                     "scale, color, sprite, active");
        auto keys = j.find("keys");
        // Rejecting an empty list means that a track read from a file always has a value to
        // sample.
        if (keys == j.end() || !keys->is_array() || keys->empty())
            Fail(path + "/keys", "a track needs a list of at least one key");
        // The reference holds through the loop because no other track is added until this one is
        // complete.
        AnimationTrack& track = clip.AddTrack(std::move(target), property);
        float previous = 0;
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string keyPath = path + "/keys/" + std::to_string(i);
            const Json& k = (*keys)[i];
            if (!k.is_object()) Fail(keyPath, "expected a key {\"time\", \"value\"}");
            for (auto it = k.begin(); it != k.end(); ++it)
                if (it.key() != "time" && it.key() != "value")
                    Fail(keyPath + "/" + JsonPathKey(it.key()),
                         "unknown key field " + Quoted(it.key()));
            // Equal times are allowed, so 0, 0.5, 0.5 is a valid list with a jump, while 0.5
            // followed by 0.2 is an error.
            const float time = ReadTime(k, keyPath, i == 0 ? 0.0f : previous, "keys");
            auto value = k.find("value");
            if (value == k.end()) Fail(keyPath, "a key needs a \"value\"");
            // Appending directly is enough, as ReadTime has just confirmed that this key is not
            // earlier than the one before it.
            AnimationKey& key = track.keys.emplace_back();
            key.time = time;
            // FromJson catches only ClipFileError, so both kinds of exception that reading a value
            // can raise are converted here, where the key's path is known.
            try {
                ReadValue(property, *value, key);
            } catch (const LoadError& e) {
                Fail(keyPath + "/value", e.what());
            } catch (const Json::exception& e) {
                Fail(keyPath + "/value", JsonErrorMessage(e.what()));
            }
            previous = time;
            lastTime = std::max(lastTime, time);
        }
    }

    void ParseEvent(AnimationClip& clip, const Json& j, const std::string& path, float& lastTime) {
        if (!j.is_object()) Fail(path, "expected an event {\"time\", \"method\", \"argument\"}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "time" && it.key() != "method" && it.key() != "argument")
                Fail(path + "/" + JsonPathKey(it.key()), "unknown event key " + Quoted(it.key()));
        const auto& events = clip.Events();
        // Events are checked against the one before them, not against the track keys, so the first
        // may come at any time from 0 up.
        const float time = ReadTime(j, path, events.empty() ? 0.0f : events.back().time, "events");
        auto method = j.find("method");
        if (method == j.end() || !method->is_string() || method->get<std::string>().empty())
            Fail(path + "/method", "expected the name of a method");
        // Stays null when the file gives no argument. An explicit null in the file is rejected by
        // the type test below.
        Json argument;
        if (auto a = j.find("argument"); a != j.end()) {
            if (!a->is_number() && !a->is_string() && !a->is_boolean())
                Fail(path + "/argument", "expected a number, a string or true or false");
            argument = *a;
        }
        clip.AddEvent(time, method->get<std::string>(), std::move(argument));
        // Track keys have already raised this value, so it ends as the latest time in the whole
        // clip.
        lastTime = std::max(lastTime, time);
    }

    // The list name is used only to word the ordering error. A time equal to the lower bound
    // passes.
    float ReadTime(const Json& j, const std::string& path, float notBefore, const char* list) {
        auto t = j.find("time");
        if (t == j.end()) Fail(path, "needs a \"time\"");
        const float time = ReadSeconds(*t, path + "/time", "expected a time in seconds, 0 or more");
        if (time < notBefore)
            Fail(path + "/time", std::string(list) + " must be listed in time order");
        return time;
    }

    // A number of seconds, 0 or more, within a float's range.
    float ReadSeconds(const Json& v, const std::string& path, const char* message) const {
        if (!v.is_number()) Fail(path, message);
        float seconds = 0;
        try {
            // A number the reader refuses is reported with the reader's own message; a wrong type
            // or a negative value gets the caller's wording.
            seconds = detail::ReadNumber<float>(v);
        } catch (const LoadError& e) {
            Fail(path, e.what());
        }
        if (seconds < 0) Fail(path, message);
        return seconds;
    }

    // Throws LoadError with the bare message; the caller adds where.
    void ReadValue(AnimatedProperty property, const Json& v, AnimationKey& key) {
        switch (property) {
            case AnimatedProperty::Position:
            case AnimatedProperty::LocalPosition:
                FieldCodec<Vec3>::Read(v, key.vector, *this);
                return;
            case AnimatedProperty::Rotation:
                if (v.is_number()) {
                    key.vector = {0, 0, detail::ReadNumber<float>(v)};
                    return;
                }
                // Checked ahead of the codec so that the message can mention both accepted forms,
                // a single angle and a list.
                if (!v.is_array()) throw LoadError("expected an angle in degrees or [x, y, z]");
                FieldCodec<Vec3>::Read(v, key.vector, *this);
                return;
            case AnimatedProperty::Scale:
                if (v.is_number()) {
                    const float s = detail::ReadNumber<float>(v);
                    key.vector = {s, s, s};
                    return;
                }
                FieldCodec<Vec3>::Read(v, key.vector, *this);
                // A missing z would otherwise be 0 and flatten the object, so [2, 3] becomes (2,
                // 3, 1).
                if (v.size() == 2) key.vector.z = 1;
                return;
            case AnimatedProperty::Color:
                FieldCodec<Color>::Read(v, key.color, *this);
                return;
            case AnimatedProperty::Sprite:
                FieldCodec<std::shared_ptr<Sprite>>::Read(v, key.sprite, *this);
                return;
            case AnimatedProperty::Active:
                FieldCodec<bool>::Read(v, key.active, *this);
                return;
        }
    }

    Resources& mResources;
    std::string mFile;
};

}  // namespace

// The error string is written only on failure, so callers should test the returned pointer.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, const std::string& fileName,
                                                       Resources& resources, std::string& error) {
    try {
        return ClipParser(resources, fileName).Parse(doc);
    } catch (const ClipFileError& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimationClip> AnimationClip::LoadResource(Resources& resources,
                                                           const std::string& path,
                                                           std::string& error) {
    const std::string file = resources.ResourceFile(path, kExtension);
    std::string readError;
    std::optional<std::string> text = Resources::ReadFile(file, readError);
    if (!text) {
        // An empty read error is taken to mean that there is no such file, so the message gives
        // both the resource path and the file tried. Any other read failure keeps its own text.
        error = readError.empty() ? "no animation at " + Quoted(path) + " (" + file + ")" : readError;
        return nullptr;
    }
    const Json doc = ParseJsonFile(*text, file, error);
    // A discarded value is how the JSON library marks text that did not parse, so there is no
    // document to hand on.
    if (doc.is_discarded()) return nullptr;
    return FromJson(doc, file, resources, error);
}

}  // namespace engine
