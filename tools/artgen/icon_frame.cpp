/*
 * Draws the shared backdrop of icons and a small television ornament. The frame works from back to
 * front: shadow, gradient square, the caller's content, gloss, then rim. Content and gloss share
 * one clip, while the rim is stroked after it and lies on top of both.
 */
#include "icon_frame.h"

#include "paint.h"

namespace artgen {

void IconFrame(RecipeContext& c, const std::function<void(cairo_t*)>& content) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    // Width and height scale separately, so a sprite that is not square stretches the frame and
    // its content.
    cairo_scale(cr, c.w / kIconUnits, c.h / kIconUnits);
    const double m = 10, r = 58, size = kIconUnits - 2 * m;
    // The square spans 7 to 243 vertically, leaving 13 units free below it and 7 above.
    auto square = [&](cairo_t* k) { RoundedRectPath(k, m, m - 3, size, size, r); };
    DropShadow(cr, square, 0, 6, 8, c.Shadow(0.3));
    square(cr);
    FillVertical(cr, m, m + size, c.ParamColour("top", "sky"), c.ParamColour("bottom", "ocean"));
    Clipped(cr, square, [&] {
        // Restoring undoes the content's state changes before the gloss is drawn.
        cairo_save(cr);
        content(cr);
        cairo_restore(cr);
        // Gloss over the upper part, fading out.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, kIconUnits, 0);
        cairo_line_to(cr, kIconUnits, kIconUnits * 0.3);
        cairo_curve_to(cr, kIconUnits * 0.6, kIconUnits * 0.42, kIconUnits * 0.3, kIconUnits * 0.4,
                       0, kIconUnits * 0.46);
        cairo_close_path(cr);
        FillVertical(cr, 0, kIconUnits * 0.46, Rgba{1, 1, 1, 0.2}, Rgba{1, 1, 1, 0.02});
    });
    // Inset by 3 on every side of the square; half of the 4-wide stroke goes outwards, so the rim
    // stays 1 unit inside the edge.
    RoundedRectPath(cr, m + 3, m, size - 6, size - 6, r - 3);
    cairo_set_line_width(cr, 4);
    SetColour(cr, Rgba{1, 1, 1, 0.45});
    cairo_stroke(cr);
    cairo_restore(cr);
}

// (cx, cy) is the centre of the screen body alone: with w = 100 the body is 72 high and the
// antennae rise 28 above it. They are drawn first so that the body covers their feet. The context
// must arrive without a pending path, which the first stroke would include.
void TvBadge(RecipeContext& c, double cx, double cy, double w) {
    cairo_t* cr = c.cr;
    const double h = w * 0.72;
    auto body = [&](cairo_t* k) { RoundedRectPath(k, cx - w / 2, cy - h / 2, w, h, w * 0.18); };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, w * 0.07);
    SetColour(cr, c.Colour("paper"));
    cairo_move_to(cr, cx - w * 0.05, cy - h / 2);
    cairo_line_to(cr, cx - w * 0.25, cy - h / 2 - w * 0.28);
    cairo_move_to(cr, cx + w * 0.05, cy - h / 2);
    cairo_line_to(cr, cx + w * 0.25, cy - h / 2 - w * 0.28);
    cairo_stroke(cr);
    DropShadow(cr, body, 0, w * 0.05, w * 0.06, c.Shadow(0.35));
    body(cr);
    SetColour(cr, c.Colour("paper"));
    cairo_fill(cr);
    RoundedRectPath(cr, cx - w / 2 + w * 0.09, cy - h / 2 + w * 0.09, w - w * 0.18, h - w * 0.18,
                    w * 0.11);
    FillVertical(cr, cy - h / 2, cy + h / 2, Lighten(c.Colour("grape"), 0.2), c.Colour("grape"));
    TextStyle ts{.size = h * 0.46, .bold = true, .fill = c.Colour("paper")};
    DrawText(cr, c.fonts, "TV", cx, cy, ts);
}

}  // namespace artgen
