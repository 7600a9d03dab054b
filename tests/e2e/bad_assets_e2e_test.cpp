// The real program with damaged copies of a shipped picture, sound and font: the wood-cube toy
// still opens and plays, the broken cube shows as a magenta card, its knock is silent, text
// falls back to the bold face, and the log has one error line per damaged file.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "engine/text/font_library.h"

namespace {

using namespace shelltest;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Pixels of exactly the stand-in's magenta.
int MagentaPixels(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int count = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) count += (row[x] & 0xFFFFFF) == 0xFF00FF;
    }
    SDL_FreeSurface(s);
    return count;
}

// The program's error lines (the PNG decoder's own complaint on stderr is not one of them).
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error: ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(BadAssetsE2E, DamagedPictureSoundAndFontAreOneLineEachAndTheToyStillPlays) {
    const std::string regularFont = ReadAll(engine::text::FontLibraryConfig::DefaultRegularPath());
    if (regularFont.size() < 4096) GTEST_SKIP() << "needs the Noto Sans CJK regular font";
    Shell s;
    s.withFixtureGames = false;
    const fs::path overlay = s.dir / "overlay/resources";
    // The cube's picture cut after its header (its size still reads), the knock made noise,
    // and the regular font cut to its table directory.
    const std::string cube =
        ReadAll(fs::path(QUOVA_ASSET_DIR) / "resources/Games/Mini/WoodCube/CubeOak.png");
    ASSERT_GT(cube.size(), 100u);
    WriteAll(overlay / "Games/Mini/WoodCube/CubeOak.png", cube.substr(0, 60));
    for (const char* knock : {"WoodKnock1", "WoodKnock2", "WoodKnock3"})
        WriteAll(overlay / "Sounds/Toys" / (std::string(knock) + ".wav"),
                 std::string(4000, '\x5a'));
    const fs::path font = s.dir / "CutRegular.ttc";
    WriteAll(font, regularFont.substr(0, 4096));

    const std::string env = "QUOVA_FONT_CJK=" + font.string() + " ";
    // A drag carries cube 4 through cube 3, so the cubes knock: silently, with no voice.
    const std::string script = "wait 119\ndrag 215 717 620 690 20\nwait 40\nscreenshot " +
                               s.File("toy.png") + "\nclick /Canvas/RTBtnGroup/Home\nwait 2\n" +
                               "dump-scene " + s.File("home.json") + "\n";
    std::ofstream(s.dir / "s.txt") << script;
    const std::string cmd = env + QUOVA_FIXTURE_BIN + " --headless --resources " +
                            (s.dir / "overlay").string() + " --data-dir " + s.dir.string() +
                            " --entry Mini/WoodCube --script " + s.File("s.txt") + " > " +
                            s.File("out.txt") + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string log = ReadAll(s.dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

    const std::vector<std::string> errors = ErrorLines(log);
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_EQ(errors.size(), 5u) << all;
    for (const std::string& file :
         {std::string("CubeOak.png"), std::string("WoodKnock1"), std::string("WoodKnock2"),
          std::string("WoodKnock3"), font.filename().string()}) {
        int lines = 0;
        for (const std::string& e : errors) lines += e.find(file) != std::string::npos;
        EXPECT_EQ(lines, 1) << file << ":\n" << all;
    }
    EXPECT_NE(all.find("drawn as a magenta card"), std::string::npos) << all;
    EXPECT_NE(all.find("plays as silence"), std::string::npos) << all;
    EXPECT_NE(all.find("text uses the bold face"), std::string::npos) << all;

    // The toy opened and played: the broken cube is drawn as a card, the knocks are silent.
    EXPECT_GT(MagentaPixels(s.File("toy.png")), 2000);
    EXPECT_EQ(log.find("audio: play Sounds/Toys/WoodKnock"), std::string::npos) << log;
    const json home = s.Json("home.json");
    EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
}

// A toy whose template is broken does not open: one error line naming the file, and the
// dashboard.
TEST(BadAssetsE2E, ABrokenGameTemplateIsOneLineAndTheDashboard) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "{\"name\": \"Game\", ", "Game.json: not valid JSON"},
        {"unknown component", R"({"name": "Game", "components": [{"type": "No.Such"}]})",
         "Game.json: /components/0/type: unknown component type 'No.Such'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.withFixtureGames = false;
        WriteAll(s.dir / "overlay/resources/Games/Mini/WoodCube/Prefab/Game.json", c.text);
        ASSERT_EQ(s.Play("wait 52\ndump-scene " + s.File("f52.json") + "\n",
                         "--entry Mini/WoodCube --resources " + (s.dir / "overlay").string()),
                  0)
            << s.log;
        const std::vector<std::string> errors = ErrorLines(s.log);
        ASSERT_EQ(errors.size(), 1u) << s.log;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << s.log;
        const json dump = s.Json("f52.json");
        EXPECT_TRUE(Active(dump, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(dump, "/GameContainer"))["children"].empty());
    }
}

}  // namespace
