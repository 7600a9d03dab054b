#pragma once
// Animator: plays animation clips on its object and the object's descendants. Registered as
// "Animator" with the scene-file fields clips, states, defaultState, transitions (see
// animator_states.h) and speed, and the methods Play("name") and Stop() callable by name.
//
// Contracts:
//   - Play(name) starts the named clip or state from time 0, replacing whatever plays, and shows
//     its time-0 pose at once. The frame it starts in shows time 0; each later frame advances it
//     by the frame's scaled delta times `speed` (0 or more). An unknown name is an error line and
//     changes nothing.
//   - A clip that does not loop holds its last pose at its end and stops playing; a looping one
//     wraps. Stop() stops where it is. Poses are applied only while a clip plays, so game code
//     may move a finished object.
//   - Track targets and event receivers are found once when a clip starts; an object made later
//     is not animated, one destroyed since is skipped. A track whose object (or SpriteRenderer /
//     UI graphic for colour, SpriteRenderer / UI Image for sprites) is missing, and an event
//     whose method no behaviour of the animator's object registers, is one error line the first
//     time that clip starts on this animator, never per frame.
//   - Each event calls its method, with its argument, on every behaviour of the animator's
//     object that registers it, exactly once per pass over the event's time: several per frame
//     when a frame jumps over them (in time order, also across a loop's wrap), and at most
//     kMaxPassesPerFrame passes of a looping clip in one frame. A frame's pose is applied before
//     its events. When an event replaces or stops the clip, or destroys the animator, the rest
//     of that frame's events are dropped.
//   - Bool parameters (SetBool, unknown names read false) drive transitions: whenever a
//     parameter changes value or a state starts, the first transition in file order that
//     matches (from the current state or "*", to another state) starts its target, repeatedly
//     until none matches (at most once per state, so a cycle of transitions ends).
//   - The default state starts when the animator is first active and enabled.
//   - Deactivating the object (or disabling the animator) pauses it where it is; being shown
//     again resumes it. Play while hidden remembers the name and starts it when shown; SetBool
//     while hidden keeps the value and applies transitions when shown.
//   - Setup fields may change at any time; they take effect at the next Play or parameter change
//     (the clip playing keeps playing).
// Dump adds "state" (the name playing or last played, or null), "clip" (its resource path),
// "time" (seconds into it), "playing", "pending" (a name waiting to be shown, or null) and
// "parameters" ({"TurnStatus": true}).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_states.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {

class AnimationSystem;

class Animator : public Behaviour {
public:
    static constexpr int kMaxPassesPerFrame = 100;

    // --- Setup
    AnimatorClipTable Clips() const { return mClipTable; }
    void SetClips(AnimatorClipTable clips);
    std::vector<AnimatorState> States() const { return mStates; }
    void SetStates(std::vector<AnimatorState> states);
    std::vector<AnimatorTransition> Transitions() const { return mTransitions; }
    void SetTransitions(std::vector<AnimatorTransition> transitions);
    std::string DefaultState() const { return mDefaultState; }
    void SetDefaultState(std::string name);
    float Speed() const { return mSpeed; }
    // Negative (and NaN) speeds are 0: clips never run backwards.
    void SetSpeed(float speed) { mSpeed = speed >= 0 ? speed : 0; }
    // Code's way to fill the tables (tests, generated objects).
    void AddClip(std::string name, std::shared_ptr<AnimationClip> clip);
    void AddTransition(AnimatorTransition transition);

    // --- Playing
    void Play(const std::string& name);
    void Stop();
    // A clip is running, paused while hidden, or waiting to be shown; false after Stop and once a
    // clip that does not loop has reached its end.
    bool IsPlaying() const { return mRunning || mPending >= 0; }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The clip or state playing or last played ("" when none).
    const std::string& CurrentName() const { return mCurrentName; }
    // Seconds into the current clip.
    float CurrentTime() const { return mTime; }

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

private:
    friend class AnimationSystem;

    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        bool reported = false;  // its missing targets have been reported
    };
    struct Rule {
        int from;  // entry index, -1 for any
        int to;
        int param;
        bool is;
    };
    struct Param {
        std::string name;
        bool value = false;
    };
    enum class TargetKind : uint8_t { Object, Renderer, Graphic, Image };
    struct Binding {
        const AnimationTrack* track;
        Ref<SceneObject> object;
        Ref<Component> component;
        TargetKind kind;
    };
    struct Receiver {
        Ref<Component> component;  // a behaviour whose type registers the event's method
    };

    // One frame of `dt` scaled seconds (the system calls it while active and enabled).
    void Advance(float dt);
    void EnsureTable();
    void Rebuild();
    int Find(const std::string& name) const;
    int ParamIndex(const std::string& name);
    // Starts an entry, then follows transitions.
    void Enter(int entry);
    void Start(int entry);
    void Settle();
    void Bind(Entry& entry);
    // Applies the pose at `time`; false when a callback replaced the clip or ended the animator.
    bool Apply(float time, uint32_t playId);
    bool Fire(const AnimationClip& clip, size_t begin, size_t end, uint32_t playId);
    bool Interrupted(uint32_t playId) const { return !IsAlive() || playId != mPlayId; }
    std::string Prefix() const;

    // Setup as given.
    AnimatorClipTable mClipTable;
    std::vector<AnimatorState> mStates;
    std::vector<AnimatorTransition> mTransitions;
    std::string mDefaultState;
    float mSpeed = 1;

    // The setup resolved to indices.
    std::vector<Entry> mEntries;
    std::vector<Rule> mRules;
    std::vector<Param> mParams;  // only grows, so indices stay valid
    int mDefault = -1;
    bool mTableDirty = true;

    // Playback.
    std::shared_ptr<AnimationClip> mClip;  // held so a changed table cannot free it mid-play
    std::string mCurrentName;
    int mCurrent = -1;
    int mPending = -1;
    float mTime = 0;
    size_t mNextEvent = 0;  // events of this pass already fired
    uint32_t mPlayId = 0;   // changes at every start and stop
    bool mRunning = false;
    bool mFresh = false;    // started this frame: shows time 0 before advancing
    bool mEverStarted = false;
    bool mParamsChangedHidden = false;
    std::vector<Binding> mBindings;
    std::vector<Receiver> mReceivers;
    std::vector<uint32_t> mReceiverStart;  // per event, its first receiver; one more at the end

    AnimationSystem* mSystem = nullptr;  // the engine's; it outlives the scene
    bool mListed = false;
};

}  // namespace engine
