// The ping-pong cup toy: a light orange ball, a red plastic party cup seen from the side (its
// inside behind the ball, its body in front, so a ball that drops in disappears into it), the
// dashed release line, a calm room with a ping-pong table along the bottom, and the sparkle the
// cup cheers with. The light comes from the upper left, as in every toy.

#include <cmath>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// The ball fills the sprite: a matt sphere, lit from the upper left, with a soft highlight, a
// faint warm bounce light at the lower right and a thin darker edge against light walls.
void PingPongBall(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 0.4;
    const Rgba base = c.ParamColour("colour", "sunny");
    CirclePath(cr, cx, cy, r);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.08);
    AddStop(p, 0, Lighten(base, 0.7));
    AddStop(p, 0.5, base);
    AddStop(p, 1, Darken(base, 0.22));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Clipped(
        cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r); },
        [&] {
            Glow(
                cr,
                [&](cairo_t* q) {
                    EllipsePath(q, cx + r * 0.45, cy + r * 0.62, r * 0.5, r * 0.22);
                },
                r * 0.2, Rgba{1, 0.93, 0.8, 0.5});
        });
    // The soft highlight: a wide glow with a brighter core.
    CirclePath(cr, cx - r * 0.34, cy - r * 0.4, r * 0.5);
    FillRadial(cr, cx - r * 0.34, cy - r * 0.4, r * 0.5, Rgba{1, 1, 1, 0.85}, Rgba{1, 1, 1, 0});
    EllipsePath(cr, cx - r * 0.36, cy - r * 0.44, r * 0.16, r * 0.1);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r - 0.5);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Alpha(Darken(base, 0.45), 0.55));
    cairo_stroke(cr);
}

// The ball's shadow on the table: a soft flat ellipse, darkest under the middle.
void BallShadow(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    const double alpha = c.Num("alpha", 0.3);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, c.w / 2, c.h / 2);
    CirclePath(cr, 0, 0, 1);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(p, 0, c.Shadow(alpha));
    AddStop(p, 0.5, c.Shadow(alpha * 0.7));
    AddStop(p, 1, c.Shadow(0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The cup's geometry in sprite units, shared by its two halves: the rim's ellipse at the top
// (the mouth seen slightly from above) and the narrower, rounded bottom.
struct CupShape {
    double cx, rimY, rimRx, rimRy, baseY, baseRx, baseRy;
    explicit CupShape(const RecipeContext& c)
        : cx(c.w / 2),
          rimY(c.Num("rimY", 10)),
          rimRx(c.Num("rimHalf", 95)),
          rimRy(c.Num("rimDepth", 10)),
          baseY(c.Num("baseY", 200)),
          baseRx(c.Num("baseHalf", 65)),
          baseRy(c.Num("baseDepth", 6)) {}
    // The body: the front half of the rim, down the sides and round the front of the base.
    void Body(cairo_t* cr) const {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, rimY);
        cairo_scale(cr, rimRx, rimRy);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        cairo_line_to(cr, cx + baseRx, baseY);
        cairo_save(cr);
        cairo_translate(cr, cx, baseY);
        cairo_scale(cr, baseRx, baseRy);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
    }
    // The x of the left side at height y (the right side mirrors it).
    double LeftAt(double y) const {
        const double t = (y - rimY) / (baseY - rimY);
        return cx - (rimRx + (baseRx - rimRx) * t);
    }
};

// The inside of the cup seen over its rim: white plastic, shaded deeper towards the back, and
// the back half of the rolled lip. Drawn behind the ball.
void CupBack(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const CupShape s(c);
    EllipsePath(cr, s.cx, s.rimY, s.rimRx, s.rimRy);
    FillVertical(cr, s.rimY - s.rimRy, s.rimY + s.rimRy, Rgba{0.8, 0.78, 0.8, 1},
                 Rgba{0.97, 0.95, 0.95, 1});
    EllipsePath(cr, s.cx, s.rimY, s.rimRx - 1.5, s.rimRy - 1);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 1});
    cairo_stroke(cr);
}

// The body of the cup in front of the ball: red plastic shaded like a cylinder, a white rolled
// lip along the front of the rim, two moulded ridges, a gloss stripe and a soft shadow inside
// the lip.
void CupFront(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const CupShape s(c);
    const Rgba red = c.ParamColour("colour", "coral");
    auto body = [&](cairo_t* q) { s.Body(q); };

    body(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(s.cx - s.rimRx, 0, s.cx + s.rimRx, 0);
    AddStop(p, 0, Darken(red, 0.2));
    AddStop(p, 0.3, Lighten(red, 0.18));
    AddStop(p, 0.62, red);
    AddStop(p, 1, Darken(red, 0.32));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    Clipped(cr, body, [&] {
        // Moulded ridges: a light line over a dark one, following the cup's taper.
        for (double y : {c.h * 0.42, c.h * 0.72}) {
            const double lx = s.LeftAt(y), rx = 2 * s.cx - lx;
            for (int k = 0; k < 2; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, lx, y + k * 3);
                cairo_curve_to(cr, lx + (rx - lx) * 0.3, y + k * 3 + 6, lx + (rx - lx) * 0.7,
                               y + k * 3 + 6, rx, y + k * 3);
                cairo_set_line_width(cr, 2.5);
                SetColour(cr, k ? Alpha(Darken(red, 0.5), 0.35) : Rgba{1, 1, 1, 0.28});
                cairo_stroke(cr);
            }
        }
        // The gloss: a soft vertical stripe on the lit side.
        const double top = s.rimY + 8, bottom = s.baseY - 8;
        cairo_new_path(cr);
        cairo_move_to(cr, s.LeftAt(top) + 28, top);
        cairo_line_to(cr, s.LeftAt(top) + 48, top);
        cairo_line_to(cr, s.LeftAt(bottom) + 34, bottom);
        cairo_line_to(cr, s.LeftAt(bottom) + 22, bottom);
        cairo_close_path(cr);
        FillVertical(cr, top, bottom, Rgba{1, 1, 1, 0.42}, Rgba{1, 1, 1, 0.06});
        // The lip's shadow on the body just under it.
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, s.cx, s.rimY + 9);
        cairo_scale(cr, s.rimRx, s.rimRy + 2);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        cairo_set_line_width(cr, 5);
        SetColour(cr, Alpha(Darken(red, 0.55), 0.3));
        cairo_stroke(cr);
    });

    // The white rolled lip along the front of the rim.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, s.cx, s.rimY);
    cairo_scale(cr, s.rimRx - 2, s.rimRy);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Rgba{0.98, 0.97, 0.98, 1});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 1});
    cairo_stroke(cr);
}

// The release line: rounded dashes across the sprite, light and half transparent so the line
// reads without drawing the eye.
void ReleaseLine(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double dash = c.Num("dash", 36), gap = c.Num("gap", 28), h = c.h * 0.5;
    const Rgba colour = Alpha(c.ParamColour("colour", "paper"), c.Num("alpha", 0.7));
    for (double x = gap / 2; x + dash <= c.w; x += dash + gap) {
        RoundedRectPath(cr, x, (c.h - h) / 2 + 1.5, dash, h, h / 2);
        SetColour(cr, c.Shadow(0.16));
        cairo_fill(cr);
        RoundedRectPath(cr, x, (c.h - h) / 2, dash, h, h / 2);
        SetColour(cr, colour);
        cairo_fill(cr);
    }
}

// The room: a warm wall with faint wallpaper stripes and soft light spots, and along the bottom
// (from `tableY` down) the edge of a teal ping-pong table: its top, `tableTop` deep, with its
// white line, where the ball rests, then its front.
void Room(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double tableY = c.Num("tableY", 1086);
    cairo_rectangle(cr, 0, 0, c.w, tableY);
    FillVertical(cr, 0, tableY, c.ParamColour("top", "cream"), c.ParamColour("bottom", "bgBottom"));
    for (double x = 0; x < c.w; x += 80) {
        cairo_rectangle(cr, x, 0, 36, tableY);
        SetColour(cr, Rgba{1, 1, 1, 0.16});
        cairo_fill(cr);
    }
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    for (int i = 0; i < 16; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * tableY * 0.9;
        const double r = 60 + rng.Next() * 140;
        CirclePath(cr, px, py, r);
        FillRadial(cr, px, py, r, Rgba{1, 1, 1, 0.28}, Rgba{1, 1, 1, 0});
    }
    for (int i = 0; i < 22; ++i)
        Sparkle(cr, rng.Next() * c.w, rng.Next() * tableY * 0.95, 6 + rng.Next() * 6,
                Rgba{1, 1, 1, 0.7});
    // The wall's soft shadow on the table's far edge.
    cairo_rectangle(cr, 0, tableY - 40, c.w, 40);
    FillVertical(cr, tableY - 40, tableY, Alpha(c.Colour("shadow"), 0), c.Shadow(0.12));

    // The table: its top seen a little from above, the white edge line, then the front apron.
    const Rgba teal = c.ParamColour("table", "mint");
    const double top = c.Num("tableTop", 44), line = 8;
    cairo_rectangle(cr, 0, tableY, c.w, top);
    FillVertical(cr, tableY, tableY + top, Lighten(teal, 0.12), teal);
    cairo_rectangle(cr, 0, tableY + top - line - 4, c.w, line);
    SetColour(cr, Rgba{1, 1, 1, 0.95});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, tableY + top, c.w, 6);
    SetColour(cr, Lighten(teal, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, tableY + top + 6, c.w, c.h - tableY - top - 6);
    FillVertical(cr, tableY + top + 6, c.h, Darken(teal, 0.18), Darken(teal, 0.38));
}

// What the cup cheers with: a soft glowing sparkle.
void CheerSpark(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    CirclePath(cr, cx, cy, r * 0.6);
    FillRadial(cr, cx, cy, r * 0.6, Rgba{1, 1, 1, 0.7}, Rgba{1, 1, 1, 0});
    Sparkle(cr, cx, cy, r * 0.95, Rgba{1, 1, 1, 1});
}

void AddPingPongCupRecipes(RecipeTable& t) {
    t["ping_pong_ball"] = PingPongBall;
    t["ping_pong_ball_shadow"] = BallShadow;
    t["ping_pong_cup_back"] = CupBack;
    t["ping_pong_cup_front"] = CupFront;
    t["ping_pong_line"] = ReleaseLine;
    t["ping_pong_room"] = Room;
    t["ping_pong_spark"] = CheerSpark;
}

const RecipeFile kPingPongCup(AddPingPongCupRecipes);

}  // namespace

}  // namespace artgen
