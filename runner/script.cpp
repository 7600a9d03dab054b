/*
 * Turns script text into a checked list of commands, then plays that list into the engine one
 * frame at a time. Parsing is table-driven and stops at the first bad line, so playback can index
 * a command's numbers and look up its key without checking again. BeforeFrame is to be called once
 * before a frame: it first settles a pending screenshot, then feeds a command still in progress,
 * and otherwise runs new commands until one takes a frame. Its pointers to commands point into the
 * player's own list, which must not change during playback.
 */
#include "runner/script.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_dump.h"

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

// Bounds of the numbers a script may give; beyond them a command would overflow its frame count
// or put the pointer somewhere no screen reaches.
constexpr float kMaxWaitFrames = 1e7f;
// At a frame time of 0.0001 s this limit comes to 10^9 frames, which still fits a 32-bit long.
constexpr float kMaxWaitSeconds = 1e5f;
constexpr float kMaxDragFrames = 1e5f;
constexpr float kMaxCoordinate = 1e6f;

struct Syntax {
    const char* name;
    Kind kind;
    int numbers;      // how many numbers follow
    int coordinates;  // how many of them, from the first, are screen coordinates
    int words;        // how many words follow instead
};

// A row gives numbers or words, not both: ParseScript reads either kind from the first argument
// on. For drag, five numbers with four coordinates leave the fifth, the frame count, out of the
// coordinate check.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::Wait, 1, 0, 0},          {"wait-seconds", Kind::WaitSeconds, 1, 0, 0},
    {"down", Kind::Down, 2, 2, 0},          {"move", Kind::Move, 2, 2, 0},
    {"up", Kind::Up, 2, 2, 0},              {"tap", Kind::Tap, 2, 2, 0},
    {"drag", Kind::Drag, 5, 4, 0},          {"key", Kind::Key, 0, 0, 1},
    {"click", Kind::Click, 0, 0, 1},        {"click-text", Kind::ClickText, 0, 0, 2},
    {"screenshot", Kind::Screenshot, 0, 0, 1}, {"dump-scene", Kind::DumpScene, 0, 0, 1},
    {"dump-store", Kind::DumpStore, 0, 0, 1}, {"quit", Kind::Quit, 0, 0, 0},
};

struct KeyName {
    const char* name;
    engine::Key key;
    std::optional<engine::PadButton> pad;
};

// Pad rows carry Key::Count as a filler, so a caller must test the pad value before using the key.
const KeyName kKeys[] = {
    {"Return", engine::Key::Return, {}},     {"KeypadEnter", engine::Key::KeypadEnter, {}},
    {"Select", engine::Key::Select, {}},     {"Up", engine::Key::Up, {}},
    {"Down", engine::Key::Down, {}},         {"Left", engine::Key::Left, {}},
    {"Right", engine::Key::Right, {}},       {"Escape", engine::Key::Escape, {}},
    {"Back", engine::Key::Back, {}},         {"F12", engine::Key::F12, {}},
    {"PadA", engine::Key::Count, engine::PadButton::A},
    {"PadB", engine::Key::Count, engine::PadButton::B},
};

// The upper limits passed in lie below 2^24, so whole numbers in range are exact as floats and the
// later casts to long lose nothing.
bool WholeInRange(float v, float low, float high) {
    return v >= low && v <= high && v == std::floor(v);
}

// The whole word must be consumed, so "12px" is refused, as is an empty one. strtof also accepts
// "inf" and "nan" and returns infinity on overflow; the isfinite test refuses those.
bool ParseNumber(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Opening truncates an existing file at once, so its earlier contents are gone even if the write
// then fails. Missing directories are not created.
bool WriteJson(const std::string& file, const nlohmann::json& j, std::string& error) {
    std::ofstream out(file);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << j.dump(2) << '\n';
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace

// Names match exactly, including case. On an unknown name both outputs keep their values; for a
// keyboard name `pad` is emptied.
bool LookUpKey(const std::string& name, engine::Key& key, std::optional<engine::PadButton>& pad) {
    for (const KeyName& k : kKeys) {
        if (name == k.name) {
            key = k.key;
            pad = k.pad;
            return true;
        }
    }
    return false;
}

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName,
                                  std::string& error) {
    Script script{fileName, {}};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so errors name the line as an editor
        // shows it.
        ++lineNo;
        // The cut comes before splitting, so a '#' inside a path or label also starts a comment.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // Splitting at whitespace means that a path or label cannot contain spaces; it also drops
        // the carriage return of a CRLF line.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& message) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + message;
            return std::nullopt;
        };
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (w[0] == s.name) syntax = &s;
        if (!syntax) return fail("unknown command " + engine::Quoted(w[0], 40));
        const size_t wanted = size_t(syntax->numbers) + size_t(syntax->words);
        // The exact count is what makes the fixed indexes into `w` and `c.numbers` below valid.
        if (w.size() - 1 != wanted)
            return fail("'" + w[0] + "' takes " + std::to_string(wanted) + " argument" +
                        (wanted == 1 ? "" : "s") + ", not " + std::to_string(w.size() - 1));
        ScriptCommand c{syntax->kind, lineNo, {}, {}, {}};
        for (int i = 0; i < syntax->numbers; ++i) {
            float v = 0;
            if (!ParseNumber(w[size_t(i) + 1], v))
                return fail("'" + w[0] + "' needs numbers, not " + engine::Quoted(w[size_t(i) + 1], 40));
            c.numbers.push_back(v);
        }
        if (syntax->words > 0) c.text = w[1];
        if (syntax->words > 1) c.label = w[2];
        if (c.kind == Kind::Wait && !WholeInRange(c.numbers[0], 0, kMaxWaitFrames))
            return fail("'wait' needs a whole, positive number of frames, at most 10000000, not " +
                        engine::Quoted(w[1], 40));
        if (c.kind == Kind::Drag && !WholeInRange(c.numbers[4], 1, kMaxDragFrames))
            return fail("'drag' needs a whole, positive number of frames, at most 100000, not " +
                        engine::Quoted(w[5], 40));
        if (c.kind == Kind::WaitSeconds && !(c.numbers[0] >= 0 && c.numbers[0] <= kMaxWaitSeconds))
            return fail("'wait-seconds' needs a number of seconds from 0 to 100000, not " +
                        engine::Quoted(w[1], 40));
        for (size_t i = 0; i < size_t(syntax->coordinates); ++i)
            if (std::fabs(c.numbers[i]) > kMaxCoordinate)
                return fail("'" + w[0] + "' needs coordinates from -1000000 to 1000000 pixels, " +
                            "not " + engine::Quoted(w[i + 1], 40));
        // Looked up only to reject a bad name at load; the results are dropped and BeforeFrame
        // looks the name up again.
        engine::Key key = engine::Key::Return;
        std::optional<engine::PadButton> pad;
        if (c.kind == Kind::Key && !LookUpKey(c.text, key, pad))
            return fail("unknown key " + engine::Quoted(c.text, 40) +
                        " (Return, KeypadEnter, Select, Up, Down, Left, Right, Escape, Back, F12, "
                        "PadA, PadB)");
        script.commands.push_back(std::move(c));
    }
    return script;
}

ScriptPlayer::ScriptPlayer(Script script, engine::Engine& engine, ScriptHooks hooks, float dt)
    : mScript(std::move(script)), mEngine(engine), mHooks(std::move(hooks)), mDt(dt) {}

// The file and line prefix keeps mError non-empty even for an empty message, which Failed() relies
// on. Returning false lets BeforeFrame pass the failure straight on as the end of the run.
bool ScriptPlayer::Fail(const ScriptCommand& c, const std::string& message) {
    mError = mScript.fileName + ":" + std::to_string(c.line) + ": " + message;
    return false;
}

bool ScriptPlayer::BeforeFrame() {
    engine::Input& input = mEngine.GetInput();
    // The frame requested by the previous call has been drawn by now, so the result can be asked
    // for. This precedes the other work so that a failed write stops the script before its next
    // command.
    if (mShot) {
        const ScriptCommand& c = *mShot;
        mShot = nullptr;
        std::string error;
        if (!mHooks.screenshotWritten(error)) return Fail(c, error);
    }
    // A command in progress feeds this frame.
    if (mCurrent) {
        const ScriptCommand& c = *mCurrent;
        ++mStep;
        switch (c.kind) {
            case Kind::Tap: input.PointerUp({c.numbers[0], c.numbers[1]}); break;
            case Kind::Drag: {
                // With F = 10 the button goes down in the starting frame, steps 1 to 10 move with
                // t from 0.1 to 1, and step 11 releases: 12 frames in all.
                const long frames = long(c.numbers[4]);
                if (mStep <= frames) {
                    const float t = float(mStep) / float(frames);
                    input.PointerMove({engine::Lerp(c.numbers[0], c.numbers[2], t),
                                       engine::Lerp(c.numbers[1], c.numbers[3], t)});
                } else {
                    input.PointerUp({c.numbers[2], c.numbers[3]});
                }
                break;
            }
            default: break;
        }
        // Reaching zero here leaves mFramesLeft at 0 for the next command, so one-frame commands
        // need not set it.
        if (--mFramesLeft == 0) mCurrent = nullptr;
        return true;
    }
    // Inside the switch, `continue` goes on to the next command within the same frame, while
    // `break` leaves the switch and gives the command this frame.
    while (mNext < mScript.commands.size()) {
        const ScriptCommand& c = mScript.commands[mNext++];
        std::string error;
        switch (c.kind) {
            case Kind::Wait:
                if (c.numbers[0] < 1) continue;
                // The frame about to run counts as the first: `wait 3` leaves 2 for later calls,
                // and `wait 1` leaves none.
                mFramesLeft = long(c.numbers[0]) - 1;
                break;
            case Kind::WaitSeconds: {
                // In double and checked: a frame time far below --dt's would overflow a long.
                const double frames = std::round(double(c.numbers[0]) / double(mDt));
                // Written as a negated comparison so that a NaN, as from 0 divided by 0, fails
                // too.
                if (!(frames < 1e12))
                    return Fail(c, "'wait-seconds' is too many frames at this frame time");
                // A wait that rounds to no frames is skipped: 0.5 s at 0.02 s a frame gives 25
                // frames, but 0.005 s gives none.
                if (frames < 1) continue;
                mFramesLeft = long(frames) - 1;
                break;
            }
            case Kind::Down: input.PointerDown({c.numbers[0], c.numbers[1]}); break;
            case Kind::Move: input.PointerMove({c.numbers[0], c.numbers[1]}); break;
            case Kind::Up: input.PointerUp({c.numbers[0], c.numbers[1]}); break;
            case Kind::Tap:
                input.PointerDown({c.numbers[0], c.numbers[1]});
                // One more call is needed to send the release, so press and release fall in
                // different frames.
                mFramesLeft = 1;
                break;
            case Kind::Drag:
                input.PointerDown({c.numbers[0], c.numbers[1]});
                mFramesLeft = long(c.numbers[4]) + 1;
                break;
            case Kind::Key: {
                engine::Key key = engine::Key::Return;
                std::optional<engine::PadButton> pad;
                // The result can be ignored because ParseScript has already refused unknown names.
                LookUpKey(c.text, key, pad);
                if (pad) input.PressPadButton(1, *pad);
                else input.PressKey(key);
                break;
            }
            case Kind::Click:
                if (!mHooks.click) return Fail(c, "click needs the UI, which this build lacks");
                if (!mHooks.click(c.text, error)) return Fail(c, error);
                continue;
            case Kind::ClickText:
                if (!mHooks.clickText)
                    return Fail(c, "click-text needs the UI, which this build lacks");
                if (!mHooks.clickText(c.text, c.label, error)) return Fail(c, error);
                continue;
            case Kind::Screenshot:
                if (!mHooks.screenshot)
                    return Fail(c, "screenshot needs drawing, which this build lacks");
                if (!mHooks.screenshot(c.text, error)) return Fail(c, error);
                // Without this hook the file was written by the call above, so no frame is needed.
                if (!mHooks.screenshotWritten) continue;
                mShot = &c;
                break;
            case Kind::DumpScene:
                if (!WriteJson(c.text, engine::DumpScene(mEngine.GetScene()), error))
                    return Fail(c, error);
                continue;
            case Kind::DumpStore:
                if (!WriteJson(c.text, engine::DumpStore(mEngine.Settings()), error))
                    return Fail(c, error);
                continue;
            // Moving to the end makes later calls return false as well, instead of resuming after
            // the quit.
            case Kind::Quit: mNext = mScript.commands.size(); return false;
        }
        // Every command that reaches here takes this frame and maybe more.
        mStep = 0;
        // A command that needs only this frame is not kept, so the next call starts a new one.
        mCurrent = mFramesLeft > 0 ? &c : nullptr;
        return true;
    }
    return false;
}

}  // namespace runner
