// UTF-8 to UTF-16 and back, as the JNI host bridge converts the game's text for Java.

#include "support/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Runs App::Utf8ToUtf16 and App::Utf16ToUtf8 over tables of literals. A row of valid text is
// checked in both directions, so the two functions must undo each other. Broken input is checked
// one way only, because a replacement character no longer tells which bytes or units it stands
// for.
TEST(Utf16TextTest, ValidTextRoundTripsWithItsUnits) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"LevelNum 12", u"LevelNum 12"},
        {"画蛇添足", u"画蛇添足"},
        {"\u00E9\u07FF\u0800\uFFFF", u"\u00E9\u07FF\u0800\uFFFF"},  // each length's edges
        {"\U0001F600", u"\xD83D\xDE00"},                           // one pair of surrogates
        {"\U0010FFFF", u"\xDBFF\xDFFF"},
        {"a\0b"s, u"a\0b"s},  // U+0000 is one unit, not JNI's two-byte form
    };
    for (const auto& c : cases) {
        // U+1F600 shows the pair arithmetic: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
        // give D83D and whose lower ten bits 0x200 give DE00.
        EXPECT_EQ(App::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(App::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16TextTest, BrokenInputBecomesReplacementCharacters) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } fromUtf8[] = {
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"a sequence cut by the end", "a\xE7\x94", u"a\uFFFD"},
        {"a sequence cut by a letter", "\xE7\x94z", u"\uFFFDz"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD"},
        {"JNI's two-byte zero", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"an encoded surrogate (JNI's form of an emoji)", "\xED\xA0\xBD\xED\xB8\x80",
         u"\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"a byte that is never UTF-8", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : fromUtf8) EXPECT_EQ(App::Utf8ToUtf16(c.utf8), c.utf16) << c.what;

    EXPECT_EQ(App::Utf16ToUtf8(u"a\xD800"), "a\uFFFD") << "a lead surrogate at the end";
    EXPECT_EQ(App::Utf16ToUtf8(u"\xDC00z"), "\uFFFDz") << "a trail surrogate alone";
    // The first lead has no trail after it and becomes one mark without using up the second lead,
    // which still pairs with DC00 into U+10000.
    EXPECT_EQ(App::Utf16ToUtf8(u"\xD800\xD800\xDC00"), "\uFFFD\U00010000");
}

}  // namespace
