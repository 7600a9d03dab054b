/*
 * Computes the cell of each child in a grid and places the children there. Arrange runs over the
 * items twice: the first pass finds how many columns and rows are in use, the second mirrors cells
 * for the start corner and positions the children. CellOf serves both passes, so they agree on the
 * order. The settings written at the end let the base class notice edits, and the codecs translate
 * the enums to and from their names.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Indexed by the enum's value when writing and searched in order when reading, so the order must
// match the enum's declaration. The same holds for the two tables below.
constexpr std::array<const char*, 4> kCornerNames = {"UpperLeft", "UpperRight", "LowerLeft",
                                                     "LowerRight"};
constexpr std::array<const char*, 2> kFillNames = {"ByRow", "ByColumn"};
constexpr std::array<const char*, 2> kConstraintNames = {"FixedColumns", "FixedRows"};

// Rounds up for positive b: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// With 7 children and 3 fixed columns there are 3 rows. Index 5 then lands in column 2, row 1 when
// filling by row, and in column 1, row 2 when filling by column.
GridLayout::Cell GridLayout::CellOf(int index, int count) const {
    const int fixed = std::max(1, constraintCount);
    // The grid's extent across the fixed axis follows from the count.
    int columns = fixed, rows = fixed;
    // The floor of 1 matters for a count of 0, where CeilDiv gives 0 and the divisions below would
    // divide by zero.
    if (constraint == Constraint::FixedColumns)
        rows = std::max(1, CeilDiv(count, fixed));
    else
        columns = std::max(1, CeilDiv(count, fixed));
    if (fillOrder == Fill::ByRow) return {index % columns, index / columns};
    return {index / rows, index % rows};
}

Vec2 GridLayout::Arrange(const std::vector<Item>& items, Vec2 size) {
    const int count = int(items.size());
    // The block's extent is that of the cells in use (two items in a five-column grid make a
    // block two cells wide, which childAlignment can centre).
    int columns = 0, rows = 0;
    // The cells in use can be fewer than the constraint allows. Four children filling by column
    // under 3 fixed columns make 2 rows and occupy only 2 columns.
    for (int i = 0; i < count; ++i) {
        const Cell c = CellOf(i, count);
        columns = std::max(columns, c.column + 1);
        rows = std::max(rows, c.row + 1);
    }
    // n cells have n - 1 gaps: three 100-unit columns with spacing 10 take 320. Without the zero
    // case an empty grid would come out as minus one spacing.
    const Vec2 block{columns > 0 ? columns * cellSize.x + (columns - 1) * spacing.x : 0.0f,
                     rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f};
    const Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const Vec2 align = AlignmentFraction(childAlignment);
    // Shares out the slack by alignment: 500 units inside the padding and a 320 block leave 180,
    // so centring adds 90. A block larger than the space makes the slack negative, and a centred
    // block then overhangs both sides equally.
    const Vec2 start{padding.left + (inner.x - block.x) * align.x,
                     padding.top + (inner.y - block.y) * align.y};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        Cell c = CellOf(i, count);
        // Mirrors within the columns in use, so with 3 of them column 0 becomes 2 and a
        // part-filled last row hugs the right side.
        if (fromRight) c.column = columns - 1 - c.column;
        if (fromBottom) c.row = rows - 1 - c.row;
        SizeOf(*items[size_t(i)].rect);
        Place(*items[size_t(i)].rect,
              {start.x + c.column * (cellSize.x + spacing.x),
               start.y + c.row * (cellSize.y + spacing.y)},
              cellSize);
    }
    // Depends on the cells and padding, not on `size`, so arranging again in the fitted size asks
    // for the same extent.
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

// A setting left out here can change without the layout noticing. These fill indices 7 to 14 of
// the 16-slot key, which leaves one free.
void GridLayout::WriteSettings(SettingsKey& key) const {
    key[kSharedKeys + 0] = cellSize.x;
    key[kSharedKeys + 1] = cellSize.y;
    key[kSharedKeys + 2] = spacing.x;
    key[kSharedKeys + 3] = spacing.y;
    key[kSharedKeys + 4] = float(startCorner);
    key[kSharedKeys + 5] = float(fillOrder);
    key[kSharedKeys + 6] = float(constraint);
    key[kSharedKeys + 7] = float(constraintCount);
}

// An unknown name or a non-string throws LoadError listing the accepted names, and `out` keeps its
// value.
void FieldCodec<GridLayout::Corner>::Read(const Json& j, GridLayout::Corner& out, LoadContext&) {
    detail::ReadEnumName(j, out, kCornerNames);
}
Json FieldCodec<GridLayout::Corner>::Write(GridLayout::Corner c) { return kCornerNames[size_t(c)]; }

void FieldCodec<GridLayout::Fill>::Read(const Json& j, GridLayout::Fill& out, LoadContext&) {
    detail::ReadEnumName(j, out, kFillNames);
}
Json FieldCodec<GridLayout::Fill>::Write(GridLayout::Fill f) { return kFillNames[size_t(f)]; }

void FieldCodec<GridLayout::Constraint>::Read(const Json& j, GridLayout::Constraint& out,
                                              LoadContext&) {
    detail::ReadEnumName(j, out, kConstraintNames);
}
Json FieldCodec<GridLayout::Constraint>::Write(GridLayout::Constraint c) {
    return kConstraintNames[size_t(c)];
}

}  // namespace engine
