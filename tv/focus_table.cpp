/*
 * Answers where a direction leads from an item and checks a table's shape. Both functions work on
 * text alone; knowledge of the scene enters only through the reachable callback.
 */
#include "tv/focus_table.h"

namespace App {

const std::string* NextFocusItem(const FocusTable& table, const std::string& current, int dir,
                                 const std::function<bool(const std::string&)>& reachable) {
    // The direction doubles as the column index: 0 would return the item itself and 5 would read
    // past the row.
    if (dir < kFocusUp || dir > kFocusRight) return nullptr;
    for (const FocusRow& row : table) {
        if (row[0] != current) continue;
        const std::string& cell = row[size_t(dir)];
        if (cell.empty() || !reachable(cell)) return nullptr;
        // This points into the table, so it is valid only while the table lives unchanged.
        return &cell;
    }
    return nullptr;
}

std::string CheckFocusTable(const FocusTable& table, const std::string& basePath) {
    if (table.empty()) return "the focus table has no rows";
    if (table[0][0].empty()) return "the focus table's first item is empty";
    if (!basePath.empty() && basePath.back() != '/')
        return "the base path '" + basePath + "' must end with /";
    for (const FocusRow& row : table)
        for (const std::string& cell : row)
            if (!cell.empty() && cell[0] != '/' && basePath.empty())
                return "the name '" + cell + "' is relative but the table has no base path";
    return "";
}

}  // namespace App
