#pragma once
// One sliding-block level: its level string (board, "|", suffix; see LevelData) and the board
// read cell by cell. No pieces are made from the cells yet.
//
// Reading never fails: a cell whose character is no piece glyph, or a cell missing from a board
// shorter than 36, reads as NONE, and such a board is one error line. Main thread only.

#include <array>
#include <string>

namespace UnblockPuzzleEscape {

class LevelController {
public:
    // Each value is the character code of the cell's glyph on a board.
    enum class EBlockType : int {
        BEE = 88,   // "X": the bee, two cells, vertical
        HH = 50,    // "2": two cells wide, horizontal
        HHH = 51,   // "3": three cells wide, horizontal
        VV = 66,    // "B": two cells tall, vertical
        VVV = 67,   // "C": three cells tall, vertical
        NONE = 46,  // ".": empty
    };

    static constexpr int kSize = 6;
    static constexpr int kCells = kSize * kSize;
    using Cells = std::array<EBlockType, kCells>;

    // Keeps the string and reads its board (initBlocks).
    explicit LevelController(std::string levelStr);

    // The board part (the text before "|") into cells, row by row.
    void initBlocks();

    // The cell at row `row`, column `col` (both 0 to 5); NONE outside the board.
    EBlockType CellAt(int row, int col) const;
    const Cells& GetCells() const { return mCells; }

    // The glyph's type; NONE with `known` false for any character that is no cell glyph.
    static EBlockType TypeOf(char glyph, bool& known);

    const std::string mLevelStr;

private:
    Cells mCells{};
};

}  // namespace UnblockPuzzleEscape
