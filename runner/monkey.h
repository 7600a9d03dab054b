#pragma once
// The soak of --monkey SEED --minutes N: random input across the whole collection for N minutes
// of wall time, steered like a player so that it reaches every game and panel, with checks on the
// way (no stuck focus on TV, memory that does not grow, frames within the budget, a sound store
// at the end) and a summary.
//
// A seeded schedule picks each next game (every game once a round, in a shuffled order), opens
// it by its dashboard tile (a tap, or on TV the remote's focus and confirm), plays random taps,
// drags, swipes, keys and pad buttons in it for a few seconds (the first round one or two),
// sometimes opens the panels, and goes home by the home button or back. The same seed gives the
// same schedule and the same input: the wall time only decides when to stop, which is after the
// minutes once every game and panel was reached (at most three times the minutes in all, eight in
// a sanitizer build).
// Input goes through engine::Input, as the platform's.
//
// The runner knows nothing of the games: MonkeyHooks carries what the game layer says about its
// screens. Main thread only.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "runner/focus_check.h"
#include "runner/frame_budget.h"
#include "runner/memory_check.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace runner {

struct MonkeyPanel {
    std::string name;   // for the summary ("settings")
    std::string path;   // active while the panel shows
    std::string close;  // the button that closes it
};

// Paths in the scene, as the game layer names them (see app/monkey_guide.h).
struct MonkeyPlaces {
    std::string dashboard, game, home, setting, language, privacy;
    std::string consent, consentPrivacy, consentAgree;
    std::vector<MonkeyPanel> panels;
    std::string idiomStart, idiomLevels, idiomHint;
    std::vector<std::string> challenges;
};

struct MonkeyTap {
    std::string path;
    std::string label;  // "": the button at path; else the one at or below it reading this
};

struct MonkeyHooks {
    std::function<MonkeyPlaces()> places;
    // The dashboard's tiles as full paths, the game's name last.
    std::function<std::vector<std::string>(engine::Scene&)> tiles;
    // The taps that solve the idiom game's current level on its playing screen.
    std::function<std::vector<MonkeyTap>(engine::Scene&)> answer;
    // The name of the game open now ("" at the dashboard), as the tiles end.
    std::function<std::string()> openGame;
    // The shell's language (its region code); a change lays out every text again.
    std::function<std::string()> language;
    // Items with the remote's focus; -1 when no focus table is current.
    std::function<int(engine::Scene&)> focused;
    // The key that moves the focus toward a path ("Return" when there, "" when out of reach).
    std::function<std::string(engine::Scene&, const std::string&)> focusKey;
};

// One frame's input, as the monkey feeds it.
struct MonkeyInput {
    enum class Kind { None, Down, Move, Up, Key, Pad };
    Kind kind = Kind::None;
    engine::Vec2 at;
    std::string key;  // a key name of the script's `key` command
};

class Monkey {
public:
    // tv: the build's remote navigation is on (steer by focus and confirm; check the focus).
    // frameLimitMs: the CPU time a steady frame may take before the run fails (sanitizer builds
    // only report it).
    Monkey(uint64_t seed, double minutes, engine::Engine& engine, MonkeyHooks hooks, bool tv,
           double frameLimitMs = FrameBudget::kBudgetMs);

    // Feeds this frame's input. False when the time is up or a check failed (see Failed()).
    bool BeforeFrame();
    // After the frame: its cost in ms of the main thread's CPU time. Runs the per-frame checks.
    void AfterFrame(double frameMs);
    // The program asked to quit before the time was up.
    void QuitRequested();
    // The checks at the end (memory, frame time, coverage and the store at `storePath`, after
    // the engine's last flush); true when the run passed. Then Summary() is complete.
    bool Finish(const std::string& storePath);
    bool Failed() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }
    // The summary's lines: minutes, events by kind, per game visits, frames, worst frames and
    // peak resident memory, the seed, pass or fail.
    std::string Summary() const;

private:
    struct Step {
        enum class Kind { Tap, Open, Play, Wait, Answer, Home, Sample };
        Kind kind;
        std::string path, label;
        int frames = 0;  // Play, Wait: frames left; Tap: frames tried
        bool consent = false;  // steers the first-run consent
        std::string needs;     // Play: ends when this path no longer shows
        int scrolls = 0;       // Tap: drags made to bring the button into view
    };
    struct GameStats {
        int visits = 0;
        long frames = 0;
        FrameBudget budget;
        size_t peakBytes = 0;
    };

    void Plan();
    void PlanVisit(const std::string& tile, bool settings, bool language);
    bool RunStep(Step& s, MonkeyInput& in);
    bool TapStep(Step& s, MonkeyInput& in);
    bool HomeStep(Step& s, MonkeyInput& in);
    void PressToward(const std::string& path, MonkeyInput& in);
    bool ScrollToward(const std::string& path);
    void RandomInput(MonkeyInput& in);
    void Feed(const MonkeyInput& in, bool steering);
    bool Shows(const std::string& path) const;
    bool AtDashboard() const;
    // Every tile's game visited and every panel shown.
    bool Covered() const;
    std::string Where() const;
    bool Fail(const std::string& line);
    // The schedule's random source: splitmix64 over the seed, the same on every platform.
    uint64_t Next();
    int Between(int low, int high);  // inclusive

    engine::Engine& mEngine;
    MonkeyHooks mHooks;
    MonkeyPlaces mPlaces;
    bool mTv;
    uint64_t mSeed;
    uint64_t mState;
    double mMinutes;
    double mFrameLimitMs;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mEnd;
    std::chrono::steady_clock::time_point mLastEnd;  // coverage's limit
    double mRanSeconds = 0;

    std::vector<std::string> mTiles;
    std::vector<std::string> mRound;  // this round's order, next last
    int mRounds = 0;
    std::deque<Step> mSteps;
    std::deque<MonkeyInput> mGesture;  // the random gesture in progress
    bool mPointerDown = false;
    bool mConsentSteered = false;

    std::string mOpening;          // the tile last opened
    std::string mCurrent = "Dashboard";
    const void* mGameObject = nullptr;
    bool mDashboardShown = false;
    unsigned mPanelsShown = 0;  // a bit per panel of mPlaces.panels
    bool mSteerPressed = false;  // this frame's input was a steering click
    bool mScrolling = false;     // the finger is down for a steering scroll, not a click
    std::string mLanguage;       // the shell's region code, as of the last frame
    long mLanguageChanges = 0;
    int mLoadingLeft;  // frames still counted as loading, the start's first
    long mLoadingCount = 0;
    long mStrayOpens = 0;  // games opened by random input rather than the schedule
    long mFrame = 0;
    std::map<std::string, GameStats> mGames;
    std::set<std::string> mVisited;
    std::set<std::string> mPanelsReached;
    std::map<std::string, long> mEvents;
    long mSteered = 0;
    long mTapsForRemote = 0;  // TV: steering taps where the remote could not reach
    std::string mHomeTried;   // the way home's last target, for a stuck run's line
    long mMissed = 0;         // steering taps whose button never showed

    FocusCheck mFocus{30};
    MemoryCheck mMemory;
    std::string mMemoryReport;  // a sanitizer build's growth, reported rather than failed
    std::string mError;
    bool mPassed = false;
    std::vector<std::string> mEndProblems;
};

}  // namespace runner
