// Broken and hostile data files: each is one short error line naming the file, never a crash,
// a hang or a runaway allocation.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/sprite.h"
#include "tests/engine/temp_assets.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::Json;
using engine::SceneObject;

// The limit counts characters of the input, not bytes or escaped output: with a limit of 2, '答案题'
// keeps six of its nine bytes, and two newlines come out as four visible characters.
TEST(Quoted, EscapesControlCharactersAndCutsWholeCharacters) {
    struct Case {
        // A std::string, so that a text can hold a zero byte; that case passes its length, 8,
        // because a plain literal would end at the zero.
        std::string text;
        size_t max;
        const char* quoted;
    };
    const Case cases[] = {
        {"Test.Nope", 60, "'Test.Nope'"},
        {"", 60, "''"},
        {"a\nb\tc\rd", 60, "'a\\nb\\tc\\rd'"},
        {std::string("nul\0here", 8), 60, "'nul\\x00here'"},
        {"\x1b[31m\x7f", 60, "'\\x1B[31m\\x7F'"},
        {"it's a\\b \"x\"", 60, "'it\\'s a\\\\b \"x\"'"},
        {"答案题", 60, "'答案题'"},
        {"答案题", 2, "'答案...'"},  // never cuts inside a character
        {"abc", 3, "'abc'"},         // exactly the limit: nothing cut
        {"abcd", 3, "'abc...'"},
        {"\n\n\n\n", 2, "'\\n\\n...'"},            // an escape counts as one character
        {"\xff\xfe ok", 60, "'\\xFF\\xFE ok'"},    // not UTF-8
        {"cut \xe7\xad", 60, "'cut \\xE7\\xAD'"},  // a character cut short
        {"\xc0\xaf \xed\xa0\x80", 60, "'\\xC0\\xAF \\xED\\xA0\\x80'"},  // overlong, surrogate
        {"\xc2\x85 \xe2\x80\xa8", 60, "'\\u0085 \\u2028'"},  // C1 control, line separator
        {"𝄞é", 60, "'𝄞é'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Quoted(c.text, c.max), c.quoted) << engine::Quoted(c.text, 200);

    // A megabyte of text checks the default limit, 60 characters, with the dots added after them.
    const std::string big(1 << 20, 'x');
    EXPECT_EQ(engine::Quoted(big), "'" + std::string(60, 'x') + "...'");
}

struct BadFilesTest : ::testing::Test {
    // The types must be registered before a template can name them. The journal is shared between
    // tests, so it is emptied for each one.
    BadFilesTest() {
        engine::RegisterEngineTypes();
        RegisterTestTypes();
        Journal().clear();
    }

    // Expects exactly one error line containing `message`, short and without raw control text.
    static void ExpectOneLine(const engine::LogCapture& log, const std::string& message) {
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text().substr(0, 2000);
        EXPECT_NE(log.Text().find(message), std::string::npos) << log.Text().substr(0, 2000);
        const std::string& text = log.Text();
        // The first newline must also be the last character. Empty text would pass this line too,
        // as npos equals 0 - 1 in size_t, so the checks above are needed with it.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text.substr(0, 2000);
        // This limit is what proves shortening: some cases put a key of 100000 characters or a
        // token of a megabyte into the input.
        EXPECT_LT(text.size(), 400u) << text.substr(0, 2000);
        EXPECT_EQ(text.find('\0'), std::string::npos);
    }

    // Parses the text directly, without a file, so the nesting guard for files plays no part and
    // the loader's own checks are tested. "bad.json" is only the name that the error lines carry.
    bool InstantiateText(const std::string& json) {
        auto tmpl = engine::Template::FromJson(Json::parse(json), "bad.json");
        return engine::Instantiate(engine, *tmpl, nullptr) != nullptr;
    }

    // Returns the full path, as LoadSceneFile is given a path and not a resource name.
    std::string Scene(const std::string& name, const std::string& text) {
        assets.Write("scenes/" + name, text);
        return (assets.root / "scenes" / name).string();
    }

    // IMG_SavePNG makes no folders, so the target folder must exist. Both callers have already
    // written a text file into resources/ by then.
    bool WritePicture(const std::string& relative) const {
        auto image = engine::ImageData::Solid(2, 2, {1, 0, 0, 1});
        return IMG_SavePNG(image->Surface(), (assets.root / relative).string().c_str()) == 0;
    }

    // Must stay above `engine`: members are built in order of declaration, and the engine's
    // configuration reads `assets.root`. The folder also outlives the engine this way.
    TempAssetDir assets;
    engine::Engine engine{engine::EngineConfig{.assetRoot = assets.root.string()}};
};

// `levels` objects, each the only child of the one before; the deepest holds `innermost`.
std::string NestedObjects(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
    // The result is levels + 1 objects deep, counting `innermost`, so NestedObjects(256) has 257.
    // In JSON terms each level nests twice, once for the object and once for its array. Loops
    // build it, so making a very deep text needs no deep stack here.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(BadFilesTest, NumbersOutOfRangeAndUnquotedTextAreRefusedWithTheJsonPath) {
    struct Case {
        std::string json;
        std::string message;
    };
    // The message is shared by every whole-number case; each adds the offending value as it should
    // be printed.
    const std::string intRange = "expected a whole number from -2147483648 to 2147483647, not ";
    const auto holder = [](const std::string& fields) {
        return R"({"name": "G", "components": [{"type": "Test.FieldHolder", )" + fields + "}]}";
    };
    const auto particles = [](const std::string& fields) {
        return R"({"name": "G", "components": [{"type": "ParticleEmitter", )" + fields + "}]}";
    };
    const auto canvas = [](const std::string& size) {
        return R"({"name": "G", "components": [{"type": "Canvas", "referenceResolution": )" + size +
               "}]}";
    };
    // The whole numbers lie one past each end of int, or far beyond. 18446744073709551615 is 2^64
    // - 1, which would become -1 if simply cut to an int. 1e39 is a valid double but above the
    // largest float, about 3.4e38, so the parser accepts it and the loader has to refuse it. The
    // rest put control characters, quotes or very long text into names, which must come out
    // escaped and shortened.
    const Case cases[] = {
        {holder(R"("mInt": 1e30)"), "bad.json: /components/0/mInt: " + intRange + "'1e+30'"},
        {holder(R"("mInt": 2.5)"), "/components/0/mInt: " + intRange + "'2.5'"},
        {holder(R"("mInt": 2147483648)"), "/components/0/mInt: " + intRange + "'2147483648'"},
        {holder(R"("mInt": -2147483649)"), "/components/0/mInt: " + intRange + "'-2147483649'"},
        {holder(R"("mInt": 18446744073709551615)"), "/components/0/mInt: " + intRange},
        {holder(R"("mList": [1, -1e300])"), "/components/0/mList: [1]: " + intRange + "'-1e+300'"},
        {particles(R"("burst": 1e30)"), "/components/0/burst: " + intRange + "'1e+30'"},
        {R"({"name": "G", "layer": 1e39})", "bad.json: /layer: " + intRange + "'1e+39'"},
        {holder(R"("mFloat": 1e39)"), "/components/0/mFloat: number out of range: '1e+39'"},
        {R"({"name": "G", "position": [0, -1e39]})", "/position: number out of range: '-1e+39'"},
        {R"({"name": "G", "rotation": 1e300})", "/rotation: number out of range"},
        {R"({"name": "G", "scale": 1e300})", "/scale: number out of range"},
        {canvas("[0, 1334]"),
         "/components/0/referenceResolution: a reference resolution is "
         "[width, height], both above 0, not [0.0,1334.0]"},
        {canvas("[750, -1]"), "/components/0/referenceResolution: a reference resolution is"},
        {R"({"name": "G", "components": [{"type": "Test.No\nType\u0000"}]})",
         "/components/0/type: unknown component type 'Test.No\\nType\\x00'"},
        {holder(R"("m\nInt": 1)"), "/components/0/'m\\nInt': unknown field 'm\\nInt' of "},
        {holder("\"" + std::string(100000, 'k') + "\": 1"), "/components/0/'kkkk"},
        {R"({"name": "G", "co'lour": 1})", "bad.json: /'co\\'lour': unknown object key"},
        {holder(R"("mTarget": {"$ref": "Missing\r\nPath"})"),
         "/components/0/mTarget: no object at 'Missing\\r\\nPath' in this file"},
        {holder(R"("mTemplate": {"$template": "No/Such\nThing"})"),
         "/components/0/mTemplate: not a resource path: 'No/Such\\nThing'"},
        {holder(R"("mTemplate": {"$template": ")" + std::string(5000, 'p') + "\"}"),
         "/components/0/mTemplate: not a resource path: 'ppp"},
        {R"({"name": "G", "children": [{"$template": "A\u0000B"}]})",
         "/children/0/$template: not a resource path: 'A\\x00B'"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(InstantiateText(c.json)) << c.json.substr(0, 200);
        ExpectOneLine(log, c.message);
        // A refused template must leave nothing half built in the scene. The cases share one
        // engine, so a leftover would also fail the cases after it.
        EXPECT_EQ(engine.GetScene().RootCount(), 0u);
    }
}

TEST_F(BadFilesTest, WholeNumbersWrittenAsDecimalsAndRangeEndsStillLoad) {
    engine::LogCapture log;
    // 31.0 and 7.0 are whole numbers despite the decimal point, 3.4e38 lies just below the largest
    // float, and the two ints are the exact ends of their range.
    ASSERT_TRUE(InstantiateText(R"({"name": "G", "layer": 31.0, "position": [3.4e38, 0],
        "components": [{"type": "Test.FieldHolder", "mInt": -2147483648,
                        "mList": [7.0, 2147483647]},
                       {"type": "Canvas", "referenceResolution": [0.5, 1334]}]})"))
        << log.Text();
    // An instantiated object is found under its template's name with "(Clone)" added.
    SceneObject* g = engine.GetScene().Find("/G(Clone)");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Layer(), 31);
    auto* h = g->GetComponent<FieldHolder>();
    EXPECT_EQ(h->mInt, -2147483648);
    EXPECT_EQ(h->mList, (std::vector<int>{7, 2147483647}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BadFilesTest, FilesThatDoNotParseAreOneShortLineNamingTheFile) {
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    // The raw newline inside the string is not allowed in JSON, so parsing fails after a megabyte
    // of token, which the error line must not repeat in full.
    const std::string longToken = "{\"a\": \"" + std::string(1 << 20, 'x') + "\n\"}";
    struct Case {
        std::string text;
        std::string message;
    };
    // 1e400 is too large even for a double, so here the parser itself objects and the message has
    // no JSON path. The last case is valid JSON with an unknown key, so the loader answers and
    // gives the path.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})",
         ": not valid JSON: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Test.FieldHolder", "mList": )" +
             deepArray + "}]}]}",
         ": JSON nested deeper than 1000 levels at byte "},
        {longToken, ": not valid JSON: parse error at line "},
        {"{\"objects\": [], \"\xff\": 1}", ": not valid JSON: "},
        {R"({"objects": [], "bad\tkey": 1})", "S.json: /'bad\\tkey': unknown scene key"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::LoadSceneFile(engine, Scene("S.json", c.text)));
        ExpectOneLine(log, c.message);
    }

    // The same number in a template, a clip and a sprite's metadata.
    engine::Resources& resources = engine.GetResources();
    assets.Write("resources/T.json", R"({"name": "T", "scale": -1e400})");
    assets.Write("resources/C.anim.json", R"({"length": 1e400})");
    assets.Write("resources/P.sprite.json", R"({"pixelsPerUnit": 1e400})");
    // With a good picture beside it, the metadata is the only thing wrong with the sprite.
    ASSERT_TRUE(WritePicture("resources/P.png"));
    {
        engine::LogCapture log;
        EXPECT_FALSE(resources.Load<engine::Template>("T"));
        ExpectOneLine(log, "resources/T.json: not valid JSON: number overflow parsing '-1e400'");
    }
    {
        engine::LogCapture log;
        EXPECT_FALSE(resources.Load<engine::AnimationClip>("C"));
        ExpectOneLine(log, "resources/C.anim.json: not valid JSON: number overflow");
    }
    {
        engine::LogCapture log;
        // A plain Load gives null for the broken metadata, with the one error line.
        EXPECT_FALSE(resources.Load<engine::Sprite>("P"));
        ExpectOneLine(log, "resources/P.sprite.json: not valid JSON: number overflow");
    }
}

TEST_F(BadFilesTest, ClipAndSpriteNumbersPastAFloatAreRefused) {
    engine::Resources& resources = engine.GetResources();
    struct Case {
        const char* text;
        // The text expected right after the file name and a colon, so the JSON path must start
        // there.
        const char* where;
    };
    const Case cases[] = {
        {R"({"length": 1e39})", "/length: number out of range: '1e+39'"},
        {R"({"events": [{"time": 1e39, "method": "M"}]})", "/events/0/time: number out of range"},
        {R"({"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": -1e39}]}]})",
         "/tracks/0/keys/0/value: number out of range"},
        {R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1e39}]}]})",
         "/tracks/0/keys/0/value: number out of range"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 1e39]}]}]})",
         "/tracks/0/keys/0/value: number out of range"},
        {R"({"tracks": [{"property": "sprite", "keys": [{"time": 0,
             "value": {"$sprite": "a\nb"}}]}]})",
         "/tracks/0/keys/0/value: not a resource path: 'a\\nb'"},
        {R"({"lo\nop": true})", "/'lo\\nop': unknown clip key 'lo\\nop'"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each clip has a path of its own, so no case depends on what an earlier load left behind.
        const std::string path = "Clip" + std::to_string(i);
        assets.Write("resources/" + path + ".anim.json", cases[i].text);
        engine::LogCapture log;
        EXPECT_FALSE(resources.Load<engine::AnimationClip>(path)) << cases[i].text;
        ExpectOneLine(log, path + ".anim.json: " + cases[i].where);
    }

    ASSERT_TRUE(WritePicture("resources/P.png"));
    assets.Write("resources/P.sprite.json", R"({"pivot": [0.5, 1e39]})");
    engine::LogCapture log;
    EXPECT_FALSE(resources.Load<engine::Sprite>("P"));
    // For a sprite the file name is followed directly by the message, without the JSON path that
    // clips give.
    ExpectOneLine(log, "P.sprite.json: number out of range: '1e+39'");
}

// Runs `body` in a child process with 512 MB more address space than this one holds and a 20 s
// alarm, so that a loader recursing or copying without bound fails the test, not the machine.
// Returns what `body` returned, or how the child ended.
std::string RunGuarded(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "[no pipe]";
    // The child works on a copy of this process, so `body` can use the fixture and its captures by
    // reference, but nothing it changes in memory comes back. Only its string returns, through the
    // pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages, which is what
        // RLIMIT_AS limits.
        std::ifstream("/proc/self/statm") >> pages;
        // The limit is set relative to the present size, since a fixed one could already be
        // exceeded at the start. For example, 50000 pages of 4096 bytes plus 512 MB allow
        // 741670912 bytes.
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        const rlimit as{limit, limit};
        setrlimit(RLIMIT_AS, &as);
        // Nothing handles SIGALRM here, so by default it ends a child that hangs, and the parent
        // reports the signal.
        alarm(20);
        const std::string out = body();
        size_t written = 0;
        // A write to a pipe may take only part of the data, so it goes on from where the last one
        // stopped.
        while (written < out.size()) {
            const ssize_t n = write(fds[1], out.data() + written, out.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        // Leaves without running destructors or exit handlers. The child holds copies of the
        // fixture and of the test program's buffered output, and must not clean up or print on the
        // parent's behalf.
        _exit(0);
    }
    // The parent has to close its own write end, or the read loop below would never see the end of
    // the pipe.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    // Waits only after the pipe is drained: a child with more output than the pipe holds would
    // block in write while the parent waited for it.
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        out += "[the loader died of signal " + std::to_string(WTERMSIG(status)) + "]";
    return out;
}

TEST_F(BadFilesTest, DeepNestingIsCappedBeforeTheLoaderRecurses) {
    // 257 levels parse, but the loader stops at 256 with a shortened path.
    {
        engine::LogCapture log;
        EXPECT_FALSE(InstantiateText(NestedObjects(256)));
        ExpectOneLine(log, "bad.json: /children/0/children/0");
        EXPECT_TRUE(log.Contains("/children/0/...")) << log.Text();
        EXPECT_TRUE(log.Contains(": objects nested deeper than 256 levels")) << log.Text();
    }
    // A long path is cut at whole characters: the line stays UTF-8 (nothing to escape as \x).
    {
        std::string cjk;
        for (int i = 0; i < 70; ++i) cjk += "题";
        engine::LogCapture log;
        EXPECT_FALSE(InstantiateText(NestedObjects(20, R"({"name": "Leaf", ")" + cjk + "\": 1}")));
        ExpectOneLine(log, "unknown object key '题题");
        // Quoted serves as the UTF-8 check here: it writes bytes that form no whole character as
        // \x, while the line's own newline becomes \n.
        EXPECT_EQ(engine::Quoted(log.Text(), SIZE_MAX).find("\\x"), std::string::npos)
            << log.Text();
    }
    // The limit counts the whole tree, across the templates it includes.
    assets.Write("resources/Deeper.json", NestedObjects(100));
    {
        engine::LogCapture log;
        // 200 levels around a template of 101 make 301, though each text alone stays below the
        // limit. The error names the included file, where the limit is reached.
        EXPECT_FALSE(InstantiateText(NestedObjects(200, R"({"$template": "Deeper"})")));
        ExpectOneLine(log, "resources/Deeper.json: /children/0");
        EXPECT_TRUE(log.Contains("objects nested deeper than 256 levels")) << log.Text();
    }
    // 255 levels and the leaf make exactly 256, the deepest tree that still loads.
    assets.Write("resources/Deep.json", NestedObjects(255));
    EXPECT_NE(engine.GetResources().Load<engine::Template>("Deep"), nullptr);

    // 50000 levels: from a file the parser's guard answers; built from JSON in memory, the
    // loader's own. Either way one line, in a child so that a regression cannot take the machine.
    const std::string deep = NestedObjects(50000);
    const std::string fromFile = RunGuarded([&] {
        engine::LogCapture log;
        const bool loaded =
            engine::LoadSceneFile(engine, Scene("Deep.json", "{\"objects\": [" + deep + "]}"));
        // If the loader wrongly succeeds, the marker shows it in the failure text, where an empty
        // log would explain nothing.
        return std::string(loaded ? "[loaded]" : "") + log.Text();
    });
    EXPECT_NE(fromFile.find("Deep.json: JSON nested deeper than 1000 levels at byte "),
              std::string::npos)
        << fromFile.substr(0, 2000);
    // This also catches a child that logged its line and then died, because the note about the
    // signal would follow the newline.
    EXPECT_EQ(fromFile.find('\n'), fromFile.size() - 1) << fromFile.substr(0, 2000);

    const std::string inMemory = RunGuarded([&] {
        engine::LogCapture log;
        const bool loaded = InstantiateText(deep);
        return std::string(loaded ? "[loaded]" : "") + log.Text();
    });
    EXPECT_NE(inMemory.find(": objects nested deeper than 256 levels"), std::string::npos)
        << inMemory.substr(0, 2000);
    EXPECT_EQ(inMemory.find('\n'), inMemory.size() - 1) << inMemory.substr(0, 2000);
    // Each level adds the 11 characters of "/children/0", so a full path to level 256 would take
    // about 2800; staying under 400 shows that it was shortened.
    EXPECT_LT(inMemory.size(), 400u);
}

}  // namespace
}  // namespace enginetest
