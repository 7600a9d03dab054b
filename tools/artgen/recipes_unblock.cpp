// The sliding-block game: the wooden tray of the 6 x 6 board with its exit under the bee's
// column, a sample layout of blocks for the main menu, and the bee herself.

#include <cmath>

#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

Rgba Hex(const char* hex) {
    return *ParseHex(hex);
}

constexpr int kSize = 6;
constexpr int kExitColumn = 3;

// The tray: a raised wooden frame, the sunken floor with its cell grooves, and the gap in the
// bottom rail under column 3 where the bee leaves. Cells are `cell` units, the frame `rim`.
void TrayAt(RecipeContext& c, double cell, double rim) {
    cairo_t* cr = c.cr;
    const double side = cell * kSize + 2 * rim;
    const double x0 = (c.w - side) / 2, y0 = (c.h - side) / 2;
    const Rgba wood = c.ParamColour("wood", "#C98A4B");
    Candy(cr, x0, y0, side, side, wood, Darken(wood, 0.3),
          CandyStyle{.radius = rim * 0.9, .lip = 8, .shadowBlur = 10, .shadowDy = 8, .gloss = 0.2});
    const double fx = x0 + rim, fy = y0 + rim, fs = cell * kSize;
    RoundedRectPath(cr, fx, fy, fs, fs, cell * 0.18);
    FillVertical(cr, fy, fy + fs, Hex("#F6E3C4"), Hex("#EBCFA3"));
    // Grooves between the cells, faint so the blocks stand out.
    SetColour(cr, Alpha(Darken(wood, 0.2), 0.22));
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < kSize; ++i) {
        cairo_move_to(cr, fx + i * cell, fy + 6);
        cairo_line_to(cr, fx + i * cell, fy + fs - 6);
        cairo_move_to(cr, fx + 6, fy + i * cell);
        cairo_line_to(cr, fx + fs - 6, fy + i * cell);
    }
    cairo_stroke(cr);
    // The exit: the bottom rail is cut under the bee's column.
    const double ex = fx + kExitColumn * cell + 6;
    RoundedRectPath(cr, ex, fy + fs - 4, cell - 12, rim + 10, 8);
    FillVertical(cr, fy + fs, fy + fs + rim + 8, Hex("#EBCFA3"), Hex("#FFF4D6"));
    SetColour(cr, Hex("#E0A526"));
    cairo_set_line_width(cr, 5);
    const double ax = ex + (cell - 12) / 2, ay = fy + fs + rim * 0.2;
    cairo_move_to(cr, ax - 14, ay - 6);
    cairo_line_to(cr, ax, ay + 8);
    cairo_line_to(cr, ax + 14, ay - 6);
    cairo_stroke(cr);
}

// A block covering cells (col, row) .. (col + w - 1, row + h - 1) of a tray drawn with TrayAt.
void BlockAt(RecipeContext& c, double cell, double rim, int col, int row, int w, int h, Rgba base) {
    const double side = cell * kSize + 2 * rim;
    const double fx = (c.w - side) / 2 + rim, fy = (c.h - side) / 2 + rim;
    const double pad = cell * 0.07;
    Candy(c.cr, fx + col * cell + pad, fy + row * cell + pad, w * cell - 2 * pad,
          h * cell - 2 * pad, base, Darken(base, 0.32),
          CandyStyle{.radius = cell * 0.2, .lip = cell * 0.08, .shadowBlur = 4, .shadowDy = 3});
}

// The bee, facing down (towards the exit), centred at (cx, cy), `r` the body's half width.
void BeeAt(cairo_t* cr, double cx, double cy, double r) {
    // Wings behind the body.
    for (int s : {-1, 1}) {
        EllipsePath(cr, cx + s * r * 0.95, cy - r * 0.35, r * 0.7, r * 0.5);
        SetColour(cr, Alpha(Hex("#FFFFFF"), 0.85));
        cairo_fill_preserve(cr);
        SetColour(cr, Hex("#9CC7E8"));
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
    }
    // The striped body.
    const auto body = [&](cairo_t* q) { EllipsePath(q, cx, cy, r * 0.78, r * 1.05); };
    DropShadow(cr, body, 0, r * 0.08, r * 0.12, Alpha(Hex("#5A3A10"), 0.35));
    body(cr);
    SetColour(cr, Hex("#FFC93C"));
    cairo_fill(cr);
    Clipped(cr, body, [&] {
        SetColour(cr, Hex("#3B2A1A"));
        for (double y : {-0.3, 0.2, 0.7}) {
            cairo_rectangle(cr, cx - r, cy + y * r, 2 * r, r * 0.22);
            cairo_fill(cr);
        }
        body(cr);
        FillRadial(cr, cx - r * 0.3, cy - r * 0.5, r * 0.6, Alpha(Hex("#FFFFFF"), 0.45),
                   Alpha(Hex("#FFFFFF"), 0));
    });
    // The face, at the lower end.
    const double fy = cy + r * 0.62;
    for (int s : {-1, 1}) {
        CirclePath(cr, cx + s * r * 0.28, fy - r * 0.12, r * 0.1);
        SetColour(cr, Hex("#3B2A1A"));
        cairo_fill(cr);
    }
    // Feelers on top.
    SetColour(cr, Hex("#3B2A1A"));
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, cx + s * r * 0.2, cy - r * 0.95);
        cairo_curve_to(cr, cx + s * r * 0.3, cy - r * 1.3, cx + s * r * 0.55, cy - r * 1.35,
                       cx + s * r * 0.6, cy - r * 1.45);
        cairo_stroke(cr);
    }
}

// The empty tray alone: the playing area, until blocks are drawn on it.
void Tray(RecipeContext& c) {
    TrayAt(c, c.Num("cell", 90), c.Num("rim", 30));
}

// The main menu's picture: the tray with level 1's layout and the bee about to leave.
void TrayWithBlocks(RecipeContext& c) {
    const double cell = c.Num("cell", 70), rim = c.Num("rim", 24);
    TrayAt(c, cell, rim);
    const Rgba blue = Hex("#5AA9E6"), green = Hex("#7BC96F"), coral = Hex("#F28C6B");
    BlockAt(c, cell, rim, 0, 0, 2, 1, blue);
    BlockAt(c, cell, rim, 4, 1, 2, 1, blue);
    BlockAt(c, cell, rim, 2, 2, 2, 1, green);
    BlockAt(c, cell, rim, 1, 3, 1, 3, coral);
    BlockAt(c, cell, rim, 3, 4, 2, 1, green);
    const double side = cell * kSize + 2 * rim;
    const double fx = (c.w - side) / 2 + rim, fy = (c.h - side) / 2 + rim;
    BeeAt(c.cr, fx + 3.5 * cell, fy + cell, cell * 0.42);
}

void Bee(RecipeContext& c) {
    BeeAt(c.cr, c.w / 2, c.h * 0.55, std::min(c.w, c.h) * 0.3);
}

void AddUnblockRecipes(RecipeTable& table) {
    table["unblock_tray"] = Tray;
    table["unblock_tray_blocks"] = TrayWithBlocks;
    table["unblock_bee"] = Bee;
}

const RecipeFile kUnblock(AddUnblockRecipes);

}  // namespace

}  // namespace artgen
