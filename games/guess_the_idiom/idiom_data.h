#pragma once
// The idiom game's level table: one row per level, in play order (level n is row n - 1), each of
// five UTF-8 strings. Constant data compiled into the program; safe to read from any thread.
//
//   kDifficulty   "简单", "一般" or "困难"
//   kPicture      three digits, "001" to "171", unique per row; the picture's resource name
//   kCandidates   exactly 20 single characters joined by "," (may repeat, may hold answer ones)
//   kAnswer       the idiom's four characters joined by ","
//   kExplanation  one or two short sentences, shown as the level's hint

#include <array>
#include <span>
#include <string_view>

namespace RavedOdoDaded {

enum IdiomColumn : int { kDifficulty = 0, kPicture, kCandidates, kAnswer, kExplanation };

using IdiomRow = std::array<std::string_view, 5>;

class IdiomData {
public:
    // The 134 rows; the views point at string literals and live as long as the program.
    static std::span<const IdiomRow> getIdiomList();
};

}  // namespace RavedOdoDaded
