#include "runner/monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"
#include "runner/script.h"
#include "runner/store_integrity.h"

namespace runner {
namespace {

using Kind = MonkeyInput::Kind;

// Frames after a change of screen (the start, the way home, a panel showing or hiding) that
// count as loading: the new screen's pictures decode and its texts lay out on first use, and a
// language change lays out every text again.
constexpr int kLoadingFrames = 10;
// A game's first second (at the fixed 60 fps) loads too: its scene builds, its bodies settle.
constexpr int kGameSettleFrames = 60;
// Frames at the dashboard before a memory sample: the left game is destroyed at the end of the
// way home's frame and the assets only it used are freed after it.
constexpr int kSettleFrames = 15;
// Scrolls a steering tap may make to bring its button into view.
constexpr int kMaxScrolls = 12;
// Memory may pass the warm-up's highest sample by the larger of these.
constexpr size_t kMemorySlackBytes = 24u << 20;
constexpr double kMemorySlackFraction = 0.10;
// Frames a steering tap waits for its button to show before it gives up.
constexpr int kTapPatience = 90;
// Frames the way home may take before the run fails as stuck.
constexpr int kHomePatience = 900;

const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
const char* const kConfirms[] = {"Return", "Select", "PadA"};
const char* const kBacks[] = {"Escape", "Back", "PadB"};

std::string Mb(size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return buf;
}

std::string LimitText(double ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ms", ms);
    return buf;
}

// How long past its minutes a run may go on to reach every game and panel, in multiples of the
// minutes: a sanitizer build runs several times slower.
double CoverageFactor() { return SanitizerBuild() ? 8 : 3; }

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

Monkey::Monkey(uint64_t seed, double minutes, engine::Engine& engine, MonkeyHooks hooks, bool tv,
               double frameLimitMs)
    : mEngine(engine),
      mHooks(std::move(hooks)),
      mTv(tv),
      mSeed(seed),
      mState(seed),
      mMinutes(minutes),
      mFrameLimitMs(frameLimitMs),
      mLoadingLeft(kLoadingFrames),
      mMemory(kMemorySlackBytes, kMemorySlackFraction) {
    if (mHooks.places) mPlaces = mHooks.places();
    mStart = std::chrono::steady_clock::now();
    mEnd = mStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(minutes * 60.0));
    mLastEnd = mStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(minutes * CoverageFactor() * 60.0));
}

uint64_t Monkey::Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Monkey::Between(int low, int high) {
    return low + int(Next() % uint64_t(high - low + 1));
}

bool Monkey::Fail(const std::string& line) {
    if (mError.empty()) mError = "monkey: " + line;
    return false;
}

bool Monkey::Shows(const std::string& path) const {
    return !path.empty() && mEngine.GetScene().Find(path) != nullptr;
}

bool Monkey::Covered() const {
    if (mTiles.empty()) return false;
    for (const std::string& t : mTiles)
        if (!mVisited.count(NameOf(t))) return false;
    for (const MonkeyPanel& p : mPlaces.panels)
        if (!mPanelsReached.count(p.name)) return false;
    return true;
}

bool Monkey::AtDashboard() const {
    if (!Shows(mPlaces.dashboard) || Shows(mPlaces.game)) return false;
    for (const MonkeyPanel& p : mPlaces.panels)
        if (Shows(p.path)) return false;
    return true;
}

std::string Monkey::Where() const {
    for (const MonkeyPanel& p : mPlaces.panels)
        if (Shows(p.path)) return mCurrent + ", " + p.name + " panel";
    return mCurrent;
}

void Monkey::Plan() {
    if (mTiles.empty() && mHooks.tiles) mTiles = mHooks.tiles(mEngine.GetScene());
    if (mTiles.empty()) {
        // The build's entry game may open first: the way home leads to the dashboard.
        if (Shows(mPlaces.game)) mSteps.push_back({Step::Kind::Home});
        else mSteps.push_back({Step::Kind::Wait, "", "", 30});
        return;
    }
    if (mRound.empty()) {
        mRound = mTiles;
        // Fisher-Yates from the schedule's source: the same seed, the same order.
        for (size_t i = mRound.size(); i > 1; --i)
            std::swap(mRound[i - 1], mRound[size_t(Next() % i)]);
        ++mRounds;
        // What the last round missed comes first (the round is taken from its back): games not
        // visited, then the idiom games while their panels were not shown.
        const bool idiomPanels = !mPanelsReached.count("result") ||
                                 !mPanelsReached.count("confirm") ||
                                 (!mPlaces.idiomLevels.empty() &&
                                  !mPanelsReached.count("level selector"));
        std::stable_partition(mRound.begin(), mRound.end(), [&](const std::string& t) {
            const bool idiom = NameOf(t).rfind("RavedOdoDaded", 0) == 0;
            return mVisited.count(NameOf(t)) && !(idiomPanels && idiom && mRounds > 1);
        });
    }
    const std::string tile = mRound.back();
    mRound.pop_back();
    // The first round opens the settings and the language choice before its first game, so
    // every panel is reached; later rounds now and then.
    const bool first = mRounds == 1 && mRound.size() + 1 == mTiles.size();
    const bool missing = !mPanelsReached.count("settings") || !mPanelsReached.count("language") ||
                         (!mPlaces.privacy.empty() && !mPanelsReached.count("privacy"));
    const bool settings = first || missing || Between(0, 5) == 0;
    PlanVisit(tile, settings, first || missing || (settings && Between(0, 1) == 0));
}

void Monkey::PlanVisit(const std::string& tile, bool settings, bool language) {
    using K = Step::Kind;
    auto add = [&](K k, const std::string& path = "", int frames = 0) {
        mSteps.push_back({k, path, "", frames});
    };
    // Random play only while its screen shows: a random back must not leave it tapping tiles.
    auto play = [&](const std::string& needs, int frames) {
        mSteps.push_back({K::Play, "", "", frames, false, needs});
    };
    if (settings) {
        add(K::Tap, mPlaces.setting);
        play("/Canvas/Setting", Between(40, 120));
        if (language) {
            add(K::Tap, mPlaces.language);
            play("/Canvas/Language", Between(20, 60));
        }
        if (!mPlaces.privacy.empty() && (!mPanelsReached.count("privacy") || Between(0, 1) == 0)) {
            add(K::Tap, mPlaces.privacy);
            play("/Canvas/TVPrivacy", Between(20, 60));
        }
        // The way home closes whatever the random input left open.
        add(K::Home);
        add(K::Wait, "", kSettleFrames);
        add(K::Sample);
    }
    add(K::Open, tile);
    add(K::Wait, "", 30);
    const std::string name = NameOf(tile);
    if (name.rfind("RavedOdoDaded", 0) == 0) {
        if (!mPlaces.idiomLevels.empty() && (mVisited.count(name) == 0 || Between(0, 2) == 0)) {
            add(K::Tap, mPlaces.idiomLevels);
            play("/Canvas/CommonLevelSelector", Between(30, 90));
            add(K::Tap, "/Canvas/CommonLevelSelector/Panel/Close");
        }
        add(K::Tap, mPlaces.idiomStart);
        play(mPlaces.game, mRounds == 1 ? Between(30, 60) : Between(60, 180));
        add(K::Tap, mPlaces.idiomHint);
        add(K::Wait, "", 30);
        add(K::Tap, "/Canvas/Confirm/Panel/Close");
        add(K::Answer);
        add(K::Wait, "", 120);
        play(mPlaces.game, Between(30, 90));
    } else {
        // The first round is short, so that a slow machine reaches every game in the time.
        play(mPlaces.game, mRounds == 1 ? Between(60, 120) : Between(120, 360));
    }
    add(K::Home);
    add(K::Wait, "", kSettleFrames);
    add(K::Sample);
}

void Monkey::Feed(const MonkeyInput& in, bool steering) {
    engine::Input& input = mEngine.GetInput();
    const char* kind = nullptr;
    switch (in.kind) {
        case Kind::None: return;
        case Kind::Down:
            input.PointerDown(in.at);
            mPointerDown = true;
            break;
        case Kind::Move: input.PointerMove(in.at); break;
        case Kind::Up:
            input.PointerUp(in.at);
            mPointerDown = false;
            break;
        case Kind::Key:
        case Kind::Pad: {
            engine::Key key = engine::Key::Return;
            std::optional<engine::PadButton> pad;
            LookUpKey(in.key, key, pad);
            if (pad) input.PressPadButton(1, *pad);
            else input.PressKey(key);
            kind = pad ? "pad buttons" : "keys";
            break;
        }
    }
    if (steering) ++mSteered;
    if (kind) ++mEvents[kind];
}

void Monkey::RandomInput(MonkeyInput& in) {
    if (mGesture.empty()) {
        const float w = float(mEngine.ScreenWidth()), h = float(mEngine.ScreenHeight());
        auto point = [&] {
            return engine::Vec2{float(Between(0, int(w) - 1)), float(Between(0, int(h) - 1))};
        };
        auto stroke = [&](const char* kind, int frames) {
            const engine::Vec2 a = point(), b = point();
            mGesture.push_back({Kind::Down, a, ""});
            for (int i = 1; i <= frames; ++i) {
                const float t = float(i) / float(frames);
                mGesture.push_back({Kind::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, ""});
            }
            mGesture.push_back({Kind::Up, b, ""});
            ++mEvents[kind];
        };
        // Weights out of 100; a remote's build leans on keys and the pad.
        const int roll = Between(0, 99);
        const int taps = mTv ? 10 : 35, drags = mTv ? 5 : 20, swipes = mTv ? 3 : 15,
                  keys = mTv ? 40 : 10, pads = mTv ? 25 : 5, backs = 2;
        int at = 0;
        if (roll < (at += taps)) {
            const engine::Vec2 p = point();
            mGesture.push_back({Kind::Down, p, ""});
            for (int i = Between(0, 6); i > 0; --i) mGesture.push_back({});
            mGesture.push_back({Kind::Up, p, ""});
            ++mEvents["taps"];
        } else if (roll < (at += drags)) {
            stroke("drags", Between(10, 45));
        } else if (roll < (at += swipes)) {
            stroke("swipes", Between(2, 6));
        } else if (roll < (at += keys)) {
            const int k = Between(0, 5);
            mGesture.push_back({Kind::Key, {}, k < 4 ? kArrows[k] : kConfirms[k - 4]});
        } else if (roll < (at += pads)) {
            static const char* const kPad[] = {"PadA", "PadB"};
            const int k = Between(0, 9);
            // A pad's d-pad feeds the same arrows; PadB is back, so it is rare.
            mGesture.push_back({Kind::Pad, {}, k < 6 ? kArrows[k % 4] : kPad[k < 9 ? 0 : 1]});
        } else if (roll < (at += backs)) {
            mGesture.push_back({Kind::Key, {}, kBacks[Between(0, 1)]});
        } else {
            for (int i = Between(1, 20); i > 0; --i) mGesture.push_back({});
        }
    }
    in = mGesture.front();
    mGesture.pop_front();
}

bool Monkey::TapStep(Step& s, MonkeyInput& in) {
    // A scroll toward the button, in progress.
    if (!mGesture.empty()) {
        in = mGesture.front();
        mGesture.pop_front();
        return false;
    }
    // The second frame of a tap: the finger lifts where it went down (or, held by a gesture
    // that was cut short, lifts before the tap).
    if (mPointerDown) {
        in = {Kind::Up, mEngine.GetInput().PointerPosition(), ""};
        return s.frames <= -1000;
    }
    if (s.frames >= 0 && mTv && mHooks.focusKey && s.label.empty()) {
        const std::string key = mHooks.focusKey(mEngine.GetScene(), s.path);
        if (!key.empty() && s.frames < 60) {
            ++s.frames;
            // A step every other frame, so the manager sees each press on a frame of its own.
            if (s.frames % 2 == 1) return false;
            if (key == "Return") {
                const char* c = kConfirms[Between(0, 2)];
                in = {std::string(c) == "PadA" ? Kind::Pad : Kind::Key, {}, c};
                s.frames = -1000;  // pressed: done after this frame
                return true;
            }
            in = {Kind::Key, {}, key};
            return false;
        }
    }
    if (s.frames <= -1000) return true;
    const std::optional<engine::Vec2> p =
        mEngine.GetSubsystem<engine::UISystem>().TapPoint(s.path, s.label);
    if (!p) {
        if (s.scrolls < kMaxScrolls && ScrollToward(s.path)) {
            ++s.scrolls;
            return false;
        }
        if (++s.frames > kTapPatience) {
            ++mMissed;
            return true;
        }
        return false;
    }
    if (mTv) ++mTapsForRemote;
    in = {Kind::Down, *p, ""};
    ++mEvents["taps"];
    s.frames = -1000;
    return false;
}

bool Monkey::HomeStep(Step& s, MonkeyInput& in) {
    if (mPointerDown) {
        in = {Kind::Up, mEngine.GetInput().PointerPosition(), ""};
        return false;
    }
    if (AtDashboard()) return true;
    if (++s.frames > kHomePatience)
        return Fail("stuck: no way back to the dashboard from " + Where() + " in " +
                    std::to_string(kHomePatience) + " frames (last tried " + mHomeTried + ")");
    // A try every 8 frames: a panel's close button first, then home or back.
    if (s.frames % 8 != 1) return false;
    std::string target;
    for (const MonkeyPanel& p : mPlaces.panels)
        if (Shows(p.path) && !p.close.empty()) target = p.close;
    if (target.empty()) {
        const bool challenge =
            std::find(mPlaces.challenges.begin(), mPlaces.challenges.end(), mCurrent) !=
            mPlaces.challenges.end();
        if (!challenge && Between(0, 1) == 0) {
            const char* back = kBacks[Between(0, 2)];
            in = {std::string(back) == "PadB" ? Kind::Pad : Kind::Key, {}, back};
            return false;
        }
        target = mPlaces.home;
    }
    mHomeTried = target + (in.kind == Kind::None ? "" : ", found");
    PressToward(target, in);
    mHomeTried = target + (in.kind == Kind::None ? ", not drawn or covered" : "");
    return false;
}

bool Monkey::ScrollToward(const std::string& path) {
    const auto d = mEngine.GetSubsystem<engine::UISystem>().Drawn(path);
    if (!d) return false;
    // The finger drags the content by the distance from the button's centre to its view's,
    // at most 40% of the view a stroke, then rests before it lifts so that no fling follows.
    const float cx = float(d->clip.x) + float(d->clip.w) / 2, cy = float(d->clip.y) + float(d->clip.h) / 2;
    const float bx = d->rect.x + d->rect.w / 2, by = d->rect.y + d->rect.h / 2;
    const bool insideX = d->rect.x >= float(d->clip.x) && d->rect.x + d->rect.w <= float(d->clip.x + d->clip.w);
    const bool insideY = d->rect.y >= float(d->clip.y) && d->rect.y + d->rect.h <= float(d->clip.y + d->clip.h);
    if (insideX && insideY) return false;  // in view: covered or not drawn, no scroll helps
    const float dx = insideX ? 0 : std::clamp(cx - bx, -0.4f * float(d->clip.w), 0.4f * float(d->clip.w));
    const float dy = insideY ? 0 : std::clamp(cy - by, -0.4f * float(d->clip.h), 0.4f * float(d->clip.h));
    const engine::Vec2 from{cx - dx / 2, cy - dy / 2};
    constexpr int kMoves = 20, kRest = 8;
    mGesture.push_back({Kind::Down, from, ""});
    for (int i = 1; i <= kMoves; ++i) {
        const float t = float(i) / float(kMoves);
        mGesture.push_back({Kind::Move, {from.x + dx * t, from.y + dy * t}, ""});
    }
    for (int i = 0; i < kRest; ++i) mGesture.push_back({Kind::Move, {from.x + dx, from.y + dy}, ""});
    mGesture.push_back({Kind::Up, {from.x + dx, from.y + dy}, ""});
    ++mEvents["drags"];
    mScrolling = true;
    return true;
}

void Monkey::PressToward(const std::string& path, MonkeyInput& in) {
    if (mTv && mHooks.focusKey) {
        const std::string key = mHooks.focusKey(mEngine.GetScene(), path);
        if (key == "Return") {
            const char* c = kConfirms[Between(0, 2)];
            in = {std::string(c) == "PadA" ? Kind::Pad : Kind::Key, {}, c};
            return;
        }
        if (!key.empty()) {
            in = {Kind::Key, {}, key};
            return;
        }
    }
    if (const std::optional<engine::Vec2> p =
            mEngine.GetSubsystem<engine::UISystem>().TapPoint(path)) {
        if (mTv) ++mTapsForRemote;
        in = {Kind::Down, *p, ""};
        ++mEvents["taps"];
    }
}

bool Monkey::RunStep(Step& s, MonkeyInput& in) {
    switch (s.kind) {
        case Step::Kind::Open:
            // Random input may have left a panel or another game open: home first.
            if (s.frames == 0 && s.scrolls == 0 && mGesture.empty() && !mPointerDown &&
                !AtDashboard()) {
                mSteps.push_front({Step::Kind::Home});
                return false;
            }
            return TapStep(s, in);
        case Step::Kind::Tap: return TapStep(s, in);
        case Step::Kind::Wait: return --s.frames <= 0;
        case Step::Kind::Play:
            if (mGesture.empty() && (s.frames-- <= 0 || !Shows(s.needs))) return true;
            RandomInput(in);
            return false;
        case Step::Kind::Answer: {
            const std::vector<MonkeyTap> taps =
                mHooks.answer ? mHooks.answer(mEngine.GetScene()) : std::vector<MonkeyTap>{};
            // Replaced by its taps, each after a short pause, in order.
            for (auto t = taps.rbegin(); t != taps.rend(); ++t) {
                mSteps.push_front({Step::Kind::Wait, "", "", 20});
                mSteps.push_front({Step::Kind::Tap, t->path, t->label, 0});
            }
            return true;
        }
        case Step::Kind::Home: return HomeStep(s, in);
        case Step::Kind::Sample: {
            std::string error;
            // The sample after the round's last new game still belongs to the warm-up.
            const bool warmedUp = !mMemory.WarmedUp() && mVisited.size() >= mTiles.size() &&
                                  !mTiles.empty();
            // What the allocator keeps free is not the program's: it goes back first.
            MemoryCheck::ReturnFreeMemory();
            const size_t bytes = MemoryCheck::ResidentBytes();
            if (!mMemory.Sample(bytes, error)) {
                if (!SanitizerBuild()) return Fail(error);
                mMemoryReport = error;
            }
            if (warmedUp) mMemory.EndWarmUp();
            return true;
        }
    }
    return true;
}

bool Monkey::BeforeFrame() {
    if (Failed()) return false;
    const auto now = std::chrono::steady_clock::now();
    mRanSeconds = std::chrono::duration<double>(now - mStart).count();
    // Past the time the run goes on until the first round has reached every game and panel, for
    // at most CoverageFactor() times the minutes in all: a slow machine's run covers what a fast
    // one's does.
    if (now >= mEnd && (Covered() || now >= mLastEnd)) return false;
    // The first-run consent: steered, never played on (its Quit ends the program).
    if (!mPlaces.consent.empty() && Shows(mPlaces.consent) &&
        (mSteps.empty() || !mSteps.front().consent)) {
        mGesture.clear();
        std::vector<Step> consent;
        if (!mConsentSteered) {
            consent.push_back({Step::Kind::Tap, mPlaces.consentPrivacy, "", 0, true});
            consent.push_back({Step::Kind::Wait, "", "", 40, true});
            for (const MonkeyPanel& p : mPlaces.panels)
                if (p.name == "privacy") consent.push_back({Step::Kind::Tap, p.close, "", 0, true});
        }
        consent.push_back({Step::Kind::Tap, mPlaces.consentAgree, "", 0, true});
        mConsentSteered = true;
        for (auto c = consent.rbegin(); c != consent.rend(); ++c) mSteps.push_front(*c);
    }
    if (mSteps.empty()) Plan();
    MonkeyInput in;
    Step run = mSteps.front();
    mSteps.pop_front();
    const size_t before = mSteps.size();
    const bool done = RunStep(run, in);
    if (Failed()) return false;
    // Unfinished, it goes back in front, behind any steps it put there (an answer's taps).
    if (!done) mSteps.insert(mSteps.begin() + long(mSteps.size() - before), run);
    const bool steering = run.kind != Step::Kind::Play;
    if (run.kind == Step::Kind::Open && in.kind != Kind::None) mOpening = NameOf(run.path);
    // A steering click (a tap's lift, a key): what it opens lays out on first showing.
    mSteerPressed = steering && (in.kind == Kind::Key || in.kind == Kind::Pad ||
                                 (in.kind == Kind::Up && !mScrolling));
    if (in.kind == Kind::Up) mScrolling = false;
    Feed(in, steering);
    return true;
}

void Monkey::AfterFrame(double frameMs) {
    ++mFrame;
    engine::Scene& scene = mEngine.GetScene();
    const engine::SceneObject* game = mPlaces.game.empty() ? nullptr : scene.Find(mPlaces.game);
    const bool dashboard = Shows(mPlaces.dashboard);
    unsigned panels = 0;
    for (size_t i = 0; i < mPlaces.panels.size() && i < 32; ++i)
        if (Shows(mPlaces.panels[i].path)) panels |= 1u << i;
    // A panel shown or hidden (a language change lays out every text again) loads too.
    const std::string language = mHooks.language ? mHooks.language() : "";
    if (language != mLanguage) {
        if (!mLanguage.empty()) ++mLanguageChanges;
        mLanguage = language;
        mLoadingLeft = std::max(mLoadingLeft, kLoadingFrames + 1);
    }
    if (panels != mPanelsShown || mSteerPressed)
        mLoadingLeft = std::max(mLoadingLeft, kLoadingFrames + 1);
    mPanelsShown = panels;
    if (game != mGameObject || dashboard != mDashboardShown) {
        const bool opened = game && game != mGameObject;
        mLoadingLeft = std::max(mLoadingLeft, (opened ? kGameSettleFrames : kLoadingFrames) + 1);
        if (opened) {
            // Credited to the game really open: a random tap may open another than planned.
            std::string name = mHooks.openGame ? mHooks.openGame() : "";
            if (name.empty()) name = mOpening.empty() ? "unknown game" : mOpening;
            if (name != mOpening) ++mStrayOpens;
            mOpening.clear();
            mCurrent = name;
            mVisited.insert(mCurrent);
            ++mGames[mCurrent].visits;
        }
        if (!game) mCurrent = "Dashboard";
        mGameObject = game;
        mDashboardShown = dashboard;
    }
    const bool loading = mLoadingLeft > 0;
    if (mLoadingLeft > 0) --mLoadingLeft;
    mLoadingCount += loading;
    GameStats& stats = mGames[mCurrent];
    ++stats.frames;
    // The engine's split of the frame is in wall time: the drawing's share of it, taken off the
    // CPU time, leaves the game's work.
    const engine::FrameStats& split = mEngine.LastFrame();
    const double drawingShare = split.total > 0 ? std::clamp(split.drawing / split.total, 0.0, 1.0) : 0;
    stats.budget.Frame(frameMs, frameMs * (1 - drawingShare), loading);
    if (mFrame % 30 == 0) stats.peakBytes = std::max(stats.peakBytes, MemoryCheck::ResidentBytes());
    for (const MonkeyPanel& p : mPlaces.panels)
        if (!mPanelsReached.count(p.name) && Shows(p.path)) mPanelsReached.insert(p.name);
    if (mTv && mHooks.focused) {
        std::string error;
        if (!mFocus.Observe(mHooks.focused(scene), Where(), error)) Fail(error);
    }
}

void Monkey::QuitRequested() {
    Fail("the program quit after " + std::to_string(mFrame) + " frames, in " + Where());
}

bool Monkey::Finish(const std::string& storePath) {
    std::string error;
    for (const auto& [name, stats] : mGames)
        if (!stats.budget.Check(name, mFrameLimitMs, error)) mEndProblems.push_back(error);
    std::vector<std::string> unvisited;
    for (const std::string& t : mTiles)
        if (!mVisited.count(NameOf(t))) unvisited.push_back(NameOf(t));
    if (mTiles.empty()) mEndProblems.push_back("coverage: the dashboard's tiles never showed");
    if (!unvisited.empty() && !Failed()) {
        std::string list;
        for (const std::string& u : unvisited) list += (list.empty() ? "" : ", ") + u;
        mEndProblems.push_back("coverage: " + std::to_string(unvisited.size()) +
                               " games not reached in the time (" + list + "); give more --minutes");
    }
    std::string missing;
    for (const MonkeyPanel& p : mPlaces.panels)
        if (!mPanelsReached.count(p.name)) missing += (missing.empty() ? "" : ", ") + p.name;
    if (!missing.empty() && !Failed() && unvisited.empty())
        mEndProblems.push_back("coverage: panels never shown: " + missing);
    if (!CheckStoreIntegrity(storePath, error)) mEndProblems.push_back(error);
    mPassed = !Failed() && mEndProblems.empty();
    return mPassed;
}

std::string Monkey::Summary() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "monkey: seed %llu, %.2f of %.2f minutes, %ld frames, %s\n",
                  static_cast<unsigned long long>(mSeed), mRanSeconds / 60.0, mMinutes, mFrame,
                  mTv ? "TV (remote steering)" : "touch steering");
    out += line;
    std::string events = "monkey: events:";
    for (const auto& [kind, n] : mEvents) events += " " + kind + " " + std::to_string(n) + ",";
    events += " of which steering " + std::to_string(mSteered);
    if (mTv) events += ", taps where the remote could not reach " + std::to_string(mTapsForRemote);
    out += events + "; steering taps that found no button " + std::to_string(mMissed) + "\n";
    if (mStrayOpens) out += "monkey: games opened by random input (credited to them): " +
                            std::to_string(mStrayOpens) + "\n";
    std::snprintf(line, sizeof line, "monkey: %-20s %6s %7s %9s %9s %9s %6s %10s %10s\n",
                  "game", "visits", "frames", "worst ms", "median ms", "work ms", "over",
                  "loading ms", "peak RSS");
    out += line;
    for (const auto& [name, s] : mGames) {
        std::snprintf(line, sizeof line,
                      "monkey: %-20s %6d %7ld %9.2f %9.2f %9.2f %6ld %10.2f %10s\n", name.c_str(),
                      s.visits, s.frames, s.budget.WorstSteadyMs(), s.budget.MedianSteadyMs(),
                      s.budget.WorstWorkMs(), s.budget.OverBudget(), s.budget.WorstLoadingMs(),
                      Mb(s.peakBytes).c_str());
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "monkey: games reached %zu of %zu, panels %zu of %zu; memory at the dashboard: "
                  "warm-up %s, limit %s, highest %s, %d later samples\n",
                  mVisited.size(), mTiles.size(), mPanelsReached.size(), mPlaces.panels.size(),
                  Mb(mMemory.Baseline()).c_str(), Mb(mMemory.Limit()).c_str(),
                  Mb(mMemory.Highest()).c_str(), mMemory.Checked());
    out += line;
    if (!mMemoryReport.empty())
        out += "monkey: " + mMemoryReport + " (reported only: a sanitizer build's allocator holds "
               "freed memory back)\n";
    const std::string rules =
        FrameBudget::Enforced()
            ? "the run fails on a steady frame whose work (\"work ms\": all but the drawing) "
              "passes " + LimitText(mFrameLimitMs) + ", or that passes both it and twice the "
              "frames around it (a stutter)"
            : "reported only: a sanitizer build";
    out += "monkey: frame time: main-thread CPU ms; budget " + LimitText(FrameBudget::kBudgetMs) +
           " (\"over\": steady frames past it); " + rules + "\n";
    out += "monkey: loading frames, counted apart (" + std::to_string(mLoadingCount) +
           "): the start, a game's first second, " + std::to_string(kLoadingFrames) +
           " after the way home, a panel showing or hiding or a steering click, and a language "
           "change (" + std::to_string(mLanguageChanges) + " in this run) laying out every text\n";
    if (Failed()) out += mError + "\n";
    for (const std::string& p : mEndProblems) out += "monkey: " + p + "\n";
    out += mPassed ? "monkey: PASS\n" : "monkey: FAIL\n";
    return out;
}

}  // namespace runner
