// The steel-ball toy: polished balls, their soft shadow, the velvet tray they roll in and the
// calm table around it. Seen from above with the light at the upper left, like every toy.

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

// A polished steel ball filling the sprite, chrome as seen from above: the bright room mirrored
// over a curved horizon, the dark tray floor below it, the edge darkening as the surface turns
// away, a glint of felt-coloured light at the lower right and a crisp highlight at the upper left.
void SteelBall(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 1;
    const Rgba tint = c.ParamColour("tint", "sky");
    const Rgba sky = Mix(Rgba{0.86, 0.89, 0.95, 1}, tint, 0.15);
    const Rgba floorDark = Mix(Rgba{0.2, 0.22, 0.32, 1}, tint, 0.1);
    const Rgba floorLit = Mix(Rgba{0.52, 0.56, 0.7, 1}, tint, 0.25);
    auto disc = [&](cairo_t* q) { CirclePath(q, cx, cy, r); };

    disc(cr);
    FillVertical(cr, cy - r, cy + r * 0.1, Darken(sky, 0.12), Lighten(sky, 0.75));
    Clipped(cr, disc, [&] {
        // Below the horizon, which bows down with the sphere.
        const double h = cy + r * 0.06;
        cairo_move_to(cr, cx - r * 1.1, h - r * 0.08);
        cairo_curve_to(cr, cx - r * 0.5, h + r * 0.22, cx + r * 0.5, h + r * 0.22, cx + r * 1.1,
                       h - r * 0.08);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 1.1);
        cairo_line_to(cr, cx - r * 1.1, cy + r * 1.1);
        cairo_close_path(cr);
        FillVertical(cr, h, cy + r, floorDark, floorLit);
        // The surface turning away at the edge.
        disc(cr);
        FillRadial(cr, cx - r * 0.1, cy - r * 0.12, r * 1.08, Rgba{0, 0, 0, 0},
                   Alpha(Darken(floorDark, 0.5), 0.5));
        // A narrow bright rim of the room, just above the horizon.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.92, h - r * 0.1);
        cairo_curve_to(cr, cx - r * 0.45, h + r * 0.12, cx + r * 0.45, h + r * 0.12, cx + r * 0.92,
                       h - r * 0.1);
        cairo_set_line_width(cr, r * 0.05);
        SetColour(cr, Rgba{1, 1, 1, 0.45});
        cairo_stroke(cr);
        // Light bounced back from the velvet along the lower right edge.
        Glow(
            cr, [&](cairo_t* q) { EllipsePath(q, cx + r * 0.52, cy + r * 0.7, r * 0.42, r * 0.2); },
            r * 0.12, Alpha(Lighten(tint, 0.4), 0.6));
    });

    // The highlight: a soft glow with a sharp window-shaped core, and a faint second one.
    CirclePath(cr, cx - r * 0.36, cy - r * 0.42, r * 0.36);
    FillRadial(cr, cx - r * 0.36, cy - r * 0.42, r * 0.36, Rgba{1, 1, 1, 0.95}, Rgba{1, 1, 1, 0});
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.45);
    cairo_rotate(cr, -0.6);
    EllipsePath(cr, 0, 0, r * 0.2, r * 0.11);
    cairo_restore(cr);
    SetColour(cr, Rgba{1, 1, 1, 1});
    cairo_fill(cr);
    CirclePath(cr, cx + r * 0.4, cy + r * 0.5, r * 0.06);
    SetColour(cr, Rgba{1, 1, 1, 0.55});
    cairo_fill(cr);

    // A thin dark edge so balls that touch stay apart to the eye.
    CirclePath(cr, cx, cy, r - 0.75);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Alpha(Darken(floorDark, 0.4), 0.6));
    cairo_stroke(cr);
}

// The soft shadow a ball casts on the velvet: a blurred disc, darker at its middle.
void BallShadow(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    CirclePath(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    const Rgba s = c.Colour("shadow");
    AddStop(p, 0, Alpha(s, c.Num("alpha", 0.5)));
    AddStop(p, 0.55, Alpha(s, c.Num("alpha", 0.5) * 0.75));
    AddStop(p, 1, Alpha(s, 0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The tray: a raised candy-coloured frame of `rim` units around a sunken velvet floor. The
// sprite leaves `margin` units on each side for the frame's drop shadow.
void Tray(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double margin = c.Num("margin", 45), rim = c.Num("rim", 45);
    const double x = margin, y = margin, w = c.w - 2 * margin, h = c.h - 2 * margin;
    const Rgba frame = c.ParamColour("frame", "grape");
    const Rgba felt = c.ParamColour("felt", "#3F4AA8");

    Candy(cr, x, y, w, h, frame, c.Colour("shadow"),
          CandyStyle{.radius = 70,
                     .lip = 14,
                     .shadowBlur = 22,
                     .shadowDy = 16,
                     .shadowAlpha = 0.32,
                     .gloss = 0.3});

    const double fx = x + rim, fy = y + rim, fw = w - 2 * rim,
                 fh = h - 2 * rim - 14;  // above the frame's lip
    const double fr = 70 - rim * 0.6;
    auto floor = [&](cairo_t* q) { RoundedRectPath(q, fx, fy, fw, fh, fr); };
    floor(cr);
    FillVertical(cr, fy, fy + fh, Lighten(felt, 0.12), Darken(felt, 0.12));
    Clipped(cr, floor, [&] {
        // The velvet's nap: faint short specks, lighter and darker.
        Lcg rng{97};
        for (int i = 0; i < 2600; ++i) {
            const double px = fx + rng.Next() * fw, py = fy + rng.Next() * fh;
            const bool light = rng.Next() < 0.5;
            CirclePath(cr, px, py, 0.8 + rng.Next() * 1.2);
            SetColour(cr, light ? Rgba{1, 1, 1, 0.05} : Alpha(Darken(felt, 0.5), 0.08));
            cairo_fill(cr);
        }
        // A soft sheen across the middle, as velvet catches the light.
        EllipsePath(cr, fx + fw * 0.42, fy + fh * 0.38, fw * 0.55, fh * 0.34);
        FillRadial(cr, fx + fw * 0.42, fy + fh * 0.38, fw * 0.55, Rgba{1, 1, 1, 0.1},
                   Rgba{1, 1, 1, 0});
        // The frame's own shadow falls into the floor along the top and left edges: a blurred
        // ring outside a copy of the floor moved down and right.
        DropShadow(
            cr,
            [&](cairo_t* q) {
                cairo_rectangle(q, fx - 200, fy - 200, fw + 400, fh + 400);
                RoundedRectPath(q, fx + 8, fy + 12, fw + 10, fh + 10, fr);
                cairo_set_fill_rule(q, CAIRO_FILL_RULE_EVEN_ODD);
            },
            0, 0, 10, c.Shadow(0.55));
    });
    // A light bevel where the frame meets the floor.
    floor(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Alpha(Lighten(frame, 0.6), 0.7));
    cairo_stroke(cr);
}

// The table under the tray: a calm cool gradient with large faint light spots and a few
// sparkles, quiet enough that the steel stays the brightest thing on screen.
void Table(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, c.ParamColour("top", "#D9E4FF"), c.ParamColour("bottom", "#F3E9FF"));
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 5))};
    const double unit = std::min(c.w, c.h);
    for (int i = 0; i < 18; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * c.h;
        const double r = unit * (0.05 + rng.Next() * 0.12);
        CirclePath(cr, px, py, r);
        FillRadial(cr, px, py, r, Rgba{1, 1, 1, 0.3}, Rgba{1, 1, 1, 0});
    }
    for (int i = 0; i < 26; ++i) {
        Sparkle(cr, rng.Next() * c.w, rng.Next() * c.h, unit * (0.006 + rng.Next() * 0.008),
                Rgba{1, 1, 1, 0.75});
    }
}

void AddSteelBallRecipes(RecipeTable& t) {
    t["steel_ball"] = SteelBall;
    t["steel_ball_shadow"] = BallShadow;
    t["steel_ball_tray"] = Tray;
    t["steel_ball_table"] = Table;
}

const RecipeFile kSteelBall(AddSteelBallRecipes);

}  // namespace

}  // namespace artgen
