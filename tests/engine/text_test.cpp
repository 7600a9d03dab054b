// Text: rich tags, line breaking, measurement as drawn, rasterised colours, outline and shadow,
// and the text cache.
// Tests that draw use the Noto CJK fonts of the build (fonts-noto-cjk) and are skipped without.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/line_break.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_engine.h"

namespace {

using engine::Color;
using engine::LogCapture;
using engine::Vec2;
using namespace engine::text;

// Rounds to the nearest step rather than cutting off, so a byte survives the trip through float:
// 128 / 255.0f comes back as 128, and 0.5f gives 127.5, which lround takes to 128 (0x80).
int Byte(float c) {
    return int(std::lround(c * 255.0f));
}

// Packs as 0xRRGGBBAA, the order a colour tag is written in and the one the tables of expected
// spans use. Surface pixels are 0xAARRGGBB instead: opaque red is 0xff0000ff here but 0xffff0000
// from PixelAt, so the two kinds of value cannot be compared directly.
uint32_t Rgba(const Color& c) {
    return uint32_t(Byte(c.r)) << 24 | uint32_t(Byte(c.g)) << 16 | uint32_t(Byte(c.b)) << 8 |
           uint32_t(Byte(c.a));
}

// Reads one 4-byte pixel as 0xAARRGGBB, so `>> 24` leaves the alpha. The pitch counts bytes and
// may include padding, hence the row is found on a byte pointer before the cast. Nothing is
// checked: x and y must lie inside the surface, and AlphaAt is the form to use for coordinates
// that may not.
uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             size_t(y) * size_t(s->pitch))[x];
}

// Bounding box of the pixels with any coverage, in surface pixels.
struct Ink {
    // The bounds start inside out, so the first covered pixel sets all four. If none is met maxX
    // stays below minX and the sizes come out as 0. Both edges are inclusive, hence the + 1:
    // columns 3 to 7 are 5 wide.
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    int Width() const { return maxX < minX ? 0 : maxX - minX + 1; }
    int Height() const { return maxY < minY ? 0 : maxY - minY + 1; }
};

// Looks at columns [x0, x1), clamped to the surface, so the defaults take in the whole of it. An
// alpha of 1 already counts, which puts faint antialiased edges inside the box.
Ink InkOf(const SDL_Surface* s, int x0 = 0, int x1 = INT_MAX) {
    Ink ink;
    for (int y = 0; y < s->h; ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
            if (PixelAt(s, x, y) >> 24) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// The most opaque pixel in columns [x0, x1): the inside of a glyph's stroke.
uint32_t MostOpaque(const SDL_Surface* s, int x0, int x1) {
    // Zero stands for "nothing covered" and is what an empty range returns. Pixels are compared by
    // alpha alone and the first of equals is kept, so the colour returned is a real pixel's and
    // not a mixture.
    uint32_t best = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
            if ((PixelAt(s, x, y) >> 24) > (best >> 24)) best = PixelAt(s, x, y);
    return best;
}

// Sums alpha instead of counting pixels, so a half-covered edge pixel weighs half as much as a
// solid one. That makes stroke thickness comparable between two renderings. An int holds the sum
// up to about 8.4 million opaque pixels.
int Coverage(const SDL_Surface* s) {
    int sum = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) sum += int(PixelAt(s, x, y) >> 24);
    return sum;
}

// One engine for the tests that only read; the cache tests make their own.
TextEngine& Shared() {
    // Built at the first call and kept for the rest of the run, so later tests find its fonts open
    // and its caches filled. Tests that compare absolute counters therefore cannot use it.
    static TextEngine engine;
    return engine;
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body and not
// in a helper that goes on to return a value. It expands to an `if` without braces, finished by
// the caller's semicolon; an `else` written after it would attach to that `if`. The argument is
// evaluated more than once.
#define REQUIRE_FONTS(engine)                                                              \
    if (!(engine).Fonts().Available())                                                     \
    GTEST_SKIP() << "Noto Sans CJK not found at " << (engine).Fonts().Config().regularPath \
                 << " (install fonts-noto-cjk)"

// ---------------------------------------------------------------------------------------------
// Rich tags

struct SpanCase {
    // One row of the tag table. A Want that gives just its text, such as {"a"}, expects an
    // untouched span: opaque white, regular weight, size 28. Those are the values a default
    // TextStyle produces, so a change of its defaults must be made here too.
    const char* name;
    std::string text;
    // Each span as text, colour 0xRRGGBBAA, bold, size.
    struct Want {
        std::string text;
        uint32_t rgba = 0xffffffff;
        bool bold = false;
        float size = 28;
    };
    std::vector<Want> spans;
    bool rich = true;
    // Alpha of the style's own colour, which multiplies a tag's alpha: 1 from `red` times 128 /
    // 255 gives the 0x80 in 0xff000080.
    float baseAlpha = 1;
};

// A tag takes effect only when it is known, its value parses and it has a partner; otherwise its
// characters stay in the text as written. Crossed tags each end at their own close: in
// `<b><color=red>x</b>y</color>` the x is bold and red, the y still red but no longer bold.
TEST(TextRichTags, SpansFromTags) {
    const std::vector<SpanCase> cases = {
        {"named colour", "<color=yellow>1</color>", {{"1", 0xffff00ff}}},
        {"names ignore case", "<COLOR=Yellow>1</COLOR>", {{"1", 0xffff00ff}}},
        {"hex with alpha", "a<color=#FF000080>b</color>c", {{"a"}, {"b", 0xff000080}, {"c"}}},
        {"quoted value", "<color=\"#00ff00\">g</color>", {{"g", 0x00ff00ff}}},
        {"nested colours",
         "<color=red>a<color=#0000FF>b</color>c</color>",
         {{"a", 0xff0000ff}, {"b", 0x0000ffff}, {"c", 0xff0000ff}}},
        {"bold and size",
         "<b>x<size=40>y</size></b>z",
         {{"x", 0xffffffff, true}, {"y", 0xffffffff, true, 40}, {"z"}}},
        {"crossed tags still close",
         "<b><color=red>x</b>y</color>",
         {{"x", 0xff0000ff, true}, {"y", 0xff0000ff}}},
        {"unknown tag is literal", "<i>x</i>", {{"<i>x</i>"}}},
        {"unclosed tag is literal", "<color=red>x", {{"<color=red>x"}}},
        {"stray close is literal", "x</b>", {{"x</b>"}}},
        {"bad colour is literal", "<color=nope>x</color>", {{"<color=nope>x</color>"}}},
        {"bad size is literal",
         "<size=0>x</size><size=big>y</size>",
         {{"<size=0>x</size><size=big>y</size>"}}},
        {"angle brackets in prose",
         "a < b > c <<b>d</b>",
         {{"a < b > c <"}, {"d", 0xffffffff, true}}},
        {"plain mode ignores tags", "<b>x</b>", {{"<b>x</b>"}}, false},
        {"tag alpha times text alpha",
         "<color=red>x</color>y",
         {{"x", 0xff000080}, {"y", 0xffffff80}},
         true,
         128 / 255.0f},
        {"empty text", "", {}},
    };
    // Reused from row to row, so the parser has to replace what is there. The last row depends on
    // it: empty text must leave no spans although the row before left two.
    std::vector<TextSpan> spans;
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style{.richText = c.rich};
        style.color.a = c.baseAlpha;
        ParseRichText(c.text, style, spans);
        // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_EQ(Rgba(spans[i].color), c.spans[i].rgba) << std::hex << Rgba(spans[i].color);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
            EXPECT_EQ(spans[i].size, c.spans[i].size);
        }
    }
}

// A value is a colour name, or # with six or eight hex digits; six digits mean opaque, so #abcdef
// becomes 0xabcdefff. Five digits, a digit beyond F, an empty value and a name with a letter too
// many are refused.
TEST(TextRichTags, ColourValues) {
    const struct {
        const char* value;
        bool ok;
        uint32_t rgba;
    } cases[] = {
        {"red", true, 0xff0000ff},
        {"grey", true, 0x808080ff},
        {"gray", true, 0x808080ff},
        {"orange", true, 0xffa500ff},
        {"cyan", true, 0x00ffffff},
        {"magenta", true, 0xff00ffff},
        {"purple", true, 0x800080ff},
        {"black", true, 0x000000ff},
        {"#12345678", true, 0x12345678},
        {"#abcdef", true, 0xabcdefff},
        {"#12345", false, 0},
        {"#GG0000", false, 0},
        {"", false, 0},
        {"redd", false, 0},
    };
    for (const auto& c : cases) {
        // A half-transparent grey that no row expects, so it shows whether the parser wrote
        // anything. A refused value must leave all four channels alone, even if it fails partway
        // through its digits.
        Color color{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(ParseColorValue(c.value, color), c.ok) << c.value;
        if (c.ok)
            EXPECT_EQ(Rgba(color), c.rgba) << c.value;
        else
            EXPECT_EQ(Rgba(color), Rgba({0.5f, 0.5f, 0.5f, 0.5f})) << c.value;
    }
}

// ---------------------------------------------------------------------------------------------
// Line breaking rules and UTF-8

TEST(TextLineBreak, BreakOpportunities) {
    // Asks whether a line may end between two neighbouring characters. A space can be broken after
    // but not before, so spaces stay at the end of the line they follow. Punctuation outranks
    // that: a space followed by a closing comma gives no break, because the comma would then open
    // the next line.
    const struct {
        uint32_t before, after;
        bool can;
    } cases[] = {
        {U'中', U'文', true},  {U'a', U'b', false},   {U' ', U'a', true},    {U'a', U' ', false},
        {U'a', U'中', true},   {U'中', U'a', true},   {U'中', U'，', false}, {U'中', U'。', false},
        {U'中', U'」', false}, {U'（', U'中', false}, {U'「', U'中', false}, {U'中', U'（', true},
        {U'中', U',', false},  {U'！', U'中', true},  {U' ', U'，', false},  {U'中', U'　', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanBreakBetween(c.before, c.after), c.can)
            << std::hex << "U+" << c.before << " / U+" << c.after;
}

// Each bad byte becomes its own U+FFFD, not each bad sequence: the two bytes of the cut character
// give two, the three of the surrogate give three. The literals are split after \xFF because a hex
// escape would otherwise take the following b as another digit.
TEST(TextLineBreak, InvalidUtf8BecomesReplacementCharacters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"abc 中文", "abc 中文"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // truncated sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {std::string("a\0b", 3),
         "a\xEF\xBF\xBD"
         "b"},  // NUL would end a C string early
    };
    for (const auto& c : cases) {
        // The check has to agree with the cleaning: text counts as clean exactly when cleaning
        // would leave it unchanged. An embedded NUL is therefore unclean, although it is valid
        // UTF-8.
        EXPECT_EQ(IsCleanUtf8(c.in), c.in == c.out);
        EXPECT_EQ(CleanUtf8(c.in), c.out);
        // Cleaning twice is the same as cleaning once: the replacement characters put in are
        // themselves accepted.
        EXPECT_TRUE(IsCleanUtf8(CleanUtf8(c.in)));
    }
}

// ---------------------------------------------------------------------------------------------
// Wrapping (20 px CJK glyphs at scale 1: a CJK character is 20 units wide)

TEST(TextWrap, LinesAtWidth) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const TextStyle style{.fontSize = 20};
    // The box is given in CJK characters or as the width of a sample text, as Latin letters differ
    // in width. Take `一二三，四五` in 60 units: three characters fit, but the comma may not open a
    // line, so the break moves back one and 三 goes down with it. In `一「二」三四` the quotes tie 「二」
    // together, leaving 一 alone on the first line.
    const struct {
        const char* name;
        std::string text;
        float widthChars;     // box width in CJK characters, or
        std::string widthOf;  // the preferred width of this text
        std::vector<std::string> lines;
    } cases[] = {
        {"CJK at three characters", "一二三四五六七", 3, "", {"一二三", "四五六", "七"}},
        {"comma moves down with the character before it",
         "一二三，四五",
         3,
         "",
         {"一二", "三，四", "五"}},
        {"full stop too", "一二三。", 3, "", {"一二", "三。"}},
        {"opening bracket moves to the next line", "一二（三四", 3, "", {"一二", "（三四"}},
        {"closing quote stays", "一「二」三四", 3, "", {"一", "「二」", "三四"}},
        {"latin at spaces", "hello world again", 0, "hello world", {"hello world", "again"}},
        {"spaces at a break are dropped", "ab   cd", 0, "ab", {"ab", "cd"}},
        {"long word is split", "abcdefghij", 0, "abcde", {"abcde", "fghij"}},
        {"latin next to CJK", "得分score很高", 0, "得分score", {"得分score", "很高"}},
        {"newlines", "一\n\n二", 10, "", {"一", "", "二"}},
        {"carriage return newline", "一\r\n二", 10, "", {"一", "二"}},
        {"trailing newline is an empty line", "一\n", 10, "", {"一", ""}},
        {"a word across tags wraps whole",
         "hello wo<color=red>rld</color> again",
         0,
         "hello world",
         {"hello world", "again"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a sample the width is 20 units a character, so 3 means 60. With one, the box is
        // exactly as wide as the sample measures, which also requires that a text fits into its
        // own measured width.
        const float width =
            c.widthOf.empty() ? c.widthChars * 20 : text.Measure(c.widthOf, style).x;
        TextLayout layout;
        text.Layout(c.text, style, width, 1, layout);
        EXPECT_EQ(layout.LineTexts(), c.lines);
        // At scale 1 a unit is a pixel. The fraction of the box is dropped before comparing, so a
        // line cannot gain part of a pixel from rounding.
        for (const LayoutLine& line : layout.lines) EXPECT_LE(line.width, int(width));
    }
}

// Over a long paragraph at many widths (all holding its longest unbreakable cluster): no line is
// wider than the box, none starts with closing punctuation or ends with opening punctuation, and
// no character is lost or repeated.
TEST(TextWrap, KinsokuHoldsAtEveryWidth) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const std::string paragraph =
        "今天天气很好，我们去公园散步吧！「好的」，他说。（明天）也许会下雨；谁知道呢？"
        "成语接龙：一心一意、意气风发。Score 100 points, then「继续」。";
    const TextStyle style{.fontSize = 24};
    TextLayout layout;
    // Steps of 7 against 24-pixel glyphs move the box edge to a different place within a character
    // each time, so the breaks fall at many points of the paragraph: 58 widths, from 100 to 499.
    for (int width = 100; width <= 500; width += 7) {
        SCOPED_TRACE(width);
        text.Layout(paragraph, style, float(width), 1, layout);
        std::string joined;
        for (const std::string& line : layout.LineTexts()) {
            // The paragraph holds no newline, so an empty line would be a wrapping error. The
            // check also has to come before NextCodePoint, which needs a character to read.
            ASSERT_FALSE(line.empty());
            // NextCodePoint moves i past the character it returns. The first call yields the
            // line's opening character, and the loop runs to the end so that `last` holds the
            // closing one.
            size_t i = 0;
            const uint32_t first = NextCodePoint(line, i);
            uint32_t last = first;
            while (i < line.size()) last = NextCodePoint(line, i);
            EXPECT_FALSE(IsNoLineStart(first)) << line;
            EXPECT_FALSE(IsNoLineEnd(last)) << line;
            joined += line;
        }
        for (const LayoutLine& line : layout.lines) EXPECT_LE(line.width, width);
        // Spaces at a break are dropped by the layout, so the joined lines hold fewer of them than
        // the paragraph. Both sides lose their spaces before comparing; what remains must match
        // character for character.
        std::string expected = paragraph;
        for (size_t p; (p = expected.find(' ')) != std::string::npos;) expected.erase(p, 1);
        for (size_t p; (p = joined.find(' ')) != std::string::npos;) joined.erase(p, 1);
        EXPECT_EQ(joined, expected);
    }
}

// Layout measures each character a few times, not once per line: the text handed to the font
// renderer stays within a few times the text's length. A small text runs first, so that a
// quadratic layout fails there in a fraction of a second rather than spending minutes on the
// long one.
TEST(TextWrap, LongTextsAreMeasuredInLinearWork) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    // Appends whole units until the size is reached, so the result may run over by part of a unit
    // but never ends inside a tag or a multi-byte character.
    const auto repeat = [](std::string_view unit, size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += unit;
        return s;
    };
    const struct {
        const char* name;
        std::string text;
        int wrapPixels;
    } cases[] = {
        {"latin, small", repeat("a quick brown fox, ", 4000), 300},
        {"CJK one character a line, small", repeat("成语接龙", 4000), 1},
        {"latin", repeat("a quick brown fox, ", 200000), 300},
        {"CJK", repeat("今天天气很好，我们去公园散步吧！", 200000), 500},
        {"one word split into lines", std::string(200000, 'W'), 400},
        {"rich spans", repeat("a <color=red>red</color> word ", 200000), 250},
    };
    TextLayouter layouter;
    std::vector<TextSpan> spans;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParseRichText(c.text, TextStyle{.fontSize = 20}, spans);
        TextLayout layout;
        // Uses a layouter directly rather than Measure or Render, as MeasuredBytes is read from it
        // and no cache can answer in its place.
        layouter.Layout(spans, LayoutParams{.wrapWidth = c.wrapPixels, .baseSize = 20},
                        text.Fonts(), layout);
        // Makes sure the text really was wrapped: a layout that put 200000 bytes on a few lines
        // would pass the work limit without testing it. More than 200 lines are asked for at that
        // size.
        EXPECT_GT(layout.lines.size(), c.text.size() / 1000);
        ASSERT_LE(layouter.MeasuredBytes(), 16 * c.text.size());
    }
}

// ---------------------------------------------------------------------------------------------
// Measurement as drawn

TEST(TextMeasure, ChineseLineWidthIsItsDrawnInk) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    for (const char* line : {"中", "你好世界", "中文，", "（成语）", "一二三", "得分：100分"}) {
        for (float size : {28.0f, 41.0f}) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(size));
            const TextStyle style{.fontSize = size};
            // A box width of 0 sets no limit, so the text stays on one line and the surface is as
            // wide as the preferred width.
            const RenderedText& r = text.Render(line, style, {0, 0});
            ASSERT_NE(r.surface, nullptr);
            const Ink ink = InkOf(r.surface);
            // The preferred width must match the ink, not the sum of the glyphs' advances.
            // Full-width punctuation such as the brackets of `（成语）` has a blank half in its cell,
            // which advances alone would count at the ends of the line.
            EXPECT_NEAR(ink.Width(), r.preferredWidth, 1);
            EXPECT_LE(ink.minX, 1);
            EXPECT_EQ(r.width, r.preferredWidth);
            EXPECT_EQ(text.Measure(line, style).x, r.preferredWidth);
            EXPECT_LE(ink.maxY, int(r.preferredHeight));
        }
    }
}

TEST(TextMeasure, HeightIsLinesTimesLineSkipTimesSpacing) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const int skip = TTF_FontLineSkip(text.Fonts().Get(28, false));
    for (float spacing : {1.0f, 1.5f, 0.8f}) {
        const TextStyle style{.lineSpacing = spacing};
        // The line height is rounded once and then multiplied by the number of lines, so lines sit
        // on whole pixels. With a skip of 41 and a spacing of 0.8, 32.8 becomes 33 and three lines
        // take 99, whereas rounding the total would give 98.
        const float lineHeight = std::round(float(skip) * spacing);
        EXPECT_EQ(text.Measure("一", style).y, lineHeight);
        EXPECT_EQ(text.Measure("一\n二\n三", style).y, 3 * lineHeight);
        // At the default size of 28 two characters take 56 of the 60 units and a third does not
        // fit, so six characters make three lines. Wrapped lines count the same as those from
        // newlines.
        EXPECT_EQ(text.Measure("一二三四五六", style, 60).y, 3 * lineHeight);
        // Lines closer than the font's height still draw whole.
        const RenderedText& r = text.Render("gj\ngj", style, {});
        EXPECT_GE(r.height, r.preferredHeight);
        // The bottom row of the surface has to be empty. Ink touching it could mean that the
        // descenders of g and j were cut, which is the risk at spacing 0.8, where the preferred
        // height is less than the glyphs need.
        EXPECT_LT(InkOf(r.surface).maxY, r.surface->h - 1);
    }
}

// A box exactly the preferred width keeps the text on the lines it was measured with, so UI that
// sizes a text to fit does not make it wrap.
TEST(TextMeasure, PreferredWidthAsBoxKeepsTheLines) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const TextStyle style{.fontSize = 30};
    for (const char* t : {"你好世界", "成语接龙，一心一意。", "Score: 100",
                          "a <color=red>b</color> c", "二行\n第二行更长一些"}) {
        for (float scale : {1.0f, 1.37f, 2.0f}) {
            SCOPED_TRACE(std::string(t) + " at " + std::to_string(scale));
            // The preferred size of the text with wrapping unlimited, in units. At scale 1.37 a
            // whole number of pixels is not a whole number of units, so going to units and back
            // must not lose a pixel; if it did, the last word would wrap. That is why the
            // comparisons below are exact.
            const Vec2 unwrapped = text.Measure(t, style, 0, scale);
            EXPECT_EQ(text.Measure(t, style, unwrapped.x, scale), unwrapped);
            const RenderedText& r = text.Render(t, style, {unwrapped.x, 0}, scale);
            EXPECT_EQ(r.preferredWidth, unwrapped.x);
            EXPECT_EQ(r.preferredHeight, unwrapped.y);
        }
    }
}

TEST(TextMeasure, ScaleGivesMorePixelsAndTheSameUnits) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const TextStyle style{.fontSize = 28};
    const char* line = "缩放后的文字";
    // Scale 2 draws the glyphs at twice the pixel size instead of stretching the first rendering,
    // so glyph widths are rounded separately and the sizes agree only roughly. The 1.5 units
    // allowed below are the same 3 pixels at scale 2.
    const RenderedText& one = text.Render(line, style, {}, 1);
    const int w1 = one.surface->w, h1 = one.surface->h;
    const Vec2 units1{one.preferredWidth, one.preferredHeight};
    const RenderedText& two = text.Render(line, style, {}, 2);
    EXPECT_NEAR(two.surface->w, 2 * w1, 3);
    EXPECT_NEAR(two.surface->h, 2 * h1, 3);
    EXPECT_NEAR(two.preferredWidth, units1.x, 1.5);
    EXPECT_NEAR(two.preferredHeight, units1.y, 1.5);
    EXPECT_NEAR(text.Measure(line, style, 0, 2).x, units1.x, 1.5);
}

// ---------------------------------------------------------------------------------------------
// Raster

TEST(TextRaster, DrawsWithoutAVideoSubsystem) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    // Has to hold before the rendering too: if anything else in this process had started SDL's
    // video, the test would say nothing about drawing without it.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const RenderedText& r = text.Render("无窗口", TextStyle{}, {});
    ASSERT_NE(r.surface, nullptr);
    // PixelAt and the colour constants in these tests read pixels as 32-bit ARGB; another format
    // would make those comparisons meaningless.
    EXPECT_EQ(r.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_GT(InkOf(r.surface).Width(), 0);
}

TEST(TextRaster, ColourTagsColourThePixels) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const TextStyle style{.fontSize = 40};
    // White "1", then a yellow one, then a half-transparent green one.
    const RenderedText& r =
        text.Render("1<color=yellow>1</color><color=#00FF0080>1</color>", style, {});
    ASSERT_NE(r.surface, nullptr);
    // The same digit three times, so each third of the surface holds one glyph and its solid
    // pixels have that glyph's colour.
    const int third = r.surface->w / 3;
    const uint32_t white = MostOpaque(r.surface, 0, third);
    const uint32_t yellow = MostOpaque(r.surface, third, 2 * third);
    const uint32_t green = MostOpaque(r.surface, 2 * third, r.surface->w);
    EXPECT_EQ(white, 0xffffffffu) << std::hex << white;
    EXPECT_EQ(yellow, 0xffffff00u) << std::hex << yellow;
    // The green stays at full strength while the alpha is halved, so colours are stored straight,
    // not multiplied by alpha. Premultiplied storage would give about 0x8000 here.
    EXPECT_EQ(green & 0x00ffffffu, 0x0000ff00u) << std::hex << green;
    EXPECT_NEAR(int(green >> 24), 128, 1);

    // The style's colour tints untagged text.
    const TextStyle red{.fontSize = 40, .color = {1, 0, 0, 1}};
    const RenderedText& tinted = text.Render("1", red, {});
    EXPECT_EQ(MostOpaque(tinted.surface, 0, tinted.surface->w), 0xffff0000u);
}

// Lines drawn over each other (spacing 0) composite: a pixel the first line covers fully stays
// opaque under the second line's antialiased edge.
TEST(TextRaster, OverlappingRunsBlendInsteadOfReplacing) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    // With no distance between lines the second is drawn at the same height as the first, which
    // puts 日 over 口.
    const TextStyle style{.fontSize = 40, .lineSpacing = 0};
    const RenderedText& under = text.Render("<color=red>口</color>", style, {});
    const RenderedText& both =
        text.Render("<color=red>口</color>\n<color=#00FF00>日</color>", style, {});
    // The loop below compares pixels at equal coordinates, which makes sense only if the second
    // line changes neither the size of the surface nor the place of the first line in it.
    ASSERT_EQ(both.surface->w, under.surface->w);
    ASSERT_EQ(both.surface->h, under.surface->h);
    int opaqueUnder = 0;
    for (int y = 0; y < under.surface->h; ++y)
        for (int x = 0; x < under.surface->w; ++x) {
            if ((PixelAt(under.surface, x, y) >> 24) < 255) continue;
            ++opaqueUnder;
            EXPECT_EQ(PixelAt(both.surface, x, y) >> 24, 255u) << x << "," << y;
        }
    // Without a fully covered pixel the loop would have compared nothing and passed.
    EXPECT_GT(opaqueUnder, 0);
}

TEST(TextRaster, AlignmentPlacesTheSurfaceInTheBox) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const Vec2 box{300, 100};
    const struct {
        HAlign h;
        VAlign v;
        // Share of the free space that goes before the text: 0 for left or top, 0.5 for the
        // middle, 1 for right or bottom. For a text 56 wide in the 300 box the offsets are 0, 122
        // and 244. The half unit of tolerance leaves room for placing the surface on a whole
        // pixel.
        float fx, fy;
    } cases[] = {{HAlign::Left, VAlign::Top, 0, 0},
                 {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                 {HAlign::Right, VAlign::Bottom, 1, 1}};
    for (const auto& c : cases) {
        const TextStyle style{.hAlign = c.h, .vAlign = c.v};
        const RenderedText& r = text.Render("对齐", style, box);
        EXPECT_NEAR(r.offset.x, (box.x - r.preferredWidth) * c.fx, 0.5f);
        EXPECT_NEAR(r.offset.y, (box.y - r.preferredHeight) * c.fy, 0.5f);
    }
    // Lines of a wrapped text align within the surface: centred lines share a centre.
    const TextStyle centred{.hAlign = HAlign::Center};
    // Three characters of 28 fill the 84 units exactly, so five make lines of three and two. The
    // lines must differ in length, or centring could not be told from left alignment.
    const RenderedText& r = text.Render("一二三四五", centred, {28 * 3, 0});
    ASSERT_EQ(r.lineCount, 2);
    const int half = r.surface->h / 2;
    Ink top, bottom;
    for (int y = 0; y < r.surface->h; ++y)
        for (int x = 0; x < r.surface->w; ++x)
            if (PixelAt(r.surface, x, y) >> 24) {
                Ink& ink = y < half ? top : bottom;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            }
    // The sum of the two edges is twice the centre, so a tolerance of 2 lets the centres differ by
    // one pixel, as happens when an odd remainder is halved.
    EXPECT_NEAR(top.minX + top.maxX, bottom.minX + bottom.maxX, 2);
}

// ---------------------------------------------------------------------------------------------
// Outline and shadow

// Alpha of (x, y), 0 outside the surface.
int AlphaAt(const SDL_Surface* s, int x, int y) {
    // Reading outside as empty lets the effect tests walk the larger surface and shift each point
    // into the plain one's coordinates, where many points fall beyond the edges.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return int(PixelAt(s, x, y) >> 24);
}

// Distance in pixels from (x, y) to the nearest pixel of `s` covered at least `alpha`, up to
// `limit`.
float DistanceToInk(const SDL_Surface* s, int x, int y, int limit, int alpha) {
    // The answer for "none found" is limit + 1. The search covers a square, whose corners lie
    // farther away than limit, but the minimum keeps the result at limit + 1 or less: with a limit
    // of 3, ink at (3, 3) is 4.24 away and the result stays 4.
    float best = float(limit + 1);
    for (int dy = -limit; dy <= limit; ++dy)
        for (int dx = -limit; dx <= limit; ++dx)
            if (AlphaAt(s, x + dx, y + dy) >= alpha)
                best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
    return best;
}

// Each pixel of an outlined rendering against the plain one: the glyphs are the fill colour
// (the outline is under them), pixels near them are the outline's colour, far ones are empty.
TEST(TextEffects, OutlineSurroundsTheGlyphsUnderTheFill) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const struct {
        const char* name;
        std::string text;
        float scale;
        uint32_t fill;  // 0xAARRGGBB as stored
    } cases[] = {{"white at scale 1", "口A", 1, 0xffffffff},
                 {"colour tag fills only", "<color=yellow>口A</color>", 1, 0xffffff00},
                 {"twice the pixels at scale 2", "口A", 2, 0xffffffff}};
    for (const auto& c : cases) {
        const TextStyle plainStyle{.fontSize = 40};
        // A copy of the plain style, so that the two renderings differ in the outline and nothing
        // else.
        TextStyle style = plainStyle;
        style.outlineWidth = 3;
        style.outlineColor = {1, 0, 0, 1};
        const RenderedText& plain = text.Render(c.text, plainStyle, {}, c.scale);
        // This surface is still read after the next Render call. That relies on the cache leaving
        // an entry in place while others are added; EndFrame and Trim are what evict, and neither
        // is called here.
        const SDL_Surface* p = plain.surface;
        const Vec2 plainOffset = plain.offset;
        const float plainW = plain.preferredWidth, plainH = plain.preferredHeight;
        const RenderedText& outlined = text.Render(c.text, style, {}, c.scale);
        ASSERT_NE(p, nullptr) << c.name;
        ASSERT_NE(outlined.surface, nullptr) << c.name;
        const SDL_Surface* o = outlined.surface;
        // The outline width is in units and the surface in pixels: 3 units are 3 pixels at scale 1
        // and 6 at scale 2. The surface grows by that much on all four sides, and its offset moves
        // back by pad / scale, 3 units in both cases, which keeps the glyphs in place.
        const int pad = int(std::lround(3 * c.scale));
        EXPECT_EQ(o->w, p->w + 2 * pad) << c.name;
        EXPECT_EQ(o->h, p->h + 2 * pad) << c.name;
        // The glyphs stay where they were; the sizes a layout sees do not change.
        EXPECT_FLOAT_EQ(outlined.offset.x, plainOffset.x - float(pad) / c.scale) << c.name;
        EXPECT_FLOAT_EQ(outlined.offset.y, plainOffset.y - float(pad) / c.scale) << c.name;
        EXPECT_EQ(outlined.preferredWidth, plainW) << c.name;
        EXPECT_EQ(outlined.preferredHeight, plainH) << c.name;

        int fills = 0, rims = 0;
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x) {
                const uint32_t got = PixelAt(o, x, y);
                // The same point in the plain rendering, which starts pad pixels further right and
                // down in the outlined one.
                const int under = AlphaAt(p, x - pad, y - pad);
                if (under == 255) {
                    ++fills;
                    ASSERT_EQ(got, c.fill) << c.name << " glyph pixel " << x << "," << y;
                    continue;
                }
                if (under > 0) continue;  // an antialiased glyph edge over the outline
                // Two distances leave out the antialiased rim. With a pad of 3, a pixel within 2.5
                // of solid ink must be pure outline, and one more than 4.5 from even the faintest
                // ink must be empty; between them either may be partly covered. The second search
                // uses a limit of pad + 2 so that its "none found" value still exceeds the
                // threshold.
                if (DistanceToInk(p, x - pad, y - pad, pad, 255) <= float(pad) - 0.5f) {
                    ++rims;
                    ASSERT_EQ(got, 0xffff0000u) << c.name << " outline pixel " << x << "," << y;
                } else if (DistanceToInk(p, x - pad, y - pad, pad + 2, 1) > float(pad) + 1.5f) {
                    ASSERT_EQ(got >> 24, 0u) << c.name << " far pixel " << x << "," << y;
                }
            }
        EXPECT_GT(fills, 0) << c.name;
        // Asks for a ring of some size as well as correct pixels: an outline reduced to a few
        // pixels would pass the colour checks.
        EXPECT_GT(rims, fills / 4) << c.name;
    }
}

// The shadow is the outlined glyphs moved by the offset (y down), under them; the surface grows
// only on the shadow's side.
TEST(TextEffects, ShadowFallsByItsOffsetUnderGlyphsAndOutline) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const TextStyle plainStyle{.fontSize = 40};
    const RenderedText& plain = text.Render("口", plainStyle, {});
    const SDL_Surface* p = plain.surface;
    const Vec2 plainOffset = plain.offset;
    ASSERT_NE(p, nullptr);
    const struct { int dx, dy; } offsets[] = {{4, 5}, {-3, -2}};
    for (const auto& off : offsets) {
        TextStyle style = plainStyle;
        style.shadowOffset = {float(off.dx), float(off.dy)};
        style.shadowColor = {0, 0, 1, 1};
        const RenderedText& r = text.Render("口", style, {});
        ASSERT_NE(r.surface, nullptr);
        const SDL_Surface* s = r.surface;
        EXPECT_EQ(s->w, p->w + std::abs(off.dx));
        EXPECT_EQ(s->h, p->h + std::abs(off.dy));
        // Room is added at the left or top only for a negative offset. For (-3, -2) the glyph
        // starts at (3, 2) in the surface and the surface's offset falls by the same amount; for
        // (4, 5) both are 0 and the room is added right and below.
        const int left = std::max(0, -off.dx), top = std::max(0, -off.dy);
        EXPECT_FLOAT_EQ(r.offset.x, plainOffset.x - float(left));
        EXPECT_FLOAT_EQ(r.offset.y, plainOffset.y - float(top));
        int shadowed = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const int glyph = AlphaAt(p, x - left, y - top);
                // The glyph pixel whose shadow would land here, found by undoing the offset.
                // Together with `glyph` it decides what is expected: the glyph first, then the
                // shadow, then nothing. Points partly covered by either are left unchecked, being
                // blends.
                const int caster = AlphaAt(p, x - left - off.dx, y - top - off.dy);
                if (glyph == 255) {
                    ASSERT_EQ(PixelAt(s, x, y), 0xffffffffu) << x << "," << y;
                } else if (glyph == 0 && caster == 255) {
                    ++shadowed;
                    ASSERT_EQ(PixelAt(s, x, y), 0xff0000ffu) << x << "," << y;
                } else if (glyph == 0 && caster == 0) {
                    ASSERT_EQ(PixelAt(s, x, y) >> 24, 0u) << x << "," << y;
                }
            }
        EXPECT_GT(shadowed, 20);
    }

    // With an outline too, the shadow is cast by the outline: a half-transparent shadow shows
    // past the outline's edge, and the outline stays opaque over it.
    TextStyle both = plainStyle;
    both.outlineWidth = 2;
    both.outlineColor = {1, 0, 0, 1};
    both.shadowOffset = {0, 6};
    both.shadowColor = {0, 0, 0, 0.5f};
    const RenderedText& r = text.Render("口", both, {});
    ASSERT_NE(r.surface, nullptr);
    // The outline adds 2 pixels on each side, 4 in both directions. The shadow of the outlined
    // shape falls 6 lower and straight down, so it adds height but no width.
    EXPECT_EQ(r.surface->w, p->w + 4);
    EXPECT_EQ(r.surface->h, p->h + 4 + 6);
    int shade = 0, rim = 0;
    for (int y = 0; y < r.surface->h; ++y)
        for (int x = 0; x < r.surface->w; ++x) {
            const uint32_t px = PixelAt(r.surface, x, y);
            if (px == 0xffff0000u) ++rim;
            // Passes over empty pixels and those with any colour, which leaves pure black, the
            // shadow by itself. The glyph is white and the outline red, so a blend with either
            // keeps some colour.
            if ((px >> 24) == 0 || (px & 0xffffffu) != 0) continue;
            // Shadow alone: never darker than its colour's alpha.
            EXPECT_LE(int(px >> 24), 129) << x << "," << y;
            // An alpha of 0.5 is stored as about 128, with a step or two for rounding. The upper
            // bound above also catches a shadow laid down twice, once for the glyph and once for
            // the outline, which would come to about 191 where they overlap.
            if (int(px >> 24) >= 126) ++shade;
        }
    EXPECT_GT(rim, 10);
    EXPECT_GT(shade, 10);
}

TEST(TextEffects, RenderedOnceAndMeasuredAsWithout) {
    TextEngine text;
    REQUIRE_FONTS(text);
    TextStyle style{.fontSize = 36};
    const Vec2 plain = text.Measure("描边 Outline", style, 0, 1.5f);
    style.outlineWidth = 2.5f;
    style.outlineColor = {0.1f, 0.2f, 0.3f, 1};
    style.shadowOffset = {2, 3};
    // The outline and shadow share the plain text's measurement.
    EXPECT_EQ(text.Measure("描边 Outline", style, 0, 1.5f), plain);
    // One hit after two calls: the first found an empty cache, and the second was answered from it
    // although the style now has an outline and a shadow. That holds only while the effects stay
    // out of the measurement's key.
    EXPECT_EQ(text.Stats().measureHits, 1u);

    const RenderedText& first = text.Render("描边 Outline", style, {400, 80}, 1.5f);
    const uint64_t rasterized = text.Stats().rasterized;
    // The count is taken after the first rendering, so these repeats must add nothing. EndFrame
    // lies between them, which shows that the rendering outlives the frame it was made in.
    for (int frame = 0; frame < 5; ++frame) {
        const RenderedText& again = text.Render("描边 Outline", style, {400, 80}, 1.5f);
        EXPECT_EQ(again.version, first.version);
        EXPECT_EQ(again.surface, first.surface);
        text.EndFrame();
    }
    EXPECT_EQ(text.Stats().rasterized, rasterized);
    // A change of the outline is a new rendering.
    style.outlineColor = {0.1f, 0.2f, 0.4f, 1};
    // The version tells one rendering from another: equal while the cached one is returned,
    // different as soon as a visible value changes, even by 0.1 in one channel.
    EXPECT_NE(text.Render("描边 Outline", style, {400, 80}, 1.5f).version, first.version);
    EXPECT_EQ(text.Stats().rasterized, rasterized + 1);
}

TEST(TextEffects, OddValuesStayBounded) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const RenderedText& plain = text.Render("界", TextStyle{}, {});
    ASSERT_NE(plain.surface, nullptr);
    // Copied as numbers, so the comparisons below do not depend on the plain rendering staying in
    // the cache.
    const int w = plain.surface->w, h = plain.surface->h;
    const struct {
        const char* name;
        float outline;
        Vec2 shadow;
        // Growth of the surface over the plain one. An outline widens both sides, hence twice its
        // cap, while a shadow extends one side in each direction, hence its cap once whatever the
        // sign of the offset.
        int growW, growH;
    } cases[] = {
        {"negative outline is none", -5, {}, 0, 0},
        {"NaN outline is none", std::nanf(""), {}, 0, 0},
        {"huge outline is capped", 1e9f, {}, 2 * kMaxOutlinePixels, 2 * kMaxOutlinePixels},
        {"huge shadow is capped", 0, {1e9f, -1e9f}, kMaxShadowPixels, kMaxShadowPixels},
        {"NaN shadow is none", 0, {std::nanf(""), 0}, 0, 0},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.outlineWidth = c.outline;
        style.shadowOffset = c.shadow;
        const RenderedText& r = text.Render("界", style, {});
        ASSERT_NE(r.surface, nullptr) << c.name;
        EXPECT_EQ(r.surface->w, w + c.growW) << c.name;
        EXPECT_EQ(r.surface->h, h + c.growH) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Cache

TEST(TextCache, UnchangedTextIsNotLaidOutAgain) {
    TextEngine text;
    REQUIRE_FONTS(text);
    const TextStyle style;
    const RenderedText& first = text.Render("缓存的文字", style, {200, 50}, 1.5f);
    const uint64_t layouts = text.Stats().layouts;
    const uint64_t rasterized = text.Stats().rasterized;
    for (int frame = 0; frame < 3; ++frame) {
        const RenderedText& again = text.Render("缓存的文字", style, {200, 50}, 1.5f);
        // The very same object is returned, not an equal one, so a caller may hold the reference
        // across frames for as long as the entry is kept in use.
        EXPECT_EQ(&again, &first);
        EXPECT_EQ(again.surface, first.surface);
        EXPECT_EQ(again.version, first.version);
        text.EndFrame();
    }
    EXPECT_EQ(text.Stats().layouts, layouts);
    EXPECT_EQ(text.Stats().rasterized, rasterized);
    EXPECT_EQ(text.Stats().renderHits, 3u);

    // The render's layout also answers the measurement at its width; colour does not matter.
    TextStyle yellow = style;
    yellow.color = {1, 1, 0, 1};
    // Answered from the layout the rendering made for the 200-unit width, so the layout count does
    // not move. Colour is no part of a measurement's key, though it is part of a rendering's.
    EXPECT_EQ(text.Measure("缓存的文字", yellow, 200, 1.5f).x, first.preferredWidth);
    EXPECT_EQ(text.Stats().layouts, layouts);

    // Any change of the key is a new rendering.
    const RenderedText& other = text.Render("缓存的文字", style, {201, 50}, 1.5f);
    EXPECT_NE(other.version, first.version);
    EXPECT_EQ(text.Stats().layouts, layouts + 1);
}

TEST(TextCache, MeasureIsCached) {
    TextEngine text;
    REQUIRE_FONTS(text);
    const Vec2 a = text.Measure("测量", TextStyle{}, 0, 1);
    const uint64_t layouts = text.Stats().layouts;
    EXPECT_EQ(text.Measure("测量", TextStyle{}, 0, 1), a);
    EXPECT_EQ(text.Stats().layouts, layouts);
    EXPECT_EQ(text.Stats().measureHits, 1u);
    // Without wrapping the width does not matter.
    EXPECT_EQ(text.Measure("测量", TextStyle{.wrap = false}, 10, 1), a);
    EXPECT_EQ(text.Measure("测量", TextStyle{.wrap = false}, 20, 1), a);
    // The two calls without wrapping share one layout despite widths of 10 and 20. It is a
    // separate entry from the wrapping one measured first, even though the sizes are equal, hence
    // one more layout and not none.
    EXPECT_EQ(text.Stats().layouts, layouts + 1);
}

TEST(TextCache, UnusedEntriesAreEvicted) {
    TextEngine text;
    REQUIRE_FONTS(text);
    text.Cache().SetKeepFrames(2);
    const TextStyle style;
    // Used in the first frame and not again, while the other text is used in all five, so the two
    // differ only in how long ago they were last asked for.
    text.Render("用过一次", style, {});
    text.Measure("用过一次", style);
    for (int frame = 0; frame < 5; ++frame) {
        text.Render("每帧都用", style, {});
        text.Measure("每帧都用", style);
        text.EndFrame();
        // Used in frame 0, kept through frames 1 and 2, gone when frame 3 ends.
        EXPECT_EQ(text.Cache().RenderedCount(), frame < 3 ? 2u : 1u) << frame;
    }
    EXPECT_EQ(text.Cache().MeasuredCount(), 1u);

    text.Render("这一帧", style, {});
    text.Trim();  // drops what this frame has not used
    // The text of the loop was last used in the frame that had already ended, so Trim drops it at
    // once without waiting for the two frames it would otherwise be kept. The one just rendered
    // stays.
    EXPECT_EQ(text.Cache().RenderedCount(), 1u);
    text.EndFrame();
    // EndFrame has begun a new frame in which nothing has been used, so the same call now empties
    // both caches.
    text.Trim();
    EXPECT_EQ(text.Cache().RenderedCount(), 0u);
    EXPECT_EQ(text.Cache().MeasuredCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Fonts

TEST(TextFonts, PicksTheSimplifiedChineseFaceByName) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    TTF_Font* regular = text.Fonts().Get(28, false);
    ASSERT_NE(regular, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(regular), "Noto Sans CJK SC");
    EXPECT_STREQ(TTF_FontFaceStyleName(regular), "Regular");
    TTF_Font* bold = text.Fonts().Get(28, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(bold), "Noto Sans CJK SC");
    EXPECT_STREQ(TTF_FontFaceStyleName(bold), "Bold");
    // Every size of a weight is the weight's one face, set to the size asked for.
    EXPECT_EQ(text.Fonts().Get(29, false), regular);
    // Regular and bold are one face each. Get therefore changes the size of a font handed out
    // earlier: `regular` is no longer at 28 after the call for 29. Use a returned font before
    // asking for another size.
    EXPECT_LE(text.Fonts().OpenFaceCount(), 2u);
    // The height is read into an int before size 28 is requested, because both calls return the
    // same font, and the second sets it back to the smaller size.
    const int tall = TTF_FontHeight(text.Fonts().Get(56, false));
    EXPECT_EQ(tall, TTF_FontHeight(text.Fonts().Get(28, false)) * 2);
}

// The shared face set to a size draws the same pixels as a face opened at that size, however
// the sizes before it went.
TEST(TextFonts, ASizeSetOnTheSharedFaceDrawsAsAFaceOpenedAtIt) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    FontLibrary& fonts = text.Fonts();
    // Finds the faces first, as RegularFaceIndex is needed below to open the same face of the
    // collection independently.
    ASSERT_TRUE(fonts.Prepare());
    const char* sample = "看图猜成语 Ab";
    const SDL_Color ink{20, 30, 40, 255};
    // Goes down, up and back to sizes used before, so anything a size left behind in the shared
    // face, such as cached glyphs, would show as a difference.
    for (int px : {48, 20, 33, 48, 20}) {
        SCOPED_TRACE(px);
        SDL_Surface* shared = TTF_RenderUTF8_Blended(fonts.Get(px, false), sample, ink);
        TTF_Font* fresh =
            TTF_OpenFontIndex(fonts.Config().regularPath.c_str(), px, fonts.RegularFaceIndex());
        ASSERT_NE(fresh, nullptr) << TTF_GetError();
        SDL_Surface* alone = TTF_RenderUTF8_Blended(fresh, sample, ink);
        ASSERT_TRUE(shared && alone);
        ASSERT_EQ(shared->w, alone->w);
        ASSERT_EQ(shared->h, alone->h);
        bool same = true;
        // Compared row by row over the visible width. The two surfaces may have different pitches,
        // and the padding at the end of a row need not hold equal bytes.
        for (int y = 0; y < shared->h && same; ++y)
            same = std::memcmp(static_cast<const Uint8*>(shared->pixels) + y * shared->pitch,
                               static_cast<const Uint8*>(alone->pixels) + y * alone->pitch,
                               size_t(shared->w) * 4) == 0;
        EXPECT_TRUE(same);
        SDL_FreeSurface(shared);
        SDL_FreeSurface(alone);
        TTF_CloseFont(fresh);
    }
}

// The face is picked from the collection's own name tables; the font renderer must agree on the
// names of the face picked, for every family and style the collection holds.
TEST(TextFonts, FacesPickedFromTheNameTablesAreTheOnesTheRendererNames) {
    struct Case {
        const char* family;
        bool bold;
        const char* style;
    };
    const Case cases[] = {
        {"Noto Sans CJK SC", false, "Regular"},  {"Noto Sans CJK JP", false, "Regular"},
        {"Noto Sans CJK KR", true, "Bold"},      {"Noto Sans CJK HK", false, "Regular"},
        {"Noto Sans Mono CJK TC", true, "Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // Set up before the library, so that messages logged while it looks for the faces are
        // captured as well.
        LogCapture log;
        FontLibrary fonts(FontLibraryConfig{.family = c.family});
        if (!fonts.Prepare())
            GTEST_SKIP() << "Noto Sans CJK not found at " << fonts.Config().regularPath;
        // Choosing the faces reads names from the file and opens no font. The first Get below is
        // what opens one, and its names are then checked against those asked for.
        EXPECT_EQ(fonts.OpenFontCount(), 0u) << "preparing picks faces without opening sizes";
        EXPECT_GE(fonts.RegularFaceIndex(), 0);
        TTF_Font* font = fonts.Get(20, c.bold);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family);
        EXPECT_STREQ(TTF_FontFaceStyleName(font), c.style);
        EXPECT_EQ(log.Text(), "") << "the family was found";
    }
}

TEST(TextFonts, ACutCollectionIsOneErrorNotACrash) {
    const std::string whole = FontLibraryConfig::DefaultRegularPath();
    std::FILE* in = std::fopen(whole.c_str(), "rb");
    if (!in) GTEST_SKIP() << "Noto Sans CJK not found at " << whole;
    // Its header and the first faces' table directories, but none of the tables they point at.
    std::vector<char> head(4096);
    // Shrinks the buffer to what was actually read, so a shorter file is written out without
    // trailing zeros.
    head.resize(std::fread(head.data(), 1, head.size(), in));
    std::fclose(in);
    const std::string cut = testing::TempDir() + "cut_collection.ttc";
    if (std::FILE* out = std::fopen(cut.c_str(), "wb")) {
        std::fwrite(head.data(), 1, head.size(), out);
        std::fclose(out);
    }
    LogCapture log;
    TextEngine text(FontLibraryConfig{.regularPath = cut, .boldPath = ""});
    // The failure already shows here, before any text is drawn. Measure then returns zero, and the
    // two calls together must log a single error that names the file.
    EXPECT_FALSE(text.Prepare());
    EXPECT_EQ(text.Measure("文字", TextStyle{}), (Vec2{0, 0}));
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(cut)) << log.Text();
    std::remove(cut.c_str());
}

TEST(TextFonts, DamagedGlyphDataBehindGoodNamesIsOneErrorForAllSizes) {
    const std::string whole = FontLibraryConfig::DefaultRegularPath();
    std::FILE* in = std::fopen(whole.c_str(), "rb");
    if (!in) GTEST_SKIP() << "Noto Sans CJK not found at " << whole;
    // Room for 64 MiB, cut down to the bytes read on the next line. A larger file would be copied
    // only up to that size and would lose the name tables near its end, which the test needs
    // intact.
    std::vector<char> bytes(64u << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    // The faces' name tables (near the end) stay; their shared glyph tables (from the first
    // kilobytes on, past the table directories) become noise.
    for (size_t i = 4096; i < bytes.size() / 2; ++i) bytes[i] = char((i * 7919) >> 5);
    const std::string damaged = testing::TempDir() + "damaged_collection.ttc";
    if (std::FILE* out = std::fopen(damaged.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    LogCapture log;
    TextEngine text(FontLibraryConfig{.regularPath = damaged, .boldPath = ""});
    // Preparing succeeds because it reads just the names. The damage comes to light when a size is
    // opened, so success here does not promise that text can be drawn.
    EXPECT_TRUE(text.Prepare()) << "the names read well";
    // Two frames of three sizes, each with a rendering and a measurement, make twelve attempts in
    // both weights. One error for all of them means that the failure is remembered for the file
    // and not per size, weight or frame.
    for (int frame = 0; frame < 2; ++frame) {
        for (float size : {20.f, 28.f, 40.f}) {
            EXPECT_EQ(text.Render("粗", TextStyle{.fontSize = size, .bold = true}, {}).surface,
                      nullptr);
            EXPECT_EQ(text.Measure("文字 <b>粗</b>", TextStyle{.fontSize = size}), (Vec2{0, 0}));
        }
        text.EndFrame();
    }
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("cannot open '" + damaged + "'")) << log.Text();
    std::remove(damaged.c_str());
}

// Text whose size keeps changing must not keep every size's font open.
TEST(TextFonts, SizesNoLongerUsedAreForgotten) {
    TextEngine text;
    REQUIRE_FONTS(text);
    // Thirty sizes, 10 to 39, all in one frame.
    for (int size = 10; size < 40; ++size) text.Measure("大小", TextStyle{.fontSize = float(size)});
    text.EndFrame();  // all used in the frame that ends: all stay
    // OpenFontCount counts sizes, not faces: these thirty share the one regular face.
    EXPECT_EQ(text.Fonts().OpenFontCount(), 30u);
    const RenderedText& r = text.Render("还在用", TextStyle{.fontSize = 39}, {});
    ASSERT_NE(r.surface, nullptr);
    text.EndFrame();
    // Only size 39 was used in this frame; the others became idle and were cut back until the
    // total met the limit.
    EXPECT_EQ(text.Fonts().OpenFontCount(), FontLibrary::kMaxIdleFonts);
    // Shows which size survived: had 39 been dropped, this call would open it again and the count
    // would rise by one.
    text.Fonts().Get(39, false);  // the size in use was kept
    EXPECT_EQ(text.Fonts().OpenFontCount(), FontLibrary::kMaxIdleFonts);
    EXPECT_GT(text.Measure("再来", TextStyle{.fontSize = 10}).x, 0);  // a closed size reopens
}

TEST(TextFonts, MissingOrBrokenFontIsOneErrorAndDrawsNothing) {
    const std::string garbage = testing::TempDir() + "not_a_font.ttc";
    if (std::FILE* f = std::fopen(garbage.c_str(), "wb")) {
        std::fputs("this is not a font", f);
        std::fclose(f);
    }
    // A path that does not exist and a file that exists but holds no font fail at different steps,
    // yet a caller must see the same: zero sizes, no surface and one error.
    for (const std::string& path : {std::string("/nonexistent/NoSuchFont.ttc"), garbage}) {
        SCOPED_TRACE(path);
        LogCapture log;
        TextEngine text(FontLibraryConfig{.regularPath = path, .boldPath = path});
        // Repeated over frames because the error must not return with each one. A failed font is
        // asked for again on every draw and would otherwise fill the log.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(text.Measure("文字", TextStyle{}), (Vec2{0, 0}));
            const RenderedText& r = text.Render("<b>文字</b>", TextStyle{}, {100, 40});
            EXPECT_EQ(r.surface, nullptr);
            EXPECT_EQ(r.width, 0);
            EXPECT_EQ(r.preferredWidth, 0);
            EXPECT_EQ(r.preferredHeight, 0);
            text.EndFrame();
        }
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(path)) << log.Text();
    }
    std::remove(garbage.c_str());
}

TEST(TextFonts, MissingBoldFileEmboldensTheRegularFace) {
    LogCapture log;
    TextEngine text(FontLibraryConfig{.boldPath = "/nonexistent/Bold.ttc"});
    REQUIRE_FONTS(text);
    const TextStyle style{.fontSize = 40};
    const RenderedText& bold = text.Render("<b>一</b>", style, {});
    ASSERT_NE(bold.surface, nullptr);
    // The sum is taken as a number before the regular text is rendered, so the comparison does not
    // depend on the bold rendering staying cached.
    const int boldCoverage = Coverage(bold.surface);
    const RenderedText& regular = text.Render("一", style, {});
    // At least a quarter more ink: a regular sum of 4000 asks for more than 5000. Merely drawing
    // the regular face again would give equal sums and fail.
    EXPECT_GT(boldCoverage, Coverage(regular.surface) * 5 / 4);  // the stroke is thicker
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

// ---------------------------------------------------------------------------------------------
// Odd input

TEST(TextInput, OddInputDrawsSafely) {
    TextEngine& text = Shared();
    REQUIRE_FONTS(text);
    const RenderedText& bad = text.Render("坏\xFF\xFE字", TextStyle{}, {});
    EXPECT_NE(bad.surface, nullptr);
    // The two bad bytes become visible characters on the same line; they neither end the text nor
    // break it.
    EXPECT_EQ(bad.lineCount, 1);
    EXPECT_EQ(text.Render("", TextStyle{}, {100, 100}).surface, nullptr);
    EXPECT_EQ(text.Measure("", TextStyle{}), (Vec2{0, 0}));
    // A size of zero draws nothing and NaN measures as nothing, whereas a NaN scale in the
    // comparison after them is taken as 1. The text's own size has no such fallback.
    EXPECT_EQ(text.Render("零", TextStyle{.fontSize = 0}, {}).surface, nullptr);
    EXPECT_EQ(text.Measure("零", TextStyle{.fontSize = NAN}), (Vec2{0, 0}));
    EXPECT_EQ(text.Measure("一", TextStyle{}, 0, NAN), text.Measure("一", TextStyle{}, 0, 1));
    // A box narrower than one character still shows every character, one a line.
    EXPECT_EQ(text.Render("一二三", TextStyle{}, {1, 0}).lineCount, 3);
    // A very long unwrapped line is cut at the largest surface a renderer can take.
    const std::string longLine(20000, 'W');
    // Wrapping is off, so 20000 letters stay on one line far wider than a surface may be. The
    // surface stops at the cap with ink up to its last columns, while the preferred width still
    // reports the full length, so a layout can tell that the text does not fit.
    const RenderedText& wide = text.Render(longLine, TextStyle{.wrap = false}, {});
    ASSERT_NE(wide.surface, nullptr);
    EXPECT_EQ(wide.surface->w, kMaxSurfaceSide);
    EXPECT_GT(InkOf(wide.surface, kMaxSurfaceSide - 100).Width(), 50);  // drawn to the edge
    EXPECT_GT(wide.preferredWidth, float(kMaxSurfaceSide));
}

}  // namespace
