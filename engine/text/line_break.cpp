/*
 * Judges line breaks from pairs of code points and guards the UTF-8 that the layout decodes.
 * SequenceLength alone decides what is well formed, so whatever CleanUtf8 returns passes
 * IsCleanUtf8 and never reaches the replacement branch of NextCodePoint. CanBreakBetween then
 * combines the space, CJK and punctuation tests, which are range checks and two sorted tables. No
 * function keeps state between calls.
 */
#include "engine/text/line_break.h"

#include <algorithm>
#include <iterator>

namespace engine::text {
namespace {

// Length of the well-formed sequence starting at s[i] (no overlong forms, no surrogates, at most
// U+10FFFF), or 0.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return uint8_t(s[i + k]); };
    // The bound is tested before the byte is read, so a sequence cut off by the end of the string
    // gives 0 instead of a read past it.
    const auto cont = [&](size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const uint8_t c = b(0);
    // NUL is legal UTF-8 but counts as malformed here, which is what makes IsCleanUtf8 refuse it
    // and CleanUtf8 replace it.
    if (c == 0) return 0;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Sorted, so lookups can bisect.
constexpr uint32_t kNoLineStart[] = {
    0x21,   0x25,   0x29,   0x2C,   0x2E,   0x3A,   0x3B,   0x3F,   0x5D,   0x7D,   0xBB,   0x2019,
    0x201D, 0x2026, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
    0x301B, 0x301E, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
    0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5,
    0x30E7, 0x30EE, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56,
    0xFE57, 0xFE5A, 0xFE5C, 0xFE5E, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
    0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};
// Currency signs are listed too, so that a sign stays with the amount after it.
constexpr uint32_t kNoLineEnd[] = {
    0x24,   0x28,   0x5B,   0x7B,   0xA3,   0xA5,   0xAB,   0x2018, 0x201C, 0x3008,
    0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D, 0xFE59,
    0xFE5B, 0xFE5D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62, 0xFFE1, 0xFFE5,
};

// An entry added out of order stops the build here; otherwise the binary search would silently
// miss some characters.
static_assert(std::is_sorted(std::begin(kNoLineStart), std::end(kNoLineStart)));
static_assert(std::is_sorted(std::begin(kNoLineEnd), std::end(kNoLineEnd)));

template <size_t N>
bool Contains(const uint32_t (&table)[N], uint32_t cp) {
    return std::binary_search(std::begin(table), std::end(table), cp);
}

}  // namespace

// Needs i < s.size(). The lead byte gives its low bits and each following byte six more: E4 B8 AD
// gives 0x4, then 0x138, then 0x4E2D, and i moves by 3.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const uint8_t c = uint8_t(s[i]);
    size_t len = SequenceLength(s, i);
    if (len == 0) {
        ++i;  // not expected after CleanUtf8; stay in step rather than read past the end
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (uint8_t(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

bool IsCleanUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // For NUL the unsigned subtraction wraps to a huge value and fails the test, so one
        // comparison accepts exactly 0x01 to 0x7F.
        if (uint8_t(s[i]) - 1u < 0x7Fu) {  // ASCII other than NUL: the common case
            ++i;
            continue;
        }
        const size_t len = SequenceLength(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string CleanUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t len = SequenceLength(s, i);
        if (len == 0) {
            // Replacement goes byte by byte: E4 B8 followed by A becomes two U+FFFD and A. Each
            // bad byte grows to three, so the result can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

// U+00A0 is not included, so a no-break space keeps latin words together.
bool IsBreakSpace(uint32_t cp) {
    return cp == 0x20 || cp == 0x09 || cp == 0x3000;
}

bool IsCjk(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||    // hangul jamo
           (cp >= 0x2E80 && cp <= 0x9FFF) ||    // radicals, CJK punctuation, kana, ideographs
           (cp >= 0xA960 && cp <= 0xA97F) ||    // hangul jamo extended
           (cp >= 0xAC00 && cp <= 0xD7FF) ||    // hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||    // compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE6F) ||    // compatibility and small forms
           (cp >= 0xFF00 && cp <= 0xFFEF) ||    // full-width and half-width forms
           (cp >= 0x1F300 && cp <= 0x1FAFF) ||  // pictographs: no spaces around them either
           (cp >= 0x20000 && cp <= 0x3FFFF);    // ideograph extensions
}

bool IsNoLineStart(uint32_t cp) {
    return Contains(kNoLineStart, cp);
}
bool IsNoLineEnd(uint32_t cp) {
    return Contains(kNoLineEnd, cp);
}

bool CanBreakBetween(uint32_t before, uint32_t after) {
    // The prohibitions must come first, since much closing punctuation also counts as CJK: 0x4E2D
    // before 0x3002 would otherwise be allowed to break. They also win over a preceding space, so
    // a space followed by a closing bracket gives no break.
    if (IsBreakSpace(after) || IsNoLineStart(after) || IsNoLineEnd(before)) return false;
    if (IsBreakSpace(before)) return true;
    return IsCjk(before) || IsCjk(after);
}

}  // namespace engine::text
