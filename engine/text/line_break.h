#pragma once
// Where a line may break, from the characters alone (no fonts), and the UTF-8 handling the
// layout relies on.
//
// Rules, simple enough for UI strings in Chinese and English:
// - latin text breaks after spaces; the spaces stay at the end of the line and are not drawn;
// - CJK text (ideographs, kana, hangul, CJK and full-width punctuation) breaks between any two
//   characters, and between a CJK character and latin next to it;
// - never before a space, never before closing punctuation (，。！？、；：）」』 and the like, also
//   their ASCII forms) and never after opening punctuation (（「『 and the like): the character
//   next to it moves down with it instead.
// A word with no break in it that is wider than the line is split where it stops fitting (the
// layout's job).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// Decodes the code point at `i` of valid UTF-8 and moves `i` past it.
uint32_t NextCodePoint(std::string_view s, size_t& i);

// True when `s` is valid UTF-8 with no NUL byte (the font renderer reads C strings).
bool IsCleanUtf8(std::string_view s);
// `s` with every invalid byte sequence and NUL replaced by U+FFFD, so that the layout and the
// font renderer count the same characters.
std::string CleanUtf8(std::string_view s);

// Spaces a line may end with (ASCII space, tab, ideographic space); they are dropped at a break.
bool IsBreakSpace(uint32_t cp);
// Characters that break on either side (CJK scripts and punctuation, full-width forms).
bool IsCjk(uint32_t cp);
// Closing punctuation that must not start a line.
bool IsNoLineStart(uint32_t cp);
// Opening punctuation that must not end a line.
bool IsNoLineEnd(uint32_t cp);

// Whether a line may break between `before` and `after`.
bool CanBreakBetween(uint32_t before, uint32_t after);

}  // namespace engine::text
