#pragma once
// Places children in a grid of equal cells (a level selector's buttons, a dashboard's icons).
//
// Every placed child is sized to `cellSize`; cells are `spacing` apart and the grid starts at
// `startCorner` inside the padding. The constraint fixes either the number of columns (rows grow
// with the children) or the number of rows (columns grow). Children fill the grid row by row or
// column by column in sibling order. When the block of cells is smaller than the space inside the
// padding, `childAlignment` places it. fitContent grows the rectangle along the growing axis
// (its height with fixed columns, its width with fixed rows). Units are canvas units.

#include "engine/ui/layout_group.h"

namespace engine {

class GridLayout : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Fill : uint8_t { ByRow, ByColumn };
    enum class Constraint : uint8_t { FixedColumns, FixedRows };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Fill fillOrder = Fill::ByRow;
    Constraint constraint = Constraint::FixedColumns;
    // Columns or rows, as the constraint says; values below 1 count as 1.
    int constraintCount = 3;

    // The column and row (from the start corner) of the child at `index` of `count`.
    struct Cell {
        int column = 0, row = 0;
    };
    Cell CellOf(int index, int count) const;

protected:
    Vec2 Arrange(const std::vector<Item>& items, Vec2 size) override;
    bool GrowsVertically() const override { return constraint == Constraint::FixedColumns; }
    void WriteSettings(SettingsKey& key) const override;
};

template <>
struct FieldCodec<GridLayout::Corner> {
    static void Read(const Json& j, GridLayout::Corner& out, LoadContext& ctx);
    static Json Write(GridLayout::Corner c);
};
template <>
struct FieldCodec<GridLayout::Fill> {
    static void Read(const Json& j, GridLayout::Fill& out, LoadContext& ctx);
    static Json Write(GridLayout::Fill f);
};
template <>
struct FieldCodec<GridLayout::Constraint> {
    static void Read(const Json& j, GridLayout::Constraint& out, LoadContext& ctx);
    static Json Write(GridLayout::Constraint c);
};

}  // namespace engine
