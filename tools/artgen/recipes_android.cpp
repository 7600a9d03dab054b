// Recipes of the Android package's own pictures: the launcher icon (drawn once per screen
// density) and the TV launcher's banner. Both carry the collection's mark: a candy tile with a
// bold "Q", a few of the toys beside it on the banner.

#include <algorithm>
#include <cmath>
#include <string>

#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// The mark: a glossy rounded tile with the letter, centred at (cx, cy), `side` units wide.
void Mark(RecipeContext& c, double cx, double cy, double side) {
    cairo_t* cr = c.cr;
    const double x = cx - side / 2, y = cy - side / 2;
    CandyStyle cs{.radius = side * 0.24,
                  .lip = side * 0.06,
                  .shadowBlur = side * 0.04,
                  .shadowDy = side * 0.03,
                  .gloss = 0.3};
    Candy(cr, x, y, side, side, c.ParamColour("tile", "orange"), c.Colour("shadow"), cs);
    TextStyle s{.size = side * 0.66,
                .bold = true,
                .fill = c.Colour("paper"),
                .outline = side * 0.08,
                .outlineColour = c.Colour("ink"),
                .shadowDy = side * 0.025,
                .shadow = c.Shadow(0.35)};
    DrawText(cr, c.fonts, "Q", cx, cy - side * 0.03, s);
    Sparkle(cr, x + side * 0.8, y + side * 0.2, side * 0.09, c.Colour("gold"));
}

// A square icon: the mark fills it with a small margin, since launchers draw the picture as it
// is on older systems and crop it to a circle or squircle on newer ones.
void LauncherIcon(RecipeContext& c) {
    const double side = std::min(c.w, c.h) * 0.86;
    Mark(c, c.w / 2, c.h / 2 - side * 0.02, side);
}

// The TV launcher's banner (320 x 180 units): the sky-to-blush backdrop, the mark at the left,
// the name at the right over a meadow with a wood cube, a smiley and bubbles.
void TvBanner(RecipeContext& c) {
    cairo_t* cr = c.cr;
    RoundedRectPath(cr, 0, 0, c.w, c.h, c.h * 0.08);
    FillVertical(cr, 0, c.h, c.Colour("bgTop"), c.Colour("bgBottom"));
    Cloud(cr, c.w * 0.62, c.h * 0.18, c.h * 0.5, Rgba{1, 1, 1, 0.85});
    Cloud(cr, c.w * 0.9, c.h * 0.3, c.h * 0.34, Rgba{1, 1, 1, 0.7});
    // Meadow along the bottom edge.
    cairo_move_to(cr, 0, c.h * 0.8);
    cairo_curve_to(cr, c.w * 0.3, c.h * 0.7, c.w * 0.6, c.h * 0.88, c.w, c.h * 0.76);
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    FillVertical(cr, c.h * 0.7, c.h, Lighten(c.Colour("leaf"), 0.25), c.Colour("leaf"));

    const double side = c.h * 0.62;
    Mark(c, c.h * 0.48, c.h * 0.46, side);

    const std::string name = c.Text("text", "Quova");
    TextStyle s{.size = c.h * 0.34,
                .bold = true,
                .fill = c.ParamColour("title", "berry"),
                .outline = c.h * 0.05,
                .outlineColour = c.Colour("paper"),
                .shadowDy = c.h * 0.015,
                .shadow = c.Shadow(0.3)};
    const double left = c.h * 0.9, right = c.w - c.h * 0.08;
    s.size = FitSize(cr, c.fonts, name, s, right - left);
    DrawText(cr, c.fonts, name, (left + right) / 2, c.h * 0.42, s);

    WoodCube(cr, c.w * 0.6, c.h * 0.8, c.h * 0.16, -6, c.Colour("wood"));
    Smiley(cr, c.w * 0.76, c.h * 0.79, c.h * 0.09, c.h * 0.085, c.Colour("gold"), c.Colour("ink"));
    Bubble(cr, c.w * 0.89, c.h * 0.72, c.h * 0.05, c.Colour("sky"));
    Bubble(cr, c.w * 0.94, c.h * 0.62, c.h * 0.035, c.Colour("sky"));
}

void AddAndroidRecipes(RecipeTable& t) {
    t["android_launcher_icon"] = LauncherIcon;
    t["android_tv_banner"] = TvBanner;
}

}  // namespace

const RecipeFile kAndroid(AddAndroidRecipes);

}  // namespace artgen
