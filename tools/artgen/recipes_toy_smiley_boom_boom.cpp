// The smiley toy: the two faces of the squishy ball (cheerful, and strained while pulled past
// the break), the soft ring under the finger and a calm warm background. A face fills its square
// picture edge to edge, because the fan mesh maps its rim onto the picture's inscribed circle;
// the light comes from the upper left as on every toy.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// The ball's body: a rubbery disc lit from the upper left, darker and warmer towards the rim, a
// soft broad gloss and a firm outline at the very edge so the stretched teardrop keeps its shape.
void FaceBody(cairo_t* cr, double cx, double cy, double r, Rgba face, Rgba outline) {
    CirclePath(cr, cx, cy, r);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.32, cy - r * 0.36, r * 0.05, cx, cy, r * 1.02);
    AddStop(p, 0, Lighten(face, 0.55));
    AddStop(p, 0.45, face);
    AddStop(p, 0.85, Mix(face, Rgba{1, 0.55, 0.25, 1}, 0.3));
    AddStop(p, 1, Darken(Mix(face, Rgba{1, 0.5, 0.2, 1}, 0.4), 0.18));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Light bounced up from below along the lower rim: the ball reads round, not flat.
    Clipped(
        cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r); },
        [&] {
            Glow(
                cr,
                [&](cairo_t* q) {
                    EllipsePath(q, cx + r * 0.1, cy + r * 0.92, r * 0.62, r * 0.16);
                },
                r * 0.1, Alpha(Lighten(face, 0.6), 0.55));
        });
    // The gloss: a broad soft patch and a small bright window.
    EllipsePath(cr, cx - r * 0.38, cy - r * 0.5, r * 0.34, r * 0.22);
    FillRadial(cr, cx - r * 0.38, cy - r * 0.5, r * 0.34, Rgba{1, 1, 1, 0.7}, Rgba{1, 1, 1, 0});
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, cy - r * 0.55);
    cairo_rotate(cr, -0.55);
    EllipsePath(cr, 0, 0, r * 0.1, r * 0.05);
    cairo_restore(cr);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
    // The rim.
    CirclePath(cr, cx, cy, r - r * 0.025);
    cairo_set_line_width(cr, r * 0.05);
    SetColour(cr, outline);
    cairo_stroke(cr);
}

void Cheeks(cairo_t* cr, double cx, double cy, double r, Rgba blush) {
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * r * 0.55, y = cy + r * 0.2;
        EllipsePath(cr, x, y, r * 0.16, r * 0.1);
        FillRadial(cr, x, y, r * 0.16, blush, Alpha(blush, 0));
    }
}

// Round shining eyes and a wide open smile with a tongue.
void HappyFeatures(cairo_t* cr, double cx, double cy, double r, Rgba ink) {
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * r * 0.3, y = cy - r * 0.16;
        EllipsePath(cr, x, y, r * 0.1, r * 0.15);
        SetColour(cr, ink);
        cairo_fill(cr);
        CirclePath(cr, x - r * 0.03, y - r * 0.06, r * 0.04);
        SetColour(cr, Rgba{1, 1, 1, 0.95});
        cairo_fill(cr);
        CirclePath(cr, x + r * 0.035, y + r * 0.05, r * 0.018);
        SetColour(cr, Rgba{1, 1, 1, 0.7});
        cairo_fill(cr);
    }
    // The mouth: a rounded crescent, dark inside, a warm tongue at the bottom.
    auto mouth = [&](cairo_t* q) {
        cairo_new_sub_path(q);
        cairo_move_to(q, cx - r * 0.38, cy + r * 0.12);
        cairo_curve_to(q, cx - r * 0.3, cy + r * 0.62, cx + r * 0.3, cy + r * 0.62, cx + r * 0.38,
                       cy + r * 0.12);
        cairo_curve_to(q, cx + r * 0.2, cy + r * 0.2, cx - r * 0.2, cy + r * 0.2, cx - r * 0.38,
                       cy + r * 0.12);
        cairo_close_path(q);
    };
    mouth(cr);
    SetColour(cr, Mix(ink, Rgba{0.55, 0.1, 0.2, 1}, 0.35));
    cairo_fill(cr);
    Clipped(cr, mouth, [&] {
        EllipsePath(cr, cx, cy + r * 0.5, r * 0.2, r * 0.13);
        SetColour(cr, Rgba{1, 0.45, 0.5, 1});
        cairo_fill(cr);
    });
    mouth(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.035);
    SetColour(cr, ink);
    cairo_stroke(cr);
}

// Eyes squeezed shut as chevrons, brows knitted, teeth gritted in a wide flat mouth, a bead of
// sweat: the face of someone holding on with all their might.
void StrainedFeatures(cairo_t* cr, double cx, double cy, double r, Rgba ink) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, ink);
    cairo_set_line_width(cr, r * 0.065);
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * r * 0.3, y = cy - r * 0.16;
        // ">" on the left, "<" on the right: the points face the nose.
        cairo_move_to(cr, x + side * r * 0.12, y - r * 0.1);
        cairo_line_to(cr, x - side * r * 0.08, y);
        cairo_line_to(cr, x + side * r * 0.12, y + r * 0.1);
        cairo_stroke(cr);
        // The brow, low towards the middle.
        cairo_move_to(cr, cx + side * r * 0.45, cy - r * 0.42);
        cairo_line_to(cr, cx + side * r * 0.15, cy - r * 0.34);
        cairo_stroke(cr);
    }
    // The gritted mouth: a rounded bar of teeth split by a line and gaps.
    const double mw = r * 0.7, mh = r * 0.24, mx = cx - mw / 2, my = cy + r * 0.2;
    RoundedRectPath(cr, mx, my, mw, mh, mh * 0.45);
    SetColour(cr, Rgba{1, 1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.035);
    SetColour(cr, ink);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.022);
    cairo_move_to(cr, mx + r * 0.02, my + mh / 2);
    cairo_line_to(cr, mx + mw - r * 0.02, my + mh / 2);
    for (int i = 1; i < 5; ++i) {
        const double x = mx + mw * i / 5;
        cairo_move_to(cr, x, my + r * 0.01);
        cairo_line_to(cr, x, my + mh - r * 0.01);
    }
    cairo_stroke(cr);
    // A sweat drop by the right brow.
    const double sx = cx + r * 0.62, sy = cy - r * 0.42, s = r * 0.09;
    auto drop = [&](cairo_t* q) {
        cairo_new_sub_path(q);
        cairo_move_to(q, sx, sy - s * 1.6);
        cairo_curve_to(q, sx + s * 0.4, sy - s * 0.7, sx + s, sy - s * 0.2, sx + s, sy + s * 0.3);
        cairo_arc(q, sx, sy + s * 0.3, s, 0, M_PI);
        cairo_curve_to(q, sx - s, sy - s * 0.2, sx - s * 0.4, sy - s * 0.7, sx, sy - s * 1.6);
        cairo_close_path(q);
    };
    drop(cr);
    FillVertical(cr, sy - s * 1.6, sy + s * 1.3, Rgba{0.85, 0.95, 1, 1}, Rgba{0.42, 0.75, 1, 1});
    CirclePath(cr, sx - s * 0.35, sy + s * 0.2, s * 0.25);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
}

// The face texture: params "mood" ("happy" or "strained"), "face" and "ink" colours.
void SmileyFace(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    const bool strained = c.Text("mood", "happy") == "strained";
    const Rgba face = c.ParamColour("face", strained ? "sunny" : "gold");
    const Rgba ink = c.ParamColour("ink", "ink");
    FaceBody(cr, cx, cy, r, face, Alpha(Darken(Mix(face, Rgba{0.9, 0.4, 0.1, 1}, 0.5), 0.3), 0.9));
    Cheeks(cr, cx, cy, r, strained ? Rgba{1, 0.3, 0.3, 0.6} : Rgba{1, 0.45, 0.55, 0.5});
    if (strained)
        StrainedFeatures(cr, cx, cy, r, ink);
    else
        HappyFeatures(cr, cx, cy, r, ink);
}

// The ring under the finger: a soft white halo, brighter at its edge, clear in the middle.
void FingerRing(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    const double ring = r * 0.72, width = r * 0.16;
    Glow(
        cr,
        [&](cairo_t* q) {
            CirclePath(q, cx, cy, ring + width);
            CirclePath(q, cx, cy, ring - width);
            cairo_set_fill_rule(q, CAIRO_FILL_RULE_EVEN_ODD);
        },
        r * 0.1, c.Shadow(0.3));
    CirclePath(cr, cx, cy, ring);
    cairo_set_line_width(cr, width);
    SetColour(cr, Rgba{1, 1, 1, 0.85});
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, ring - width * 0.5);
    FillRadial(cr, cx, cy, ring - width * 0.5, Rgba{1, 1, 1, 0}, Rgba{1, 1, 1, 0.25});
}

// A calm warm backdrop: a soft vertical gradient with large faint light spots, a few tiny
// sparkles and a pale glow in the middle where the ball rests.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, c.ParamColour("top", "cream"), c.ParamColour("bottom", "bgBottom"));
    const double unit = std::min(c.w, c.h);
    CirclePath(cr, c.w / 2, c.h / 2, unit * 0.3);
    FillRadial(cr, c.w / 2, c.h / 2, unit * 0.3, Rgba{1, 1, 1, 0.45}, Rgba{1, 1, 1, 0});
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 9))};
    for (int i = 0; i < 22; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * c.h;
        const double r = unit * (0.04 + rng.Next() * 0.1);
        CirclePath(cr, px, py, r);
        FillRadial(cr, px, py, r, Rgba{1, 1, 1, 0.28}, Rgba{1, 1, 1, 0});
    }
    for (int i = 0; i < 30; ++i) {
        Sparkle(cr, rng.Next() * c.w, rng.Next() * c.h, unit * (0.005 + rng.Next() * 0.007),
                Rgba{1, 1, 1, 0.7});
    }
}

void AddSmileyRecipes(RecipeTable& t) {
    t["smiley_face"] = SmileyFace;
    t["smiley_finger_ring"] = FingerRing;
    t["smiley_background"] = Background;
}

const RecipeFile kSmiley(AddSmileyRecipes);

}  // namespace

}  // namespace artgen
