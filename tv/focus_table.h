#pragma once
// Focus tables: how the remote moves between the buttons of one screen or panel.
//
// A table is rows of five cells: the item, then its neighbours up, down, left and right. An
// empty neighbour means nothing lies that way. The first row's item has the focus when the
// table is put on the focus stack. Names beginning with "/" are full scene paths; any other name
// is appended to the table's base path (which therefore ends with "/"). Items are matched by the
// exact text of their cell.

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace App {

using FocusRow = std::array<std::string, 5>;
using FocusTable = std::vector<FocusRow>;

// Directions, also the column of the neighbour in a row.
enum FocusDir : int { kFocusUp = 1, kFocusDown = 2, kFocusLeft = 3, kFocusRight = 4 };

// The cell the focus moves to from `current` in direction `dir` (1 to 4), or nullptr when it
// stays: `current` has no row, the neighbour is "", or `reachable(cell)` says the neighbour
// cannot take the focus (missing, inactive, no UI rectangle). Only the first row of `current`
// counts and no further neighbour is tried.
const std::string* NextFocusItem(const FocusTable& table, const std::string& current, int dir,
                                 const std::function<bool(const std::string&)>& reachable);

// Checks a table built from data: at least one row, a non-empty first item, a base path that
// ends with "/" (or is empty when every name is a full path). "" when sound, else the problem.
std::string CheckFocusTable(const FocusTable& table, const std::string& basePath);

}  // namespace App
