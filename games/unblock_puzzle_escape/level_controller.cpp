/*
 * Turns the text of a board into a fixed array of 36 cell types. The constructor stores the string
 * first and then runs initBlocks, which passes each character through TypeOf; CellAt reads the
 * result by row and column.
 */
#include "games/unblock_puzzle_escape/level_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "games/unblock_puzzle_escape/level_data.h"

namespace UnblockPuzzleEscape {

LevelController::LevelController(std::string levelStr) : mLevelStr(std::move(levelStr)) {
    initBlocks();
}

LevelController::EBlockType LevelController::TypeOf(char glyph, bool& known) {
    // The flag is needed because '.' and an unknown character both give NONE, and just the second
    // is damage.
    known = true;
    switch (glyph) {
        case 'X':
            return EBlockType::BEE;
        case '2':
            return EBlockType::HH;
        case '3':
            return EBlockType::HHH;
        case 'B':
            return EBlockType::VV;
        case 'C':
            return EBlockType::VVV;
        case '.':
            return EBlockType::NONE;
        default:
            known = false;
            return EBlockType::NONE;
    }
}

void LevelController::initBlocks() {
    const std::string_view board = LevelData::BoardPart(mLevelStr);
    bool damaged = board.size() != static_cast<size_t>(kCells);
    for (int i = 0; i < kCells; ++i) {
        // Starts false so that a cell past the end of a short board, for which TypeOf is not
        // called, counts as damage. A board that is too long fails the size check above, and its
        // first 36 cells are still read.
        bool known = false;
        mCells[static_cast<size_t>(i)] = static_cast<size_t>(i) < board.size()
                                             ? TypeOf(board[static_cast<size_t>(i)], known)
                                             : EBlockType::NONE;
        damaged = damaged || !known;
    }
    if (damaged)
        engine::Log::Error("the sliding-block board " + engine::Quoted(board) +
                           " is not 36 cells of .23BCX; the rest reads as empty");
}

LevelController::EBlockType LevelController::CellAt(int row, int col) const {
    if (row < 0 || row >= kSize || col < 0 || col >= kSize) return EBlockType::NONE;
    // Cells lie row by row: row 2, column 3 is index 2 * 6 + 3 = 15.
    return mCells[static_cast<size_t>(row * kSize + col)];
}

}  // namespace UnblockPuzzleEscape
