// The Android manifest and activity as the package's users need them: one package for phones and
// TV boxes, the pictures it names drawn by the build, no storage permission, and the activity
// SDL's Java side expects.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both directories come from the build as macros: the first holds the sources read as text, the
// second the pictures.
const fs::path kAndroid = QUOVA_ANDROID_PROJECT;
const fs::path kRes = QUOVA_ANDROID_RES;

// A file that cannot be opened gives "" and no error, so the callers notice by content: the
// manifest does not parse, PngSize finds too few bytes, and searches in the text fail. Binary mode
// keeps the PNG bytes as they are.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An XML element: its name, attributes (with their prefixes, "android:name") and children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<Element>> children;

    // A missing attribute and an empty one both read as "".
    std::string Attr(const std::string& key) const {
        auto it = attributes.find(key);
        return it == attributes.end() ? "" : it->second;
    }
    // Looks at direct children only and keeps document order. The pointers belong to this element
    // and must not outlive it.
    std::vector<const Element*> All(const std::string& child) const {
        std::vector<const Element*> found;
        for (const auto& c : children)
            if (c->name == child) found.push_back(c.get());
        return found;
    }
};

// Enough XML for a manifest: elements, quoted attributes, comments and the declaration; no
// entities beyond the five named ones, no CDATA. nullopt with `error` set on anything else.
class XmlReader {
public:
    explicit XmlReader(std::string text) : mText(std::move(text)) {}

    // Goes from one '<' to the next with a stack of open elements, whose bottom entry is a
    // nameless holder for the root. A new element becomes a child of the top entry and, unless it
    // closes itself, the new top until its closing tag. Text between tags is passed over. The
    // position is not rewound, so a reader serves one call.
    std::unique_ptr<Element> Read(std::string& error) {
        auto root = std::make_unique<Element>();
        std::vector<Element*> open{root.get()};
        while (mAt < mText.size()) {
            const size_t lt = mText.find('<', mAt);
            if (lt == std::string::npos) break;
            mAt = lt;
            // Tried before the element parsing, because a comment may contain tags that must not
            // count.
            if (Skip("<?", "?>") || Skip("<!--", "-->")) continue;
            if (mText.compare(mAt, 2, "</") == 0) {
                const size_t gt = mText.find('>', mAt);
                const std::string name = Trim(mText.substr(mAt + 2, gt - mAt - 2));
                // With no '>' the name above merely runs to the end of the text, since substr cuts
                // an oversized count. A stack of one holds just the nameless holder, so there is
                // nothing to close.
                if (gt == std::string::npos || open.size() < 2 || open.back()->name != name)
                    return Fail(error, "unmatched </" + name + ">");
                open.pop_back();
                mAt = gt + 1;
                continue;
            }
            auto e = std::make_unique<Element>();
            ++mAt;
            e->name = Name();
            if (e->name.empty()) return Fail(error, "an element without a name");
            bool closed = false;
            // Each turn either meets the end of the tag or reads one attribute.
            for (;;) {
                SkipSpace();
                if (mAt >= mText.size()) return Fail(error, "<" + e->name + " never ends");
                if (mText.compare(mAt, 2, "/>") == 0) {
                    closed = true;
                    mAt += 2;
                    break;
                }
                if (mText[mAt] == '>') {
                    ++mAt;
                    break;
                }
                const std::string key = Name();
                SkipSpace();
                if (key.empty() || mAt >= mText.size() || mText[mAt] != '=')
                    return Fail(error, "a bad attribute in <" + e->name + ">");
                ++mAt;
                SkipSpace();
                const char quote = mAt < mText.size() ? mText[mAt] : 0;
                // The value ends at the same kind of quote that opened it, so the other kind may
                // stand inside. At the end of the text quote is 0 and takes the error path too.
                const size_t end = (quote == '"' || quote == '\'') ? mText.find(quote, mAt + 1)
                                                                   : std::string::npos;
                if (end == std::string::npos)
                    return Fail(error, "an unquoted value of " + key + " in <" + e->name + ">");
                // emplace leaves an existing key alone and reports false, which is how a repeated
                // attribute shows.
                if (!e->attributes.emplace(key, Unescape(mText.substr(mAt + 1, end - mAt - 1)))
                         .second)
                    return Fail(error, "a repeated " + key + " in <" + e->name + ">");
                mAt = end + 1;
            }
            // Taken before the move. The element stays where it is on the heap when its parent
            // takes ownership, so the pointer on the stack remains valid as the list of children
            // grows.
            Element* raw = e.get();
            open.back()->children.push_back(std::move(e));
            if (!closed) open.push_back(raw);
        }
        // Only the holder may be left: "<a>" ends with two entries and is refused.
        if (open.size() != 1) return Fail(error, "<" + open.back()->name + "> is not closed");
        // "<a/><b/>" arrives here with two children, and an empty text with none.
        if (root->children.size() != 1) return Fail(error, "not exactly one root element");
        return std::move(root->children.front());
    }

private:
    std::unique_ptr<Element> Fail(std::string& error, const std::string& what) {
        error = what;
        return nullptr;
    }
    // Moves past a construct that begins at the current position and returns true, or leaves the
    // position alone and returns false. Without an end marker it swallows the rest of the text.
    bool Skip(const char* start, const char* end) {
        if (mText.compare(mAt, std::char_traits<char>::length(start), start) != 0) return false;
        const size_t stop = mText.find(end, mAt);
        mAt = stop == std::string::npos ? mText.size() : stop + std::char_traits<char>::length(end);
        return true;
    }
    void SkipSpace() {
        while (mAt < mText.size() && std::isspace(static_cast<unsigned char>(mText[mAt]))) ++mAt;
    }
    // Returns "" when no name character stands at the current position, which the callers treat as
    // an error. The colon counts as a name character, so a prefix stays part of the key.
    std::string Name() {
        const size_t start = mAt;
        while (mAt < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mAt])) ||
                                      mText[mAt] == ':' || mText[mAt] == '-' ||
                                      mText[mAt] == '_' || mText[mAt] == '.'))
            ++mAt;
        return mText.substr(start, mAt - start);
    }
    static std::string Trim(const std::string& s) {
        // For blank text both searches find nothing, so testing the first is enough.
        const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    static std::string Unescape(std::string s) {
        // The ampersand comes last: "&amp;lt;" must end as "&lt;", and replacing it first would
        // turn that into "<".
        const std::pair<const char*, const char*> named[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& [from, to] : named)
            for (size_t at; (at = s.find(from)) != std::string::npos;)
                s.replace(at, std::char_traits<char>::length(from), to);
        return s;
    }

    std::string mText;
    size_t mAt = 0;
};

// A PNG's pixel size from its header; nullopt when the file is no PNG.
std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    const std::string bytes = ReadText(file);
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), and the width and
    // height (4 each), so the reads at 16 and 20 stay inside the text.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // Big-endian. Each byte goes through uint8_t first, as a plain char above 0x7F may be negative
    // and would spread its sign over the higher bits. 00 00 01 40 gives 320.
    const auto be32 = [&](size_t at) {
        return int(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                   uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
    };
    return std::pair{be32(16), be32(20)};
}

// Parses the manifest anew for each test. A failed assertion in SetUp keeps the test body from
// running, so the tests use mApp without a null check. It points into mManifest, which must live
// as long.
class AndroidManifest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        mManifest = XmlReader(ReadText(kAndroid / "app/src/main/AndroidManifest.xml")).Read(error);
        ASSERT_NE(mManifest, nullptr) << error;
        ASSERT_EQ(mManifest->name, "manifest");
        ASSERT_EQ(mManifest->All("application").size(), 1u);
        mApp = mManifest->All("application")[0];
    }
    std::unique_ptr<Element> mManifest;
    const Element* mApp = nullptr;
};

TEST_F(AndroidManifest, PhonesAndTvBoxesInstallTheOnePackage) {
    std::map<std::string, std::string> features;
    for (const Element* f : mManifest->All("uses-feature"))
        if (!f->Attr("android:name").empty())
            features[f->Attr("android:name")] = f->Attr("android:required");
    // A feature the manifest does not list reads as "" and fails as well. Android assumes a
    // touchscreen is required unless told otherwise, which would shut out TV boxes.
    for (const char* optional :
         {"android.hardware.touchscreen", "android.hardware.gamepad", "android.software.leanback"})
        EXPECT_EQ(features[optional], "false") << optional << " must be required=\"false\"";

    EXPECT_EQ(mApp->Attr("android:isGame"), "true");
    const auto activities = mApp->All("activity");
    ASSERT_EQ(activities.size(), 1u);
    const Element& activity = *activities[0];
    EXPECT_EQ(activity.Attr("android:exported"), "true");
    EXPECT_EQ(activity.Attr("android:screenOrientation"), "sensorLandscape");
    // What SDL's activity handles itself rather than being made again.
    const std::string changes = "|" + activity.Attr("android:configChanges") + "|";
    // The bars on both sides make this a match of whole names, so "keyboardHidden" alone does not
    // satisfy "keyboard".
    for (const char* c : {"orientation", "screenSize", "smallestScreenSize", "screenLayout",
                          "keyboard", "keyboardHidden", "navigation", "uiMode", "locale"})
        EXPECT_NE(changes.find(std::string("|") + c + "|"), std::string::npos) << c;

    // The flags add up over all the filters, so the entries may sit in one filter or in several.
    bool main = false, launcher = false, leanback = false;
    for (const Element* filter : activity.All("intent-filter")) {
        for (const Element* a : filter->All("action"))
            main = main || a->Attr("android:name") == "android.intent.action.MAIN";
        for (const Element* c : filter->All("category")) {
            launcher = launcher || c->Attr("android:name") == "android.intent.category.LAUNCHER";
            leanback = leanback ||
                       c->Attr("android:name") == "android.intent.category.LEANBACK_LAUNCHER";
        }
    }
    EXPECT_TRUE(main && launcher && leanback) << "MAIN with LAUNCHER and LEANBACK_LAUNCHER";
}

TEST_F(AndroidManifest, AsksForNoStorage) {
    // The second tag asks for a permission only on API level 23 and above, so a request there has
    // to be looked for separately.
    for (const char* tag : {"uses-permission", "uses-permission-sdk-23"}) {
        for (const Element* p : mManifest->All(tag)) {
            const std::string name = p->Attr("android:name");
            // A part of the name is enough, which covers reading, writing and managing external
            // storage alike.
            EXPECT_EQ(name.find("STORAGE"), std::string::npos) << name;
            EXPECT_EQ(name.find("READ_MEDIA"), std::string::npos) << name;
        }
    }
}

TEST_F(AndroidManifest, TheIconAndBannerAreDrawnAtEveryDensity) {
    ASSERT_EQ(mApp->Attr("android:icon"), "@mipmap/ic_launcher");
    ASSERT_EQ(mApp->Attr("android:banner"), "@drawable/banner");
    // The icon is 48 units wide, scaled by 1, 1.5, 2, 3 and 4 for the five densities; the banner
    // is 160 x 90 units at a scale of 2.
    const struct {
        const char* file;
        int w, h;
    } pictures[] = {
        {"mipmap-mdpi/ic_launcher.png", 48, 48},    {"mipmap-hdpi/ic_launcher.png", 72, 72},
        {"mipmap-xhdpi/ic_launcher.png", 96, 96},   {"mipmap-xxhdpi/ic_launcher.png", 144, 144},
        {"mipmap-xxxhdpi/ic_launcher.png", 192, 192}, {"drawable-xhdpi/banner.png", 320, 180},
    };
    for (const auto& p : pictures) {
        const auto size = PngSize(kRes / p.file);
        // Has to be fatal, because the next line reads the value.
        ASSERT_TRUE(size) << (kRes / p.file) << " is missing or no PNG";
        EXPECT_EQ(*size, std::pair(p.w, p.h)) << p.file;
    }
}

TEST_F(AndroidManifest, TheActivityIsSdlsWithTheHostBridge) {
    // The manifest may leave the package out and let Gradle's namespace supply it; the fixed name
    // is then what the Java source and the Gradle file are held to.
    const std::string package = mManifest->Attr("package").empty()
                                    ? "com.quova.collection"
                                    : mManifest->Attr("package");
    const std::string name = mApp->All("activity")[0]->Attr("android:name");
    // The leading dot makes the name relative to the package, so it stands for the class whose
    // source is read next.
    ASSERT_EQ(name, ".QuovaActivity");
    const std::string java =
        ReadText(kAndroid / "app/src/main/java/com/quova/collection/QuovaActivity.java");
    ASSERT_FALSE(java.empty());
    EXPECT_NE(java.find("package " + package + ";"), std::string::npos);
    EXPECT_NE(java.find("extends SDLActivity"), std::string::npos);
    EXPECT_NE(java.find("protected String[] getLibraries()"), std::string::npos);
    EXPECT_NE(java.find("public String callNative(String type, String param)"), std::string::npos);
    // SDL's activity calls SDL_main in the library that comes last; ours is "main".
    const size_t list = java.find("return new String[] {");
    ASSERT_NE(list, std::string::npos);
    // The text between the braces of the returned array, without the closing one.
    const std::string libraries = java.substr(list, java.find('}', list) - list);
    // Six is the length of "main" with its quotes, so the name must end right at the closing
    // brace, with no space or comma after it.
    EXPECT_EQ(libraries.rfind("\"main\""), libraries.size() - 6) << libraries;
    // The first quote in the list has to open "SDL2", which makes it the first library loaded.
    EXPECT_EQ(libraries.find("\"SDL2\""), libraries.find('"')) << libraries;

    const std::string gradle = ReadText(kAndroid / "app/build.gradle");
    // A plain text search: the quotes and the single space must stand in the Gradle file exactly
    // like this.
    EXPECT_NE(gradle.find("namespace '" + package + "'"), std::string::npos);
    EXPECT_NE(gradle.find("targets 'main'"), std::string::npos);
}

TEST(XmlReaderTest, RefusesBrokenXml) {
    // In order: crossed tags, an unquoted value, a repeated attribute, an element left open, two
    // roots, and a value that never ends.
    for (const char* bad : {"<a><b></a>", "<a x=1/>", "<a x=\"1\" x=\"2\"/>", "<a>", "<a/><b/>",
                            "<a x=\"1"}) {
        // Made anew for each text, so a message from an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_EQ(XmlReader(bad).Read(error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string error;
    // One text combines a declaration, a comment, single quotes, named entities and a child that
    // closes itself.
    auto ok = XmlReader("<?xml version=\"1.0\"?><!-- c --><a k='&lt;v&gt;'><b/></a>").Read(error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->Attr("k"), "<v>");
    EXPECT_EQ(ok->All("b").size(), 1u);
}

}  // namespace
