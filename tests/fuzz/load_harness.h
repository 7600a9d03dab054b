#pragma once
// The child side of the fuzzer: loads one data file the way the program does and plays a few
// frames of it, drawing included, with the software renderer.
//
//   scene     a scene file through LoadSceneFile, into a headless engine with the game's types
//   template  a template file (resource path `resourcePath`) through Resources and Instantiate
//   clip      an animation clip played by an Animator on a small scene of UI and world objects
//   sprite    a sprite's metadata (*.sprite.json) with the sprite drawn by a SpriteRenderer and
//             a sliced UI Image
//
// Files other than scenes are copied under `workDir`/resources at their resource path, so the
// engine finds them before the shipped ones. Returns the process exit code: 0 when the file
// loaded and the frames ran, 1 when loading failed (with an error line). The last line on
// stdout is "errors N": how many error lines the run logged.

#include <string>

namespace fuzz {

enum class InputKind { Scene, Template, Clip, Sprite, Material };

const char* InputKindName(InputKind kind);
// False when `name` is none of "scene", "template", "clip", "sprite".
bool ParseInputKind(const std::string& name, InputKind& kind);
// The kind a shipped file has, from its name (*.anim.json, *.sprite.json, scenes/*.json).
InputKind KindOfFile(const std::string& relativePath);
// A resource path from a path under resources/ ("UI/Switch/On.anim.json" -> "UI/Switch/On").
std::string ResourcePathOf(const std::string& pathUnderResources);

struct HarnessInput {
    InputKind kind = InputKind::Scene;
    std::string file;
    std::string resourcePath;  // all kinds but scenes
    std::string assetRoot;
    std::string workDir;
    int frames = 30;
    // Taps across the middle of the screen press whatever buttons the file put there.
    bool taps = true;
};

class LoadHarness {
public:
    static int Run(const HarnessInput& input);
};

}  // namespace fuzz
