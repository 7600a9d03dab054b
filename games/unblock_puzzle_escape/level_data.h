#pragma once
// The sliding-block game's level table: 1000 levels, level n at index n - 1. Each is a board of
// 36 cells ("." and the piece glyphs "2", "3", "B", "C", "X", row by row), "|", and a suffix of
// pairs: a shortest solution, one pair a move (the piece in reading order as a hexadecimal digit,
// then the cell its top-left cell slides to, "0"-"9" then "a"-"y"). No code reads the suffix.
//
// The table is compiled in from games/unblock_puzzle_escape/levels.txt (written by
// tools/unblock_levels) and parsed on first use. A damaged table is one error line naming the
// line and what is wrong with it, and the table is then empty: no level can start, nothing
// reads past it. Reading is safe from any thread after the first use.

#include <string>
#include <string_view>
#include <vector>

namespace UnblockPuzzleEscape {

class LevelData {
public:
    LevelData() = delete;

    static constexpr size_t kLevelCount = 1000;
    static constexpr size_t kBoardCells = 36;

    // The compiled-in table (empty when it is damaged, see above).
    static const std::vector<std::string>& levels();

    // Reads a table: one level a line; empty lines and lines starting with "#" are skipped.
    // Each level must be a board of kBoardCells cells of ".23BCX", "|", and a suffix of an even
    // length from 2 of "0"-"9a-f" / "0"-"9a-y" pairs; there must be exactly `count` levels.
    // True with `out` filled; false with `out` empty and `error` one line (1-based line number).
    static bool Parse(std::string_view text, size_t count, std::vector<std::string>& out,
                      std::string& error);

    // The text before and after the first "|" (the whole string and "" when there is none).
    static std::string_view BoardPart(std::string_view level);
    static std::string_view SuffixPart(std::string_view level);
};

}  // namespace UnblockPuzzleEscape
