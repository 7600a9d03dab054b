#pragma once
// Layout: spans of rich text become lines of runs, measured with the fonts they are drawn with.
//
// Everything here is in pixels at the layout's scale (font pixel sizes already applied).
// Widths are ink widths at the ends of a line: the empty side bearing before the line's first
// glyph and after its last one is not counted, so the pixels drawn for a line span exactly its
// width (a Chinese line's drawn width equals its preferred width), and alignment lines up the
// ink, not the glyph boxes. Spaces at the ends of a line that is not wrapped there count in full.
//
// Heights: each line is round(line skip x line spacing) tall, the line skip of the largest font
// on it (the base font for an empty line); runs of different sizes share a baseline. The layout's
// height is the sum of its lines. Text is split into paragraphs at "\n" ("\r\n" too).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine::text {

class FontLibrary;

struct LayoutRun {
    std::string_view text;  // a slice of the source text
    SizedFont font;
    Color color;
    int x = 0;       // from the line's pen origin
    int width = 0;   // the run's box as the font renderer measures and draws it
    int ascent = 0;  // the font's ascent
    int height = 0;  // the font's height (the height of the run's drawn box)
};

struct LayoutLine {
    uint32_t firstRun = 0, runCount = 0;
    int width = 0;    // ink width (see above)
    int inkLeft = 0;  // the pen origin sits this far left of the first drawn column
    int top = 0;      // from the top of the layout
    int height = 0;
    int ascent = 0;  // baseline below `top`
};

struct TextLayout {
    std::vector<LayoutRun> runs;
    std::vector<LayoutLine> lines;
    int width = 0;      // widest line
    int height = 0;     // sum of the lines' heights
    int inkBottom = 0;  // bottom of the lowest run's box; past `height` when lines overlap
    float scale = 1;

    // In the caller's units.
    Vec2 PreferredSize() const { return {float(width) / scale, float(height) / scale}; }
    // Each line's text, runs joined (tests and tools).
    std::vector<std::string> LineTexts() const;
    void Clear();
};

struct LayoutParams {
    float scale = 1;
    // Lines break to fit this many pixels; 0 or less: only at "\n".
    int wrapWidth = 0;
    float lineSpacing = 1;
    // Size (units) and weight of the font that sets the height of an empty line.
    float baseSize = 28;
    bool baseBold = false;
};

// Lays out text; keeps its working buffers between calls so steady use does not allocate.
class TextLayouter {
public:
    // Fills `out` from `spans` (sizes in units). A font that cannot be opened leaves `out`
    // empty: the text measures as zero and draws nothing.
    void Layout(std::span<const TextSpan> spans, const LayoutParams& params, FontLibrary& fonts,
                TextLayout& out);

    // Bytes of text the last Layout handed to the font renderer to measure: a few times the
    // text's length, however long it is (tests check that layout stays linear).
    uint64_t MeasuredBytes() const { return mMeasuredBytes; }

private:
    // How far from the end of a measured slice the shaping of glyphs may reach back: a line's
    // fit is measured on a slice of the text, and trusted only this far short of its end.
    static constexpr size_t kShapingReach = 8;

    struct Piece {
        std::string_view text;
        SizedFont font;
        Color color;
        uint32_t charEnd = 0;  // index past the piece's last character in mChars
    };
    struct Char {
        uint32_t cp = 0;
        uint32_t piece = 0;
        uint32_t offset = 0;  // byte offset inside the piece's text
        uint32_t length = 0;
    };

    void LayoutParagraph();
    void WrapParagraph();
    size_t FitEnd(size_t start, int limit);
    int MeasureLine(size_t start, size_t end);
    void EmitLine(size_t start, size_t end);
    void EmitEmptyLine();
    // `text` as a C string in a reused buffer (the font renderer wants one).
    const char* CString(std::string_view text);

    const LayoutParams* mParams = nullptr;
    TextLayout* mOut = nullptr;
    SizedFont mBaseFont;
    int mMaxFontPixels = 0;
    std::vector<SizedFont> mSpanFonts;
    std::vector<Piece> mPieces;  // the current paragraph
    std::vector<Char> mChars;
    // Run widths of the last measured line, reused when that line is emitted.
    std::vector<int> mRunWidths;
    size_t mMeasuredStart = 0, mMeasuredEnd = 0;
    int mMeasuredWidth = 0;
    std::string mCString;
    uint64_t mMeasuredBytes = 0;
};

}  // namespace engine::text
