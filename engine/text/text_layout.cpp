#include "engine/text/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/text/font_library.h"
#include "engine/text/line_break.h"

namespace engine::text {
namespace {

// Empty space inside a glyph's box before and after its ink; zero for glyphs without ink
// (spaces), whose advance is all there is to them.
int LeftBearing(TTF_Font* font, uint32_t cp) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return maxx > minx ? std::max(0, minx) : 0;
}

int RightBearing(TTF_Font* font, uint32_t cp) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return maxx > minx ? std::max(0, advance - maxx) : 0;
}

}  // namespace

std::vector<std::string> TextLayout::LineTexts() const {
    std::vector<std::string> texts;
    for (const LayoutLine& line : lines) {
        std::string& t = texts.emplace_back();
        for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) t += runs[r].text;
    }
    return texts;
}

void TextLayout::Clear() {
    runs.clear();
    lines.clear();
    width = height = inkBottom = 0;
}

const char* TextLayouter::CString(std::string_view text) {
    mCString.assign(text);
    return mCString.c_str();
}

void TextLayouter::Layout(std::span<const TextSpan> spans, const LayoutParams& params,
                          FontLibrary& fonts, TextLayout& out) {
    out.Clear();
    out.scale = params.scale;
    mMeasuredBytes = 0;
    if (spans.empty()) return;
    mParams = &params;
    mOut = &out;

    mMaxFontPixels = FontPixels(params.baseSize, params.scale);
    mBaseFont = fonts.Sized(mMaxFontPixels, params.baseBold);
    if (!mBaseFont) return;
    mSpanFonts.clear();
    for (const TextSpan& span : spans) {
        const int px = FontPixels(span.size, params.scale);
        const SizedFont font = fonts.Sized(px, span.bold);
        if (!font) {
            out.Clear();
            return;
        }
        mSpanFonts.push_back(font);
        mMaxFontPixels = std::max(mMaxFontPixels, px);
    }

    mPieces.clear();
    mChars.clear();
    for (size_t si = 0; si < spans.size(); ++si) {
        const std::string_view text = spans[si].text;
        for (size_t pos = 0;;) {
            const size_t nl = text.find('\n', pos);
            std::string_view segment =
                text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
            if (nl != std::string_view::npos && !segment.empty() && segment.back() == '\r')
                segment.remove_suffix(1);
            if (!segment.empty()) {
                const uint32_t piece = uint32_t(mPieces.size());
                for (size_t i = 0; i < segment.size();) {
                    const size_t at = i;
                    const uint32_t cp = NextCodePoint(segment, i);
                    mChars.push_back({cp, piece, uint32_t(at), uint32_t(i - at)});
                }
                mPieces.push_back(
                    {segment, mSpanFonts[si], spans[si].color, uint32_t(mChars.size())});
            }
            if (nl == std::string_view::npos) break;
            LayoutParagraph();
            mPieces.clear();
            mChars.clear();
            pos = nl + 1;
        }
    }
    LayoutParagraph();
}

void TextLayouter::LayoutParagraph() {
    mMeasuredEnd = 0;  // character indices restart with each paragraph
    if (mChars.empty())
        EmitEmptyLine();
    else if (mParams->wrapWidth <= 0)
        EmitLine(0, mChars.size());
    else
        WrapParagraph();
}

void TextLayouter::WrapParagraph() {
    const int limit = mParams->wrapWidth;
    const size_t n = mChars.size();
    size_t start = 0;
    while (start < n) {
        // A line split inside a word never begins with the spaces that follow it.
        if (start > 0)
            while (start < n && IsBreakSpace(mChars[start].cp)) ++start;
        if (start >= n) break;

        // Advances overstate the ink by the bearings at both ends, so look a little further
        // than the limit, then confirm candidates by their measured ink width.
        const int lead = LeftBearing(mPieces[mChars[start].piece].font.Use(), mChars[start].cp);
        const size_t fit = FitEnd(start, limit + lead + mMaxFontPixels);
        size_t past = fit;
        while (past < n && IsBreakSpace(mChars[past].cp)) ++past;

        size_t next = 0, end = 0;
        for (size_t b = past; b > start && next == 0; --b) {
            if (b < n && !CanBreakBetween(mChars[b - 1].cp, mChars[b].cp)) continue;
            size_t e = b;
            while (e > start && IsBreakSpace(mChars[e - 1].cp)) --e;
            if (e == start) continue;
            // The paragraph's last line keeps its trailing spaces when they fit, as an unwrapped
            // line does; at a break they are dropped.
            if (b == n && e < n && MeasureLine(start, n) <= limit) {
                next = end = n;
            } else if (MeasureLine(start, e) <= limit) {
                next = b;
                end = e;
            }
        }
        if (next == 0) {
            // No break fits: a word wider than the line is split where it stops fitting, and a
            // line holds at least one character even when that is too wide.
            end = std::max(fit, start + 1);
            while (end > start + 1 && MeasureLine(start, end) > limit) --end;
            next = end;
        }
        EmitLine(start, end);
        start = next;
    }
}

size_t TextLayouter::FitEnd(size_t start, int limit) {
    int remaining = limit;
    size_t i = start;
    while (i < mChars.size()) {
        if (remaining <= 0) return i;
        const Piece& piece = mPieces[mChars[i].piece];
        const size_t pieceEnd = piece.charEnd;
        // Measuring the whole rest of the piece for every line made long texts quadratic, so a
        // window is measured, doubled while it all fits. The count is trusted only short of the
        // window's end, where cutting the text cannot change how its glyphs are shaped.
        // The first window holds what fits if no glyph is narrower than a quarter of the font's
        // height (zero-width marks take a doubling or two).
        const int px = std::max(1, TTF_FontHeight(piece.font.Use()));
        int extent = 0, count = 0;
        for (size_t window = kShapingReach + 2 + size_t(4 * (remaining / px));; window *= 2) {
            const size_t windowEnd = std::min(pieceEnd, i + window);
            const size_t from = mChars[i].offset;
            const size_t to =
                windowEnd == pieceEnd ? piece.text.size() : size_t(mChars[windowEnd].offset);
            mMeasuredBytes += to - from;
            if (TTF_MeasureUTF8(piece.font.Use(), CString(piece.text.substr(from, to - from)), remaining,
                                &extent, &count) != 0)
                return i;
            if (windowEnd == pieceEnd || size_t(std::max(count, 0)) + kShapingReach < window) break;
        }
        const size_t fits = size_t(std::clamp<int>(count, 0, int(pieceEnd - i)));
        if (i + fits < pieceEnd) return i + fits;
        remaining -= extent;
        i = pieceEnd;
    }
    return mChars.size();
}

int TextLayouter::MeasureLine(size_t start, size_t end) {
    if (start == mMeasuredStart && end == mMeasuredEnd) return mMeasuredWidth;
    mRunWidths.clear();
    const Char& first = mChars[start];
    const Char& last = mChars[end - 1];
    int total = 0;
    for (uint32_t k = first.piece; k <= last.piece; ++k) {
        const Piece& piece = mPieces[k];
        const size_t from = k == first.piece ? first.offset : 0;
        const size_t to = k == last.piece ? last.offset + last.length : piece.text.size();
        int w = 0, h = 0;
        mMeasuredBytes += to - from;
        if (TTF_SizeUTF8(piece.font.Use(), CString(piece.text.substr(from, to - from)), &w, &h) != 0)
            w = 0;
        mRunWidths.push_back(w);
        total += w;
    }
    const int lead = LeftBearing(mPieces[first.piece].font.Use(), first.cp);
    const int trail = RightBearing(mPieces[last.piece].font.Use(), last.cp);
    mMeasuredStart = start;
    mMeasuredEnd = end;
    mMeasuredWidth = std::max(0, total - lead - trail);
    return mMeasuredWidth;
}

void TextLayouter::EmitLine(size_t start, size_t end) {
    // Usually the line the wrap just confirmed, so its run widths are at hand.
    const int width = MeasureLine(start, end);
    const Char& first = mChars[start];
    const Char& last = mChars[end - 1];

    LayoutLine line;
    line.firstRun = uint32_t(mOut->runs.size());
    line.width = width;
    line.inkLeft = LeftBearing(mPieces[first.piece].font.Use(), first.cp);
    line.top = mOut->height;
    int skip = 0, x = 0;
    for (uint32_t k = first.piece; k <= last.piece; ++k) {
        const Piece& piece = mPieces[k];
        const size_t from = k == first.piece ? first.offset : 0;
        const size_t to = k == last.piece ? last.offset + last.length : piece.text.size();
        LayoutRun run{.text = piece.text.substr(from, to - from),
                      .font = piece.font,
                      .color = piece.color,
                      .x = x,
                      .width = mRunWidths[k - first.piece],
                      .ascent = TTF_FontAscent(piece.font.Use()),
                      .height = TTF_FontHeight(piece.font.Use())};
        x += run.width;
        line.ascent = std::max(line.ascent, run.ascent);
        skip = std::max(skip, TTF_FontLineSkip(piece.font.Use()));
        mOut->runs.push_back(run);
    }
    line.runCount = uint32_t(mOut->runs.size()) - line.firstRun;
    line.height = int(std::lround(float(skip) * std::max(0.0f, mParams->lineSpacing)));
    for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
        const LayoutRun& run = mOut->runs[r];
        mOut->inkBottom =
            std::max(mOut->inkBottom, line.top + line.ascent - run.ascent + run.height);
    }
    mOut->width = std::max(mOut->width, line.width);
    mOut->height += line.height;
    mOut->lines.push_back(line);
}

void TextLayouter::EmitEmptyLine() {
    LayoutLine line;
    line.firstRun = uint32_t(mOut->runs.size());
    line.top = mOut->height;
    line.ascent = TTF_FontAscent(mBaseFont.Use());
    line.height =
        int(std::lround(float(TTF_FontLineSkip(mBaseFont.Use())) * std::max(0.0f, mParams->lineSpacing)));
    mOut->height += line.height;
    mOut->lines.push_back(line);
}

}  // namespace engine::text
