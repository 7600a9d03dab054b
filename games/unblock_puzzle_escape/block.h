#pragma once
// One piece of a sliding-block board. Reserved: boards are read (LevelController) but no pieces
// are made from them yet, so the class holds nothing.

namespace UnblockPuzzleEscape {

class Block {};

}  // namespace UnblockPuzzleEscape
