// Region flags, drawn as plain vector shapes in a rounded card with a light gloss. Proportions
// follow each flag's layout, fitted to one 3:2 card so that the flags line up in a list.

#include <cmath>
#include <stdexcept>
#include <string>

#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// Dereferences the parse result unchecked, so pass only literals that ParseHex accepts.
Rgba H(const char* hex) {
    return *ParseHex(hex);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, Rgba c) {
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, c);
    cairo_fill(cr);
}

// Splits the card into equal bands, left to right or top to bottom. Each band is 0.5 units too
// long so that it runs under the next one and no seam shows: with w = 90 and three colours, bands
// start at 0, 30 and 60 and are 30.5 wide. The last band's excess is cut by the clip in Flag.
void Stripes(cairo_t* cr, double w, double h, bool vertical, std::initializer_list<Rgba> cols) {
    const double n = static_cast<double>(cols.size());
    int i = 0;
    for (Rgba c : cols) {
        if (vertical) {
            Rect(cr, i * w / n, 0, w / n + 0.5, h, c);
        } else {
            Rect(cr, 0, i * h / n, w, h / n + 0.5, c);
        }
        ++i;
    }
}

// Even stripes are red, so the first and the thirteenth both are. The extra 0.3 hides seams
// between neighbours.
void Us(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 13; ++i)
        Rect(cr, 0, i * h / 13, w, h / 13 + 0.3, i % 2 ? H("#FFFFFF") : H("#B22234"));
    // 7/13 of the height makes the blue field end exactly where the seventh stripe does.
    const double cw = w * 0.42, ch = h * 7 / 13;
    Rect(cr, 0, 0, cw, ch, H("#3C3B6E"));
    SetColour(cr, H("#FFFFFF"));
    // Rows alternate six and five stars: 5 x 6 + 4 x 5 = 50. Six-star rows sit at 0.5/6, 1.5/6 and
    // so on of the field's width, five-star rows at 1/6 to 5/6, halfway between them.
    for (int row = 0; row < 9; ++row) {
        const int n = row % 2 ? 5 : 6;
        for (int k = 0; k < n; ++k) {
            const double x = cw * (row % 2 ? (k + 1) : (k + 0.5)) / 6;
            const double y = ch * (row + 0.75) / 10;
            StarPath(cr, x, y, h * 0.028, h * 0.012);
        }
    }
    // Each star is a sub-path of its own, so one fill paints all fifty.
    cairo_fill(cr);
}

// Painted in layers from the back: blue field, white and red diagonals, then the white and red
// upright crosses, which cover the place where the diagonals meet.
void Uk(cairo_t* cr, double w, double h) {
    Rect(cr, 0, 0, w, h, H("#012169"));
    // Square caps carry the diagonals past the card's corners; butt caps would leave blue notches
    // there.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    auto diagonals = [&](double width, Rgba c) {
        cairo_set_line_width(cr, width);
        SetColour(cr, c);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, h);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, 0, h);
        cairo_stroke(cr);
    };
    diagonals(h * 0.2, H("#FFFFFF"));
    // The red saltire is offset clockwise in each arm, as on the real flag.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, h * 0.066);
    SetColour(cr, H("#C8102E"));
    const double o = h * 0.033;
    cairo_move_to(cr, 0, 0 + o);
    cairo_line_to(cr, w / 2, h / 2 + o);
    cairo_move_to(cr, w / 2, h / 2 - o);
    cairo_line_to(cr, w, h - o);
    cairo_move_to(cr, w, 0 + o);
    cairo_line_to(cr, w / 2, h / 2 + o);
    cairo_move_to(cr, w / 2, h / 2 - o);
    cairo_line_to(cr, 0, h - o);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The white bars are h/3 thick and the red ones h/5, which leaves a white border of h/15 on
    // both sides of the red.
    Rect(cr, 0, h * 0.5 - h / 6, w, h / 3, H("#FFFFFF"));
    Rect(cr, w * 0.5 - h / 6, 0, h / 3, h, H("#FFFFFF"));
    Rect(cr, 0, h * 0.5 - h * 0.1, w, h * 0.2, H("#C8102E"));
    Rect(cr, w * 0.5 - h * 0.1, 0, h * 0.2, h, H("#C8102E"));
}

void Es(cairo_t* cr, double w, double h) {
    Rect(cr, 0, 0, w, h, H("#AA151B"));
    // The yellow band takes the middle half, leaving a red quarter above and below.
    Rect(cr, 0, h / 4, w, h / 2, H("#F1BF00"));
    // A much simplified crest: crown and shield, enough to read as the flag at icon size.
    const double cx = w * 0.3, cy = h * 0.5, s = h * 0.3;
    RoundedRectPath(cr, cx - s * 0.38, cy - s * 0.3, s * 0.76, s * 0.8, s * 0.3);
    SetColour(cr, H("#AD1519"));
    // Keeps the shield's path so that the stroke can outline the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.08);
    SetColour(cr, H("#C8A200"));
    cairo_stroke(cr);
    RoundedRectPath(cr, cx - s * 0.3, cy - s * 0.56, s * 0.6, s * 0.2, s * 0.06);
    SetColour(cr, H("#C8A200"));
    cairo_fill(cr);
    // The two pillars mirror each other about cx: one spans -0.68 s to -0.54 s, the other 0.54 s
    // to 0.68 s.
    Rect(cr, cx - s * 0.68, cy - s * 0.3, s * 0.14, s * 0.8, H("#E0D9C8"));
    Rect(cr, cx + s * 0.54, cy - s * 0.3, s * 0.14, s * 0.8, H("#E0D9C8"));
}

void Cn(cairo_t* cr, double w, double h) {
    Rect(cr, 0, 0, w, h, H("#EE1C25"));
    const double u = h / 20;  // the flag's layout grid: 30 x 20
    // Centres the 30-unit grid when the card is not exactly 3:2; at 300 x 200, u is 10 and ox is
    // 0.
    const double ox = (w - 30 * u) / 2;
    SetColour(cr, H("#FFDE00"));
    // An inner radius of 0.382 times the outer one gives a five-pointed star with straight edges
    // running from tip to tip.
    StarPath(cr, ox + 5 * u, 5 * u, 3 * u, 3 * u * 0.382);
    cairo_fill(cr);
    const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const auto& p : small) {
        // Each small star points one tip at the big star's centre.
        const double a = std::atan2(5 - p[1], 5 - p[0]) * 180 / M_PI + 90;
        // The angle is in degrees. atan2 gives the direction to the big star's centre at (5, 5),
        // and the added 90 is there because an unrotated star points up. For the star at (10, 2)
        // that is about 149 + 90 = 239.
        StarPath(cr, ox + p[0] * u, p[1] * u, u, u * 0.382, 5, a);
        cairo_fill(cr);
    }
}

void Jp(cairo_t* cr, double w, double h) {
    Rect(cr, 0, 0, w, h, H("#FFFFFF"));
    CirclePath(cr, w / 2, h / 2, h * 0.3);
    SetColour(cr, H("#BC002D"));
    cairo_fill(cr);
}

// Draws three stacked bars centred on (cx, cy); `angle` is in radians, and solid[i] false splits
// bar i in the middle. Bars are 1.5 thicknesses apart: with bar = 4 they span -8 to -4, -2 to 2
// and 4 to 8 in local y.
void Trigram(cairo_t* cr, double cx, double cy, double angle, double len, double bar,
             const bool solid[3]) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    SetColour(cr, H("#000000"));
    for (int i = 0; i < 3; ++i) {
        const double y = (i - 1) * bar * 1.5 - bar / 2;
        if (solid[i]) {
            cairo_rectangle(cr, -len / 2, y, len, bar);
        } else {
            const double gap = bar * 0.5;
            cairo_rectangle(cr, -len / 2, y, len / 2 - gap / 2, bar);
            cairo_rectangle(cr, gap / 2, y, len / 2 - gap / 2, bar);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void Kr(cairo_t* cr, double w, double h) {
    Rect(cr, 0, 0, w, h, H("#FFFFFF"));
    const double cx = w / 2, cy = h / 2, r = h / 4;
    // The slope of a 3:2 card's diagonal, about 33.7 degrees. It is fixed, not taken from w and h.
    const double tilt = std::atan2(2.0, 3.0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // The whole disc goes down in blue first; the red shape then covers part of it.
    CirclePath(cr, 0, 0, r);
    SetColour(cr, H("#0047A0"));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, M_PI, 2 * M_PI);
    cairo_arc(cr, r / 2, 0, r / 2, 0, M_PI);
    cairo_arc_negative(cr, -r / 2, 0, r / 2, 0, M_PI);
    cairo_close_path(cr);
    SetColour(cr, H("#CD2E3A"));
    cairo_fill(cr);
    cairo_restore(cr);
    // The four trigrams on the diagonals, bars across the diagonal.
    const double dist = h * 0.42, len = h / 4.2, bar = h / 26;
    // True is an unbroken bar, false a split one, listed in the order Trigram stacks them.
    const bool geon[3] = {true, true, true}, gon[3] = {false, false, false};
    const bool gam[3] = {false, true, false}, ri[3] = {true, false, true};
    const double d = std::atan2(2.0, 3.0);
    Trigram(cr, cx - dist * std::cos(d), cy - dist * std::sin(d), -d + M_PI / 2, len, bar, geon);
    Trigram(cr, cx + dist * std::cos(d), cy + dist * std::sin(d), -d + M_PI / 2, len, bar, gon);
    Trigram(cr, cx + dist * std::cos(d), cy - dist * std::sin(d), d + M_PI / 2, len, bar, gam);
    Trigram(cr, cx - dist * std::cos(d), cy + dist * std::sin(d), d + M_PI / 2, len, bar, ri);
}

// Draws one card for every region: shadow, flag artwork clipped to the card, gloss, then rim. A
// code that matches no branch ends in the throw.
void Flag(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const std::string code = c.Text("code", "");
    // The card is raised by 2 units, giving margins of 4 above and 8 below, which leaves more room
    // for the shadow that falls downwards.
    const double m = 6, x = m, y = m - 2, w = c.w - 2 * m, h = c.h - 2 * m;
    const double r = h * 0.14;
    auto card = [&](cairo_t* k) { RoundedRectPath(k, x, y, w, h, r); };
    DropShadow(cr, card, 0, 3, 4, c.Shadow(0.28));
    Clipped(cr, card, [&] {
        // Lets the flag functions draw from (0, 0) to (w, h). The restore also undoes line caps
        // and widths they leave set, and must come before the gloss, which uses the sprite's own
        // coordinates.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (code == "US")
            Us(cr, w, h);
        else if (code == "UK")
            Uk(cr, w, h);
        else if (code == "IT")
            Stripes(cr, w, h, true, {H("#009246"), H("#FFFFFF"), H("#CE2B37")});
        else if (code == "FR")
            Stripes(cr, w, h, true, {H("#0055A4"), H("#FFFFFF"), H("#EF4135")});
        else if (code == "ES")
            Es(cr, w, h);
        else if (code == "RU")
            Stripes(cr, w, h, false, {H("#FFFFFF"), H("#0039A6"), H("#D52B1E")});
        else if (code == "CN")
            Cn(cr, w, h);
        else if (code == "JP")
            Jp(cr, w, h);
        else if (code == "KR")
            Kr(cr, w, h);
        else
            throw std::runtime_error("no flag for region \"" + code + "\"");
        cairo_restore(cr);
        cairo_rectangle(cr, x, y, w, h * 0.5);
        FillVertical(cr, y, y + h * 0.5, Rgba{1, 1, 1, 0.28}, Rgba{1, 1, 1, 0});
    });
    // The path is inset by half the line width, so the 2-unit stroke reaches the card's edge
    // without crossing it. The radius shrinks by the same 1 unit to keep the corners concentric.
    RoundedRectPath(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Rgba{0, 0, 0, 0.12});
    cairo_stroke(cr);
}

}  // namespace

// One recipe serves all flags; the "code" parameter picks which one is drawn.
void AddFlagRecipes(RecipeTable& t) {
    t["flag"] = Flag;
}

}  // namespace artgen
