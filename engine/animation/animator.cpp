/*
 * Plays animation clips on a scene object by resolving names to indices ahead of time and sampling
 * bound tracks each frame. Setters store the setup and mark it dirty; the next Play, SetBool or
 * OnEnable rebuilds the entries, rules and parameters. Starting an entry binds its tracks and
 * event receivers, shows the pose at time 0 and follows transitions, while Advance moves the time,
 * applies the pose and then fires the events passed. Poses and events can run code that re-enters
 * the animator, so mPlayId changes at every start and stop, and the loops that call out compare it
 * before going on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

// --- Setup

void Animator::SetClips(AnimatorClipTable clips) {
    mClipTable = std::move(clips);
    // Only marks the table, so setting several fields in a row costs one Rebuild, and the clip
    // playing is not disturbed.
    mTableDirty = true;
}

void Animator::SetStates(std::vector<AnimatorState> states) {
    mStates = std::move(states);
    mTableDirty = true;
}

void Animator::SetTransitions(std::vector<AnimatorTransition> transitions) {
    mTransitions = std::move(transitions);
    mTableDirty = true;
}

void Animator::SetDefaultState(std::string name) {
    mDefaultState = std::move(name);
    mTableDirty = true;
}

void Animator::AddClip(std::string name, std::shared_ptr<AnimationClip> clip) {
    mClipTable.entries.emplace_back(std::move(name), std::move(clip));
    mTableDirty = true;
}

void Animator::AddTransition(AnimatorTransition transition) {
    mTransitions.push_back(std::move(transition));
    mTableDirty = true;
}

std::string Animator::Prefix() const {
    return "Animator on '" + (GetObject() ? Owner().Path() : std::string("?")) + "': ";
}

// Run this before looking up a name or using mDefault or mPending, since a setter may have left
// the indices behind the setup.
void Animator::EnsureTable() {
    if (mTableDirty) Rebuild();
}

int Animator::Find(const std::string& name) const {
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].name == name) return int(i);
    return -1;
}

// Adds an unknown name with the value false, so the result is a valid index. The push may move
// mParams: hold no Param reference across a call.
int Animator::ParamIndex(const std::string& name) {
    for (size_t i = 0; i < mParams.size(); ++i)
        if (mParams[i].name == name) return int(i);
    mParams.push_back({name, false});
    return int(mParams.size() - 1);
}

void Animator::Rebuild() {
    mTableDirty = false;
    // Indices mean nothing once mEntries is replaced, so the waiting entry is carried over by name
    // and looked up again at the end.
    const std::string pending = mPending >= 0 ? mEntries[size_t(mPending)].name : std::string();
    // The table's problems go out as one line: a broken file is one error line.
    std::string problems;
    const auto problem = [&](const std::string& text) {
        problems += (problems.empty() ? "" : "; ") + text;
    };
    std::vector<Entry> entries;
    auto add = [&](const std::string& name, const std::shared_ptr<AnimationClip>& clip) {
        // Keeps out entries without a clip, because Bind dereferences the clip unchecked.
        if (!clip) return;
        for (const Entry& e : entries) {
            if (e.name == name) {
                problem("the name " + Quoted(name) + " is given twice; the first is kept");
                return;
            }
        }
        Entry e{name, clip, false};
        // Keep "already reported" across a rebuild so a changed table does not repeat lines.
        for (const Entry& old : mEntries)
            if (old.name == name && old.clip == clip) e.reported = old.reported;
        entries.push_back(std::move(e));
    };
    // Clips go in before states, so when both use a name the clip wins.
    for (const auto& [name, clip] : mClipTable.entries) add(name, clip);
    for (const AnimatorState& s : mStates) add(s.name, s.clip);
    mEntries = std::move(entries);

    mDefault = mDefaultState.empty() ? -1 : Find(mDefaultState);
    if (!mDefaultState.empty() && mDefault < 0)
        problem("the default state " + Quoted(mDefaultState) + " is not one of its states");
    // Rules are rebuilt but mParams is not cleared, so values given through SetBool survive a
    // changed setup.
    mRules.clear();
    size_t leftOut = 0;
    for (const AnimatorTransition& t : mTransitions) {
        const int from = t.from == "*" ? -1 : Find(t.from);
        const int to = Find(t.to);
        // An index of -1 means both "any state" and "not found", so the name itself has to be
        // tested to tell them apart.
        if ((t.from != "*" && from < 0) || to < 0) {
            // Three named are enough to tell what happened.
            if (++leftOut <= 3)
                problem("the transition from " + Quoted(t.from) + " to " + Quoted(t.to) +
                        " names a state it does not have; the transition is left out");
            continue;
        }
        mRules.push_back({from, to, ParamIndex(t.when), t.is});
    }
    // With 5 bad transitions, three are named and this adds "2 more transitions are left out".
    if (leftOut > 3) problem(std::to_string(leftOut - 3) + " more transitions are left out");
    if (!problems.empty()) Log::Error(Prefix() + problems);
    // If the current name is gone, its clip plays on but mCurrent is -1, and only rules from "*"
    // can match. A waiting name that is gone is dropped.
    mCurrent = mCurrentName.empty() ? -1 : Find(mCurrentName);
    mPending = pending.empty() ? -1 : Find(pending);
}

// --- Playing

void Animator::Play(const std::string& name) {
    EnsureTable();
    const int entry = Find(name);
    if (entry < 0) {
        Log::Error(Prefix() + "has no clip or state '" + name + "' to play");
        return;
    }
    // While hidden only the index is kept; a second Play replaces it, and OnEnable enters
    // whichever came last.
    if (!IsActiveAndEnabled()) {
        mPending = entry;
        return;
    }
    Enter(entry);
}

void Animator::Stop() {
    // The new id makes an Apply or Fire further up the call stack give up. mEverStarted is left
    // alone, so stopping a started animator does not bring the default state back when it is next
    // enabled.
    ++mPlayId;
    mPending = -1;
    mRunning = false;
    mFresh = false;
    mCurrent = -1;
    mCurrentName.clear();
    mClip.reset();
    mBindings.clear();
    mReceivers.clear();
    mReceiverStart.clear();
}

void Animator::SetBool(const std::string& name, bool value) {
    EnsureTable();
    Param& p = mParams[size_t(ParamIndex(name))];
    // An unchanged value starts nothing. Setting a new name to false therefore only adds the
    // parameter.
    if (p.value == value) return;
    p.value = value;
    if (IsActiveAndEnabled()) Settle();
    else mParamsChangedHidden = true;
}

bool Animator::GetBool(const std::string& name) const {
    for (const Param& p : mParams)
        if (p.name == name) return p.value;
    return false;
}

void Animator::Enter(int entry) {
    // Start raises mPlayId by exactly one, so this is the id it will have unless a callback starts
    // or stops something in between.
    const uint32_t id = mPlayId + 1;
    Start(entry);
    // A pose callback that started something else has already settled it.
    if (!Interrupted(id)) Settle();
}

// Follows transitions until no rule matches. If Off to On and On to Off both match, two entries
// allow two hops: Off, On, Off, then it ends.
void Animator::Settle() {
    // Each hop starts another state; as many hops as states ends any cycle.
    for (size_t hop = 0; hop < mEntries.size(); ++hop) {
        int next = -1;
        for (const Rule& r : mRules) {
            // Excluding the current state as a target keeps a "*" rule from restarting its own
            // state at each Settle. A parameter nobody has set is false, so a rule with `is` false
            // can match straight away.
            if ((r.from < 0 || r.from == mCurrent) && r.to != mCurrent &&
                mParams[size_t(r.param)].value == r.is) {
                next = r.to;
                break;
            }
        }
        if (next < 0) return;
        const uint32_t id = mPlayId + 1;
        Start(next);
        if (Interrupted(id)) return;
    }
}

void Animator::Start(int entry) {
    Entry& e = mEntries[size_t(entry)];
    ++mPlayId;
    mPending = -1;
    mCurrent = entry;
    mCurrentName = e.name;
    // Set before Bind, because the bindings keep raw pointers to the clip's tracks and mClip keeps
    // those alive.
    mClip = e.clip;
    mTime = 0;
    mNextEvent = 0;
    mRunning = true;
    mFresh = true;
    mEverStarted = true;
    // Events at time 0 do not fire here; they wait for the first Advance, which takes a step of 0.
    Bind(e);
    Apply(0, mPlayId);
}

void Animator::Bind(Entry& entry) {
    mBindings.clear();
    mReceivers.clear();
    mReceiverStart.clear();
    SceneObject& self = Owner();
    const AnimationClip& clip = *entry.clip;
    const bool report = !entry.reported;
    // Marked even when nothing is missing, so later starts of this entry stay silent.
    entry.reported = true;
    // A clip's problems are said once, on one line: a clip written for another object can miss
    // every one of its tracks.
    std::vector<std::string> problems;
    auto complain = [&](const std::string& what) {
        if (report) problems.push_back(what);
    };

    const auto& tracks = clip.Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& t = tracks[i];
        SceneObject* target = t.path.empty() ? &self : self.FindChild(t.path);
        auto which = [&] {
            return "track " + std::to_string(i) + " (" + AnimatedPropertyName(t.property) + ")";
        };
        if (!target) {
            complain(which() + ": no object at '" + t.path + "' below the animator's object");
            continue;
        }
        // The kind chosen here decides the cast in Apply, so it must match the component stored
        // beside it.
        Binding b{&t, target, nullptr, TargetKind::Object};
        if (t.property == AnimatedProperty::Color) {
            if (auto* r = target->GetComponent<SpriteRenderer>()) {
                b.component = r;
                b.kind = TargetKind::Renderer;
            } else if (auto* g = target->GetComponent<Graphic>()) {
                b.component = g;
                b.kind = TargetKind::Graphic;
            } else {
                complain(which() + ": '" + target->Name() +
                         "' has no SpriteRenderer or UI graphic");
                continue;
            }
        } else if (t.property == AnimatedProperty::Sprite) {
            if (auto* r = target->GetComponent<SpriteRenderer>()) {
                b.component = r;
                b.kind = TargetKind::Renderer;
            } else if (auto* img = target->GetComponent<Image>()) {
                b.component = img;
                b.kind = TargetKind::Image;
            } else {
                complain(which() + ": '" + target->Name() + "' has no SpriteRenderer or UI Image");
                continue;
            }
        }
        mBindings.push_back(b);
    }

    const auto& events = clip.Events();
    for (const AnimationEvent& ev : events) {
        // Receivers of all events lie in one list, cut by start offsets. Events with 2, 0 and 1
        // receivers give 0, 2, 2, 3, and the closing entry lets Fire read k + 1 for the last
        // event.
        mReceiverStart.push_back(uint32_t(mReceivers.size()));
        for (size_t i = 0; i < self.ComponentCount(); ++i) {
            Component* c = self.ComponentAt(i);
            if (!c->IsAlive() || !c->IsBehaviour() || !c->Type()) continue;
            if (c->Type()->FindMethod(ev.method)) mReceivers.push_back({c});
        }
        if (mReceivers.size() == mReceiverStart.back())
            complain("has an event calling " + ev.method + "(), which no behaviour of '" +
                     self.Name() + "' registers; register it with .Method(\"" + ev.method +
                     "\", ...)");
    }
    mReceiverStart.push_back(uint32_t(mReceivers.size()));
    if (problems.empty()) return;
    constexpr size_t kNamed = 3;
    std::string line = Prefix() + "clip '" + clip.DisplayName() + "' ";
    for (size_t i = 0; i < problems.size() && i < kNamed; ++i)
        line += (i ? "; " : "") + problems[i];
    if (problems.size() > kNamed)
        line += " (and " + std::to_string(problems.size() - kNamed) + " more)";
    Log::Error(line);
}

bool Animator::Apply(float time, uint32_t playId) {
    for (size_t i = 0; i < mBindings.size(); ++i) {
        const Binding& b = mBindings[i];
        const AnimationTrack& t = *b.track;
        SceneObject* o = b.object.Get();
        if (!o) continue;
        switch (t.property) {
            case AnimatedProperty::Position: o->SetPosition(t.VectorAt(time)); break;
            case AnimatedProperty::LocalPosition: o->SetLocalPosition(t.VectorAt(time)); break;
            case AnimatedProperty::Rotation: o->SetLocalEulerAngles(t.VectorAt(time)); break;
            case AnimatedProperty::Scale: o->SetLocalScale(t.VectorAt(time)); break;
            case AnimatedProperty::Color: {
                Component* c = b.component.Get();
                if (!c) break;
                if (b.kind == TargetKind::Renderer)
                    static_cast<SpriteRenderer*>(c)->SetColor(t.ColorAt(time));
                else
                    static_cast<Graphic*>(c)->SetColor(t.ColorAt(time));
                break;
            }
            case AnimatedProperty::Sprite: {
                Component* c = b.component.Get();
                if (!c) break;
                const std::shared_ptr<Sprite>& s = t.SpriteAt(time);
                if (b.kind == TargetKind::Renderer) {
                    auto* r = static_cast<SpriteRenderer*>(c);
                    // The pose is applied each frame, so a sprite already shown is not set again.
                    if (r->GetSprite() != s) r->SetSprite(s);
                } else {
                    auto* img = static_cast<Image*>(c);
                    if (img->GetSprite() != s) img->SetSprite(s);
                }
                break;
            }
            case AnimatedProperty::Active: {
                const bool active = t.ActiveAt(time);
                if (o->ActiveSelf() == active) break;
                // Runs OnEnable/OnDisable, which may play, stop or destroy this animator.
                o->SetActive(active);
                // A start or stop in the callback clears mBindings, so `b` must not be touched
                // after it.
                if (Interrupted(playId)) return false;
                break;
            }
        }
    }
    return true;
}

// Calls the receivers of events begin up to, but not including, end; an empty range does nothing.
// The caller must keep the clip alive throughout, as Advance does with its own pointer.
bool Animator::Fire(const AnimationClip& clip, size_t begin, size_t end, uint32_t playId) {
    const auto& events = clip.Events();
    for (size_t k = begin; k < end; ++k) {
        for (uint32_t j = mReceiverStart[k]; j < mReceiverStart[k + 1]; ++j) {
            // A copy: the method may restart this animator, which refills the receivers.
            const Receiver r = mReceivers[j];
            if (Component* c = r.component.Get())
                CallMethod(*c, events[k].method, events[k].argument);
            if (Interrupted(playId)) return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!mRunning || !mClip) return;
    // Held locally: an event may replace mClip while its events are being walked.
    const std::shared_ptr<AnimationClip> hold = mClip;
    const AnimationClip& clip = *hold;
    // Never backwards (NaN included), which would replay events.
    const float step = mFresh ? 0.0f : std::max(0.0f, dt * mSpeed);
    mFresh = false;
    const float length = clip.Length();
    const auto& events = clip.Events();

    float target = mTime + step;
    int wraps = 0;
    if (clip.Wraps()) {
        if (target >= length) {
            // With length 2, time 1.5 and step 5, the target is 6.5: three passes are taken off,
            // leaving 0.5 and wraps = 3.
            const float passes = std::floor(target / length);
            target -= passes * length;
            // Rounding can leave the remainder just outside the clip; the negated test catches NaN
            // as well.
            if (!(target >= 0 && target < length)) target = 0;
            wraps = passes > float(kMaxPassesPerFrame) ? kMaxPassesPerFrame : int(passes);
        }
    } else if (target >= length) {
        target = length;
        // Cleared before the callbacks, so a Play from the last event can set it again. The end
        // pose and the remaining events still go out below.
        mRunning = false;
    }
    const size_t from = mNextEvent;
    // Counts the events at or before the target, so one exactly at the target fires now. This
    // relies on the events being sorted by time.
    const size_t upto = size_t(
        std::upper_bound(events.begin(), events.end(), target,
                         [](float t, const AnimationEvent& e) { return t < e.time; }) -
        events.begin());
    // Time and event position are stored before any callback; storing them later would overwrite
    // the zeros of a clip started in one.
    mTime = target;
    mNextEvent = wraps > 0 ? upto : std::max(from, upto);

    const uint32_t id = mPlayId;
    if (!Apply(mTime, id)) return;
    if (wraps == 0) {
        Fire(clip, from, upto, id);
        return;
    }
    // For wraps = 3 this finishes the old pass, the loop runs two whole passes, and the last call
    // fires the new pass up to the target.
    if (!Fire(clip, from, events.size(), id)) return;
    for (int pass = 1; pass < wraps; ++pass)
        if (!Fire(clip, 0, events.size(), id)) return;
    Fire(clip, 0, upto, id);
}

// --- Lifecycle

void Animator::OnEnable() {
    if (!mSystem) mSystem = &GetEngine().GetSubsystem<AnimationSystem>();
    mSystem->Add(*this);
    EnsureTable();
    // Entering a state settles the transitions too, with the parameters as they are now.
    const bool changedHidden = mParamsChangedHidden;
    // Cleared before entering or settling, so a callback that hides the animator and sets a
    // parameter can raise it again.
    mParamsChangedHidden = false;
    // At most one of these runs: a waiting Play beats the default state, which beats settling. If
    // none applies, a paused clip simply goes on from mTime.
    if (mPending >= 0) Enter(mPending);
    else if (!mEverStarted && mDefault >= 0) Enter(mDefault);
    else if (changedHidden) Settle();
}

void Animator::OnDisable() {
    // Only the frame updates end here; the clip, time and bindings stay for the next enable.
    // mSystem is null if the animator was never enabled.
    if (mSystem) mSystem->Remove(*this);
}

void Animator::Dump(nlohmann::json& out) const {
    Behaviour::Dump(out);
    out["state"] = mCurrentName.empty() ? nlohmann::json(nullptr) : nlohmann::json(mCurrentName);
    out["clip"] = mClip ? nlohmann::json(mClip->DisplayName()) : nlohmann::json(nullptr);
    out["time"] = mTime;
    out["playing"] = IsPlaying();
    // Reads the table as last built, since a const method cannot rebuild it.
    out["pending"] = mPending >= 0 && size_t(mPending) < mEntries.size()
                         ? nlohmann::json(mEntries[size_t(mPending)].name)
                         : nlohmann::json(nullptr);
    nlohmann::json params = nlohmann::json::object();
    for (const Param& p : mParams) params[p.name] = p.value;
    out["parameters"] = std::move(params);
}

}  // namespace engine
