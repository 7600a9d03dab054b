#pragma once
// The headless script: one command a line, '#' starts a comment. Coordinates are screen pixels.
//
//   wait N                 run N frames          wait-seconds S   run S seconds of frames
//   down X Y / move X Y / up X Y                 one pointer event, then one frame
//   tap X Y                down, a frame, up, a frame
//   drag X1 Y1 X2 Y2 F     down, F frames of moves to X2 Y2, up (a frame after each)
//   key NAME               a key press (Return Up Down Left Right Escape Back ...), one frame
//   click PATH             the click a player's tap on that active button would give
//   click-text PATH TEXT   the same on the first active button at or below PATH reading TEXT
//   screenshot FILE.png    dump-scene FILE.json   dump-store FILE.json   quit
//
// A screenshot takes no frame headless; in a window it takes the next one, read back as drawn.
// Numbers are finite and bounded: wait up to 10^7 frames, wait-seconds up to 10^5 seconds, drag
// up to 10^5 frames, coordinates within +-10^6 pixels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {
class Engine;
}

namespace runner {

struct ScriptCommand {
    enum class Kind {
        Wait, WaitSeconds, Down, Move, Up, Tap, Drag, Key, Click, ClickText, Screenshot,
        DumpScene, DumpStore, Quit
    };
    Kind kind;
    int line = 0;
    std::vector<float> numbers;
    std::string text;   // path, file or key name
    std::string label;  // click-text: the text the button reads
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// Parses a script; on error returns nullopt with "FILE:LINE: problem" in `error`.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName,
                                  std::string& error);

// Key names of the `key` command, mapped to keys or pad buttons of pad 1.
bool LookUpKey(const std::string& name, engine::Key& key, std::optional<engine::PadButton>& pad);

// What the player needs from the rest of the program for commands beyond input and dumps.
struct ScriptHooks {
    // Clicks the active button at `path`; false with `error` set when it cannot.
    std::function<bool(const std::string& path, std::string& error)> click;
    // Clicks the first active button at or below `path` whose text reads `label`.
    std::function<bool(const std::string& path, const std::string& label, std::string& error)>
        clickText;
    // Writes the last drawn frame to `file`; false with `error` set when it cannot.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Set where a frame can only be read back while it is drawn (a window): `screenshot` then
    // asks for the next frame, the command takes that frame, and this says afterwards whether
    // the file was written (false with `error` set when not).
    std::function<bool(std::string& error)> screenshotWritten;
};

// Plays a script against an engine, one frame at a time.
class ScriptPlayer {
public:
    // dt: seconds per frame, as --dt takes it (0.0001 to 1).
    ScriptPlayer(Script script, engine::Engine& engine, ScriptHooks hooks, float dt);

    // Runs the commands that take no frame and feeds the input of the next frame. Returns false
    // when the script has ended (or failed: see Failed()).
    bool BeforeFrame();
    bool Failed() const { return !mError.empty(); }
    // A screenshot waits for the frame it is read back from; the run must draw that frame.
    bool ScreenshotWaiting() const { return mShot != nullptr; }
    const std::string& Error() const { return mError; }

private:
    bool Fail(const ScriptCommand& c, const std::string& message);

    Script mScript;
    engine::Engine& mEngine;
    ScriptHooks mHooks;
    float mDt;
    size_t mNext = 0;
    // The command in progress and how many frames it has left.
    const ScriptCommand* mCurrent = nullptr;
    long mFramesLeft = 0;
    long mStep = 0;
    // The screenshot command whose frame is being drawn (see ScriptHooks::screenshotWritten).
    const ScriptCommand* mShot = nullptr;
    std::string mError;
};

}  // namespace runner
