// The love-letter toy: pastel envelopes seen from above (a closed flap and a seal, a stamp or
// airmail stripes), the heart that sits on the love letter, the tip card that shows which picture
// to look for, and the warm wooden desk they lie on. Light from the upper left, like every toy.

#include <cmath>
#include <string>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// A small flower of five round petals, for wax seals.
void Blossom(cairo_t* cr, double cx, double cy, double r, Rgba petal, Rgba heart) {
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        CirclePath(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.45);
    }
    SetColour(cr, petal);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r * 0.32);
    SetColour(cr, heart);
    cairo_fill(cr);
}

// One envelope filling the sprite less `margin` units for its shadow: the paper with a soft
// gradient, the back's side folds, the closed top flap with a crisp edge and, by `deco`, a wax
// seal on the flap's tip ("seal"), a postage stamp in the upper right ("stamp") or an airmail
// border ("stripes").
void LoveEnvelope(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = c.Num("margin", 12);
    const double x = m, y = m * 0.6, w = c.w - 2 * m, h = c.h - 2 * m;
    const double r = std::min(w, h) * 0.09;
    const Rgba paper = c.ParamColour("paper", "cream");
    const Rgba accent = c.ParamColour("accent", "berry");
    const std::string deco = c.Text("deco", "seal");
    auto body = [&](cairo_t* q) { RoundedRectPath(q, x, y, w, h, r); };

    DropShadow(cr, body, m * 0.15, m * 0.45, m * 0.45, c.Shadow(0.3));
    body(cr);
    FillVertical(cr, y, y + h, Lighten(paper, 0.35), paper);

    Clipped(cr, body, [&] {
        // The lower folds meeting under the flap, a shade darker than the paper.
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + w / 2, y + h * 0.46);
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
        FillVertical(cr, y + h * 0.46, y + h, Darken(paper, 0.03), Darken(paper, 0.08));
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + w / 2, y + h * 0.46);
        cairo_line_to(cr, x + w, y + h);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, Alpha(Darken(paper, 0.3), 0.35));
        cairo_stroke(cr);

        if (deco == "stripes") {
            // Airmail border: short slanted bars in the accent and a second colour.
            const Rgba second = c.ParamColour("accent2", "sky");
            const double band = std::min(w, h) * 0.075, step = band * 1.6;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_rectangle(cr, x + band, y + band, w - 2 * band, h - 2 * band);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            int k = 0;
            for (double s = -h; s < w + h; s += step, ++k) {
                cairo_move_to(cr, x + s, y);
                cairo_line_to(cr, x + s + step * 0.5, y);
                cairo_line_to(cr, x + s + step * 0.5 - h, y + h);
                cairo_line_to(cr, x + s - h, y + h);
                cairo_close_path(cr);
                SetColour(cr, Alpha(k % 2 ? second : accent, 0.85));
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }

        // The top flap, closed: a rounded triangle down to below the middle, with its shadow.
        const double tipY = y + h * 0.62;
        auto flap = [&](cairo_t* q) {
            cairo_move_to(q, x - 2, y - 2);
            cairo_line_to(q, x + w + 2, y - 2);
            cairo_line_to(q, x + w / 2 + w * 0.06, tipY - h * 0.04);
            cairo_curve_to(q, x + w / 2 + w * 0.02, tipY + h * 0.01, x + w / 2 - w * 0.02,
                           tipY + h * 0.01, x + w / 2 - w * 0.06, tipY - h * 0.04);
            cairo_close_path(q);
        };
        DropShadow(cr, flap, 0, h * 0.03, h * 0.04, c.Shadow(0.22));
        flap(cr);
        FillVertical(cr, y, tipY, Lighten(paper, 0.5), Lighten(paper, 0.12));
        flap(cr);
        cairo_set_line_width(cr, 1.4);
        SetColour(cr, Alpha(Lighten(paper, 0.8), 0.9));
        cairo_stroke(cr);

        if (deco == "stamp") {
            // A postage stamp: a white perforated square with a coloured picture of a blossom.
            const double s = h * 0.3, sx = x + w - s - w * 0.06, sy = y + h * 0.1;
            cairo_save(cr);
            cairo_translate(cr, sx + s / 2, sy + s / 2);
            cairo_rotate(cr, 0.08);
            RoundedRectPath(cr, -s / 2, -s / 2, s, s, s * 0.06);
            SetColour(cr, Rgba{1, 1, 1, 1});
            cairo_fill(cr);
            const int holes = 6;
            for (int i = 0; i <= holes; ++i) {
                const double t = -s / 2 + s * i / holes;
                for (double edge : {-s / 2, s / 2}) {
                    CirclePath(cr, t, edge, s * 0.045);
                    CirclePath(cr, edge, t, s * 0.045);
                }
            }
            SetColour(cr, Lighten(paper, 0.2));
            cairo_fill(cr);
            RoundedRectPath(cr, -s * 0.36, -s * 0.36, s * 0.72, s * 0.72, s * 0.05);
            FillVertical(cr, -s * 0.36, s * 0.36, Lighten(accent, 0.55), Lighten(accent, 0.25));
            Blossom(cr, 0, s * 0.02, s * 0.22, Rgba{1, 1, 1, 0.95}, c.Colour("sunny"));
            cairo_restore(cr);
        }
    });

    if (deco == "seal") {
        // A wax seal on the flap's tip, with a pressed blossom.
        const double cx = x + w / 2, cy = y + h * 0.6, sr = h * 0.13;
        DropShadow(
            cr, [&](cairo_t* q) { CirclePath(q, cx, cy, sr); }, 0, sr * 0.18, sr * 0.2,
            c.Shadow(0.35));
        CirclePath(cr, cx, cy, sr);
        FillRadial(cr, cx - sr * 0.3, cy - sr * 0.35, sr * 1.3, Lighten(accent, 0.35),
                   Darken(accent, 0.12));
        Blossom(cr, cx, cy, sr * 0.55, Alpha(Darken(accent, 0.22), 0.8),
                Alpha(Lighten(accent, 0.5), 0.9));
        CirclePath(cr, cx - sr * 0.35, cy - sr * 0.4, sr * 0.22);
        SetColour(cr, Rgba{1, 1, 1, 0.45});
        cairo_fill(cr);
    }

    // A thin light rim keeps overlapping envelopes apart to the eye.
    RoundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Alpha(Darken(paper, 0.35), 0.45));
    cairo_stroke(cr);
    // Envelopes lie at every angle: a soft outline turns smoothly at the cost of a plain copy.
    SoftenOutline(cr);
}

// The heart on the love letter: glossy, with a white outline and a soft shadow so it reads on
// any envelope colour.
void LoveHeart(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double s = std::min(c.w, c.h) * 0.92, cx = c.w / 2, cy = c.h / 2 - s * 0.02;
    const Rgba base = c.ParamColour("colour", "berry");
    auto heart = [&](cairo_t* q) { HeartPath(q, cx, cy, s); };
    DropShadow(cr, heart, 0, s * 0.04, s * 0.05, c.Shadow(0.35));
    heart(cr);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Rgba{1, 1, 1, 1});
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - s * 0.5, cy + s * 0.42, Lighten(base, 0.3), Darken(base, 0.05));
    // The gloss on the left lobe.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.24, cy - s * 0.26);
    cairo_rotate(cr, -0.6);
    EllipsePath(cr, 0, 0, s * 0.12, s * 0.07);
    cairo_restore(cr);
    SetColour(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// The tip card beside the shell's buttons: a cream card with a warm rim, a pink window at the
// left where the UI shows the envelope to look for, and at the right a magnifying glass with a
// little heart on its lens.
void TipCard(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = 6, w = c.w - 2 * m, h = c.h - 2 * m, lip = 7;
    Candy(cr, m, m, w, h, c.Colour("cream"), c.Colour("shadow"),
          CandyStyle{.radius = 26,
                     .lip = lip,
                     .shadowBlur = 6,
                     .shadowDy = 4,
                     .shadowAlpha = 0.3,
                     .gloss = 0.2});
    RoundedRectPath(cr, m + 2.5, m + 2.5, w - 5, h - lip - 3, 24);
    cairo_set_line_width(cr, 4);
    SetColour(cr, c.Colour("panelRim"));
    cairo_stroke(cr);
    // The window the envelope picture sits in (the template places the picture over it).
    const double wx = m + w * c.Num("windowLeft", 0.06), wy = m + h * 0.11;
    const double ww = w * c.Num("windowWidth", 0.64), wh = h - lip - h * 0.22;
    RoundedRectPath(cr, wx, wy, ww, wh, 16);
    FillVertical(cr, wy, wy + wh, Lighten(c.Colour("pink"), 0.72), Lighten(c.Colour("pink"), 0.5));
    // The magnifying glass.
    const double gx = m + w * 0.85, gy = m + (h - lip) * 0.44, gr = (h - lip) * 0.22;
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, -M_PI / 4);
    RoundedRectPath(cr, -gr * 0.24, gr * 0.9, gr * 0.48, gr * 1.0, gr * 0.22);
    FillVertical(cr, gr * 0.9, gr * 1.9, c.Colour("orange"), Darken(c.Colour("orange"), 0.15));
    cairo_restore(cr);
    DropShadow(
        cr, [&](cairo_t* q) { CirclePath(q, gx, gy, gr * 1.15); }, 0, 2, 3, c.Shadow(0.3));
    CirclePath(cr, gx, gy, gr * 1.15);
    SetColour(cr, c.Colour("sunny"));
    cairo_fill(cr);
    CirclePath(cr, gx, gy, gr * 0.88);
    FillRadial(cr, gx - gr * 0.3, gy - gr * 0.3, gr * 1.2, Rgba{1, 1, 1, 1},
               Lighten(c.Colour("sky"), 0.55));
    HeartPath(cr, gx, gy + gr * 0.06, gr * 0.95);
    FillVertical(cr, gy - gr * 0.4, gy + gr * 0.45, Lighten(c.Colour("berry"), 0.2),
                 c.Colour("berry"));
    CirclePath(cr, gx - gr * 0.45, gy - gr * 0.45, gr * 0.16);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
}

// The desk: warm honey-coloured planks running across, with soft grain, a few knots, the seams
// between planks and a pool of lamp light in the middle; calm so the envelopes stay in front.
void Desk(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba wood = c.ParamColour("wood", "#E9B57E");
    const double plank = c.Num("plank", 150);
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    SetColour(cr, wood);
    cairo_fill(cr);
    int row = 0;
    for (double py = -plank * 0.3; py < c.h; py += plank, ++row) {
        const double tone = (rng.Next() - 0.5) * 0.12;
        const Rgba base = tone > 0 ? Lighten(wood, tone) : Darken(wood, -tone);
        cairo_rectangle(cr, 0, py, c.w, plank);
        FillVertical(cr, py, py + plank, Lighten(base, 0.08), Darken(base, 0.04));
        // Long soft grain lines that wave gently along the plank.
        for (int g = 0; g < 7; ++g) {
            const double gy = py + plank * (0.1 + 0.8 * rng.Next());
            const double amp = plank * (0.02 + 0.04 * rng.Next()), len = 300 + rng.Next() * 500;
            const double phase = rng.Next() * 6.28;
            cairo_move_to(cr, 0, gy);
            for (double gx = 0; gx <= c.w; gx += 40)
                cairo_line_to(cr, gx, gy + amp * std::sin(gx / len * 6.28 + phase));
            cairo_set_line_width(cr, 3 + rng.Next() * 5);
            SetColour(cr, Alpha(Darken(base, 0.25), 0.12 + 0.08 * rng.Next()));
            cairo_stroke(cr);
        }
        // A knot now and then.
        if (rng.Next() < 0.6) {
            const double kx = rng.Next() * c.w, ky = py + plank * (0.3 + 0.4 * rng.Next());
            for (int ring = 3; ring >= 1; --ring) {
                EllipsePath(cr, kx, ky, ring * 16.0, ring * 7.0);
                cairo_set_line_width(cr, 3);
                SetColour(cr, Alpha(Darken(base, 0.3), 0.14));
                cairo_stroke(cr);
            }
            EllipsePath(cr, kx, ky, 9, 4);
            SetColour(cr, Alpha(Darken(base, 0.35), 0.25));
            cairo_fill(cr);
        }
        // The seam under the plank: a dark line with a light edge below it.
        cairo_rectangle(cr, 0, py + plank - 3, c.w, 3);
        SetColour(cr, Alpha(Darken(wood, 0.45), 0.35));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, py + plank, c.w, 2);
        SetColour(cr, Alpha(Lighten(wood, 0.5), 0.35));
        cairo_fill(cr);
    }
    // The lamp's pool of light, and the corners falling a little darker.
    const double unit = std::min(c.w, c.h);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, c.w * 0.45, c.h * 0.42, unit * 0.75, Rgba{1, 0.97, 0.88, 0.28},
               Rgba{1, 0.97, 0.88, 0});
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, c.w / 2, c.h / 2, std::hypot(c.w, c.h) * 0.55, Rgba{0, 0, 0, 0}, c.Shadow(0.18));
}

void AddFindLoveLettersRecipes(RecipeTable& t) {
    t["love_envelope"] = LoveEnvelope;
    t["love_heart"] = LoveHeart;
    t["love_tip_card"] = TipCard;
    t["love_desk"] = Desk;
}

const RecipeFile kFindLoveLetters(AddFindLoveLettersRecipes);

}  // namespace

}  // namespace artgen
