// Recipes of the shared widgets: panel frame and ribbon, buttons, close button, stars, star bar,
// progress bars, switch, TV focus frame, level buttons and tabs, dashboard tile and section title.

#include <cmath>

#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// Margin kept free around raised shapes for their shadow.
constexpr double kPad = 6;

// The whole rim shape is filled first and the cream body is then painted over its middle, so the
// rim is simply what stays uncovered. The outer shape runs from y = 8 to c.h - 16: the larger gap
// below leaves room for a shadow that falls 6 units down.
void PanelFrame(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = 12, r = 46;
    const Rgba rim = c.ParamColour("rim", "panelRim");
    auto outer = [&](cairo_t* k) { RoundedRectPath(k, m, m - 4, c.w - 2 * m, c.h - 2 * m, r); };
    DropShadow(cr, outer, 0, 6, 10, c.Shadow(0.30));
    outer(cr);
    FillVertical(cr, m, c.h - m, Lighten(rim, 0.25), rim);
    const double b = 12;  // rim thickness
    auto body = [&](cairo_t* k) {
        // Inset and radius both change by b, which keeps the two outlines' corners concentric: 46
        // - 12 = 34. The rim therefore has to stay thinner than r.
        RoundedRectPath(k, m + b, m - 4 + b, c.w - 2 * (m + b), c.h - 2 * (m + b), r - b);
    };
    // A soft inner shadow under the rim makes the body look set in.
    Clipped(cr, body, [&] {
        SetColour(cr, c.Colour("cream"));
        cairo_paint(cr);
        // The shadow is cast by a slab lying across the top. It ends at y = 22, just 2 units below
        // the body's upper edge at 20, and the offset moves its shadow 2 further down. Running 50
        // units past both sides keeps its other edges out of sight, so only the lower one shows as
        // a soft band.
        DropShadow(
            cr, [&](cairo_t* k) { cairo_rectangle(k, -50, -50, c.w + 100, m - 4 + b + 2 + 50); }, 0,
            2, 6, Alpha(Darken(rim, 0.2), 0.35));
    });
    // The outline is stroked outside the clip, since a line is centred on its path and the clip
    // would cut off its outer half.
    body(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(Darken(rim, 0.15), 0.6));
    cairo_stroke(cr);
    outer(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Alpha(Darken(rim, 0.35), 0.5));
    cairo_stroke(cr);
}

// Paints the two tails first and the band over their inner ends. With c.w = 500, tail is 70: the
// left tail spans x = 6 to 118 while the band starts at 70, so 48 units are hidden behind it and
// no gap can open between them.
void Ribbon(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "coral");
    const double tail = c.w * 0.14, y0 = c.h * 0.18, bandH = c.h * 0.58;
    // The folded tails, behind and below the band.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? kPad : c.w - kPad - tail * 1.6;
        cairo_new_path(cr);
        if (side == 0) {
            cairo_move_to(cr, x, y0 + c.h * 0.2);
            cairo_line_to(cr, x + tail * 1.6, y0 + c.h * 0.2);
            cairo_line_to(cr, x + tail * 1.6, y0 + c.h * 0.2 + bandH);
            cairo_line_to(cr, x, y0 + c.h * 0.2 + bandH);
            // The swallowtail notch, 0.55 of a tail in from the outer end. The right side mirrors
            // it at 1.6 - 0.55 = 1.05, so the two factors have to change together.
            cairo_line_to(cr, x + tail * 0.55, y0 + c.h * 0.2 + bandH / 2);
        } else {
            cairo_move_to(cr, x, y0 + c.h * 0.2);
            cairo_line_to(cr, x + tail * 1.6, y0 + c.h * 0.2);
            cairo_line_to(cr, x + tail * 1.05, y0 + c.h * 0.2 + bandH / 2);
            cairo_line_to(cr, x + tail * 1.6, y0 + c.h * 0.2 + bandH);
            cairo_line_to(cr, x, y0 + c.h * 0.2 + bandH);
        }
        cairo_close_path(cr);
        SetColour(cr, Darken(base, 0.2));
        cairo_fill(cr);
    }
    CandyStyle s{.radius = 18, .lip = 7, .shadowBlur = 6, .shadowDy = 4, .shadowAlpha = 0.25};
    // The height includes the 7 units of the lip, which leaves a face of exactly bandH; the
    // stitching below is inset from that face by 8 at top and bottom.
    Candy(cr, tail, y0, c.w - 2 * tail, bandH + 7, base, c.Colour("shadow"), s);
    // Stitching along the band.
    cairo_set_line_width(cr, 2);
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    SetColour(cr, Rgba{1, 1, 1, 0.55});
    RoundedRectPath(cr, tail + 10, y0 + 8, c.w - 2 * tail - 20, bandH - 16, 12);
    cairo_stroke(cr);
    // The dash pattern is context state and would carry over to later strokes, so it is switched
    // back to solid lines.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The body starts 2 units from the top and ends 10 from the bottom, because the shadow drops
// downwards and needs its room there.
void Button(RecipeContext& c) {
    const Rgba base = c.ParamColour("colour", "leaf");
    CandyStyle s{.radius = c.Num("radius", 40), .lip = 9, .shadowBlur = 7, .shadowDy = 5};
    Candy(c.cr, kPad, 2, c.w - 2 * kPad, c.h - 12, base, c.Colour("shadow"), s);
}

// Built from stacked discs, largest first: paper border, dark lower edge, coloured face, gloss,
// cross. The radius comes from the width alone, so the sprite is expected to be about square; at
// 100 x 100 the disc has r = 42 and spans y = 6 to 90.
void CloseButton(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2 - 2, r = c.w / 2 - kPad - 2;
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r); }, 0, 4, 5, c.Shadow(0.3));
    CirclePath(cr, cx, cy, r);
    SetColour(cr, c.Colour("paper"));
    cairo_fill(cr);
    const Rgba base = c.ParamColour("colour", "coral");
    // This disc is 1 unit larger than the face and sits 2 lower, so it shows as a 3-unit crescent
    // at the bottom and is covered at the top.
    CirclePath(cr, cx, cy + 2, r - 5);
    SetColour(cr, Darken(base, 0.25));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r - 6);
    FillVertical(cr, cy - r, cy + r, Lighten(base, 0.2), base);
    EllipsePath(cr, cx, cy - r * 0.45, r * 0.55, r * 0.25);
    SetColour(cr, Rgba{1, 1, 1, 0.3});
    cairo_fill(cr);
    const double k = r * 0.36;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.24);
    // The first pass lays a dark copy of the cross 2.5 units lower and the second puts the
    // paper-coloured one over it, which makes the cross look raised.
    for (int pass = 0; pass < 2; ++pass) {
        const double dy = pass == 0 ? 2.5 : 0;
        cairo_move_to(cr, cx - k, cy - k + dy);
        cairo_line_to(cr, cx + k, cy + k + dy);
        cairo_move_to(cr, cx + k, cy - k + dy);
        cairo_line_to(cr, cx - k, cy + k + dy);
        SetColour(cr, pass == 0 ? Alpha(Darken(base, 0.4), 0.5) : c.Colour("paper"));
        cairo_stroke(cr);
    }
}

// An unearned star keeps the same geometry but takes the cloud colours, half the shadow strength
// and no glint, so both states can be swapped in place.
void Star(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const bool earned = c.Flag("earned", true);
    const double cx = c.w / 2, cy = c.h * 0.52, outer = c.w * 0.40, inner = outer * 0.5;
    const double round = c.w * 0.09;
    auto star = [&](cairo_t* k) { StarPath(k, cx, cy, outer, inner); };
    // The shadow's mask: a wide stroke with round joins softens the points, and preserving the
    // path keeps the star's interior in the mask along with its outline.
    auto rounded = [&](cairo_t* k) {
        star(k);
        cairo_set_line_width(k, round);
        cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(k);
    };
    const Rgba face = earned ? c.Colour("gold") : c.Colour("cloud");
    const Rgba edge = earned ? c.Colour("goldDeep") : c.Colour("cloudDeep");
    DropShadow(cr, rounded, 0, c.h * 0.04, c.w * 0.05, c.Shadow(earned ? 0.3 : 0.15));
    star(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, round + c.w * 0.03);
    SetColour(cr, edge);
    // The edge is stroked before the fill, which then covers the inner half of the line. Of its
    // 0.12 c.w width, 0.06 c.w stays visible outside, so a point reaches 0.46 c.w from the centre
    // and still fits the sprite.
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - outer, cy + outer, Lighten(face, 0.35), face);
    // Facets: the lower half of the star a touch darker, as if lit from above.
    Clipped(cr, star, [&] {
        cairo_move_to(cr, cx - outer, cy + outer * 0.05);
        cairo_line_to(cr, cx + outer, cy + outer * 0.05);
        cairo_line_to(cr, cx + outer, cy + outer);
        cairo_line_to(cr, cx - outer, cy + outer);
        cairo_close_path(cr);
        SetColour(cr, Alpha(Darken(face, 0.2), earned ? 0.25 : 0.15));
        cairo_fill(cr);
    });
    if (earned) {
        EllipsePath(cr, cx - outer * 0.18, cy - outer * 0.32, outer * 0.16, outer * 0.1);
        SetColour(cr, Rgba{1, 1, 1, 0.75});
        cairo_fill(cr);
    }
}

// The groove a bar runs in. It looks sunken because the shadow falls inside the pill, from a slab
// whose lower edge at y = 4 lies just under the pill's top at 2.
void BarTrack(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = (c.h - 4) / 2;
    auto pill = [&](cairo_t* k) { RoundedRectPath(k, 2, 2, c.w - 4, c.h - 4, r); };
    pill(cr);
    SetColour(cr, c.ParamColour("colour", "track"));
    cairo_fill(cr);
    Clipped(cr, pill, [&] {
        DropShadow(
            cr, [&](cairo_t* k) { cairo_rectangle(k, -20, -40, c.w + 40, 44); }, 0, 3, 3,
            c.Shadow(0.35));
    });
    pill(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Rgba{1, 1, 1, 0.8});
    cairo_stroke(cr);
}

// Unlike the track, the fill has no margin and reaches the full c.w by c.h. Its radius of half the
// height gives semicircular ends as long as the bar is at least as wide as it is high.
void BarFill(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "gold");
    const double r = c.h / 2;
    auto pill = [&](cairo_t* k) { RoundedRectPath(k, 0, 0, c.w, c.h, r); };
    pill(cr);
    FillVertical(cr, 0, c.h, Lighten(base, 0.3), Darken(base, 0.08));
    Clipped(cr, pill, [&] {
        RoundedRectPath(cr, r * 0.6, c.h * 0.14, c.w - r * 1.2, c.h * 0.3, c.h * 0.15);
        SetColour(cr, Rgba{1, 1, 1, 0.5});
        cairo_fill(cr);
    });
    pill(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Alpha(Darken(base, 0.3), 0.6));
    cairo_stroke(cr);
}

void SwitchTrack(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "leaf");
    const double r = (c.h - 8) / 2;
    auto pill = [&](cairo_t* k) { RoundedRectPath(k, 4, 3, c.w - 8, c.h - 8, r); };
    DropShadow(cr, pill, 0, 2, 3, c.Shadow(0.2));
    pill(cr);
    // Dark above and light below, the reverse of the raised shapes, so the track reads as hollow.
    FillVertical(cr, 3, c.h - 5, Darken(base, 0.12), Lighten(base, 0.12));
    Clipped(cr, pill, [&] {
        DropShadow(
            cr, [&](cairo_t* k) { cairo_rectangle(k, -20, -40, c.w + 40, 43); }, 0, 3, 4,
            Alpha(Darken(base, 0.5), 0.45));
    });
    pill(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(Darken(base, 0.3), 0.5));
    cairo_stroke(cr);
}

void SwitchBall(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2 - 1, r = c.w / 2 - 5;
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r); }, 0, 3, 4, c.Shadow(0.35));
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, c.Colour("paper"), c.Colour("cloud"));
    // With radius r - 1 and a width of 1.5, the light ring ends 0.25 inside the ball's edge and
    // never widens it.
    CirclePath(cr, cx, cy, r - 1);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_stroke(cr);
}

void FocusFrame(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba glow = c.ParamColour("colour", "focus");
    const double m = 16, r = 34;
    auto ring = [&](cairo_t* k) {
        RoundedRectPath(k, m, m, c.w - 2 * m, c.h - 2 * m, r);
        cairo_set_line_width(k, 10);
        cairo_stroke(k);
    };
    // The glow is the blurred ring, drawn twice for a bright core and a wide halo.
    auto ringFill = [&](cairo_t* k) {
        // Two nested outlines, 5 units outside and 5 inside the ring's centre line, cover the same
        // band as the 10-wide stroke. The even-odd rule keeps the middle open whichever way the
        // outlines run.
        RoundedRectPath(k, m - 5, m - 5, c.w - 2 * m + 10, c.h - 2 * m + 10, r + 5);
        RoundedRectPath(k, m + 5, m + 5, c.w - 2 * m - 10, c.h - 2 * m - 10, r - 5);
        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
    };
    Glow(cr, ringFill, 10, Alpha(glow, 0.9));
    // ringFill changes the fill rule on the context it is handed, so cairo's default is restored
    // here.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, glow);
    ring(cr);
    RoundedRectPath(cr, m, m, c.w - 2 * m, c.h - 2 * m, r);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 0.95});
    cairo_stroke(cr);
}

void LevelButton(RecipeContext& c) {
    const bool solved = c.Flag("solved", true);
    const Rgba base = solved ? c.Colour("levelSolved") : c.Colour("levelUnsolved");
    CandyStyle s{.radius = c.w * 0.26,
                 .lip = c.h * 0.07,
                 .shadowBlur = 5,
                 .shadowDy = 4,
                 .shadowAlpha = solved ? 0.3 : 0.18,
                 .gloss = solved ? 0.3 : 0.4};
    const double p = 5;
    if (solved) {
        // A golden rim around the face marks a solved level.
        cairo_t* cr = c.cr;
        // The rim spans x = 3 to c.w - 3 and the solved face 9 to c.w - 9, which leaves 6 units of
        // gold at the sides and 5 at top and bottom.
        auto rim = [&](cairo_t* k) {
            RoundedRectPath(k, p - 2, p - 3, c.w - 2 * p + 4, c.h - 2 * p + 4, s.radius + 2);
        };
        DropShadow(cr, rim, 0, 4, 5, c.Shadow(0.3));
        rim(cr);
        FillVertical(cr, 0, c.h, Lighten(c.Colour("gold"), 0.3), c.Colour("goldDeep"));
        // The rim has already cast the shadow; a second one from the face would darken the gold.
        s.shadowAlpha = 0;
        Candy(cr, p + 4, p + 2, c.w - 2 * p - 8, c.h - 2 * p - 6, base, c.Colour("shadow"), s);
    } else {
        Candy(c.cr, p, p, c.w - 2 * p, c.h - 2 * p, base, c.Colour("shadow"), s);
    }
}

void Tab(RecipeContext& c) {
    const Rgba base = c.ParamColour("colour", "grape");
    CandyStyle s{.radius = c.h * 0.4, .lip = 6, .shadowBlur = 5, .shadowDy = 3};
    Candy(c.cr, kPad, 3, c.w - 2 * kPad, c.h - 10, base, c.Colour("shadow"), s);
}

void Tile(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = 10, r = 40;
    auto card = [&](cairo_t* k) { RoundedRectPath(k, m, m - 4, c.w - 2 * m, c.h - 2 * m, r); };
    DropShadow(cr, card, 0, 7, 10, c.Shadow(0.25));
    card(cr);
    FillVertical(cr, m, c.h - m, c.Colour("paper"), c.Colour("cream"));
    // The name strip at the bottom, where the tile's label sits.
    const double strip = c.Num("strip", 78);
    Clipped(cr, card, [&] {
        // The strip is 10 units taller than needed and as wide as the sprite; the clip trims it to
        // the card's rounded bottom corners.
        cairo_rectangle(cr, 0, c.h - m - 4 - strip, c.w, strip + 10);
        SetColour(cr, Alpha(c.Colour("sunny"), 0.16));
        cairo_fill(cr);
    });
    card(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Alpha(c.Colour("panelRim"), 0.7));
    cairo_stroke(cr);
}

void SectionTitle(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "sunny");
    CandyStyle s{.radius = (c.h - 14) / 2, .lip = 7, .shadowBlur = 6, .shadowDy = 4};
    Candy(cr, kPad + 30, 4, c.w - 2 * kPad - 60, c.h - 14, base, c.Colour("shadow"), s);
    // Two little stars at the ends frame the title text.
    for (int side = 0; side < 2; ++side) {
        // The stars are centred on the bar's two ends. Each reaches 26 + 3 = 29 units out with its
        // border, so the 36-unit inset leaves 7 free at the sprite's edge.
        const double x = side == 0 ? kPad + 30 : c.w - kPad - 30;
        const double y = (c.h - 14) / 2 + 2;
        auto star = [&](cairo_t* k) { StarPath(k, x, y, 26, 13); };
        DropShadow(cr, star, 0, 3, 3, c.Shadow(0.25));
        star(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 6);
        SetColour(cr, c.Colour("paper"));
        cairo_stroke_preserve(cr);
        FillVertical(cr, y - 26, y + 26, Lighten(c.Colour("gold"), 0.3), c.Colour("gold"));
    }
}

}  // namespace

// Stands outside the unnamed namespace so that other sources can call it; the recipes are in the
// table only once that has happened. The strings are the lookup keys, so renaming one breaks
// whatever asks for it by name.
void AddWidgetRecipes(RecipeTable& t) {
    t["panel_frame"] = PanelFrame;
    t["ribbon"] = Ribbon;
    t["button"] = Button;
    t["close_button"] = CloseButton;
    t["star"] = Star;
    t["bar_track"] = BarTrack;
    t["bar_fill"] = BarFill;
    t["switch_track"] = SwitchTrack;
    t["switch_ball"] = SwitchBall;
    t["focus_frame"] = FocusFrame;
    t["level_button"] = LevelButton;
    t["tab"] = Tab;
    t["tile"] = Tile;
    t["section_title"] = SectionTitle;
}

}  // namespace artgen
