// The switches toy: a soft padded wall, the board the switches are mounted on, the toggle lever
// (plate, stick, nut and its little lamp), the rocker switch in its two positions, the big round
// push button (bezel and cap) and the cartoon hand that presses them. Seen from the front with
// the light at the upper left, like every toy.

#include <algorithm>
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

// Fills the current path with a horizontal gradient from `left` at x0 to `right` at x1, with a
// bright band a third of the way, as a polished rod catches the light.
void FillRod(cairo_t* cr, double x0, double x1, Rgba left, Rgba right) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, left);
    AddStop(p, 0.3, Lighten(left, 0.75));
    AddStop(p, 1, right);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A small slotted screw head.
void Screw(cairo_t* cr, double cx, double cy, double r, double angleDeg) {
    CirclePath(cr, cx, cy + r * 0.15, r);
    SetColour(cr, Rgba{0.29, 0.18, 0.37, 0.25});
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, Rgba{1, 1, 1, 1},
               Rgba{0.66, 0.68, 0.76, 1});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    RoundedRectPath(cr, -r * 0.7, -r * 0.14, r * 1.4, r * 0.28, r * 0.12);
    cairo_restore(cr);
    SetColour(cr, Rgba{0.42, 0.4, 0.52, 0.85});
    cairo_fill(cr);
}

// The wall behind the board: a calm vertical gradient padded into large soft tiles, each with a
// faint light edge above and a shade below, and a few wide light spots.
void Wall(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba top = c.ParamColour("top", "#E3E6FA"), bottom = c.ParamColour("bottom", "#F6E8F1");
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, top, bottom);
    const double tile = c.Num("tile", 200);
    const int cols = static_cast<int>(std::ceil(c.w / tile)) + 1;
    const int rows = static_cast<int>(std::ceil(c.h / tile)) + 1;
    // Tiles centred on the sprite, so the middle of the screen falls on a seam crossing.
    const double ox = c.w / 2 - tile * std::ceil(c.w / 2 / tile);
    const double oy = c.h / 2 - tile * std::ceil(c.h / 2 / tile);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const double x = ox + i * tile, y = oy + j * tile, inset = tile * 0.04;
            RoundedRectPath(cr, x + inset, y + inset, tile - 2 * inset, tile - 2 * inset,
                            tile * 0.16);
            FillVertical(cr, y, y + tile, Rgba{1, 1, 1, 0.22}, Rgba{1, 1, 1, 0.0});
            RoundedRectPath(cr, x + inset, y + inset, tile - 2 * inset, tile - 2 * inset,
                            tile * 0.16);
            cairo_set_line_width(cr, 3);
            SetColour(cr, c.Shadow(0.06));
            cairo_stroke(cr);
        }
    }
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    const double unit = std::min(c.w, c.h);
    for (int i = 0; i < 12; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * c.h;
        const double r = unit * (0.08 + rng.Next() * 0.14);
        CirclePath(cr, px, py, r);
        FillRadial(cr, px, py, r, Rgba{1, 1, 1, 0.22}, Rgba{1, 1, 1, 0});
    }
}

// The board the switches sit on: a raised candy slab with an inset face, three shallow bays (one
// row of switches each) and a screw in every corner.
void Board(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "#8C9BD6");
    const double m = c.Num("margin", 30);
    const double x = m, y = m, w = c.w - 2 * m, h = c.h - 2 * m;
    Candy(cr, x, y, w, h, base, c.Colour("shadow"),
          CandyStyle{.radius = 64,
                     .lip = 18,
                     .shadowBlur = 20,
                     .shadowDy = 14,
                     .shadowAlpha = 0.3,
                     .gloss = 0.18});
    const double fx = x + 34, fy = y + 34, fw = w - 68, fh = h - 18 - 68;
    auto face = [&](cairo_t* q) { RoundedRectPath(q, fx, fy, fw, fh, 40); };
    face(cr);
    FillVertical(cr, fy, fy + fh, Lighten(base, 0.5), Lighten(base, 0.32));
    Clipped(cr, face, [&] {
        // The face is sunk a little: the slab's shadow falls along its top and left.
        DropShadow(
            cr,
            [&](cairo_t* q) {
                cairo_rectangle(q, fx - 200, fy - 200, fw + 400, fh + 400);
                RoundedRectPath(q, fx + 5, fy + 8, fw + 6, fh + 6, 40);
                cairo_set_fill_rule(q, CAIRO_FILL_RULE_EVEN_ODD);
            },
            0, 0, 8, c.Shadow(0.35));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        const int bays = static_cast<int>(c.Num("bays", 3));
        const double gap = 18, bh = (fh - gap * (bays + 1)) / bays;
        for (int i = 0; i < bays; ++i) {
            const double by = fy + gap + i * (bh + gap);
            RoundedRectPath(cr, fx + gap, by, fw - 2 * gap, bh, 30);
            FillVertical(cr, by, by + bh, Rgba{1, 1, 1, 0.16}, Rgba{1, 1, 1, 0.3});
            RoundedRectPath(cr, fx + gap, by, fw - 2 * gap, bh, 30);
            cairo_set_line_width(cr, 2.5);
            SetColour(cr, c.Shadow(0.1));
            cairo_stroke(cr);
        }
    });
    const double s = 14;
    Screw(cr, x + 26, y + 26, s, 20);
    Screw(cr, x + w - 26, y + 26, s, -35);
    Screw(cr, x + 26, y + h - 18 - 26, s, 70);
    Screw(cr, x + w - 26, y + h - 18 - 26, s, 5);
}

// A wall plate: a raised cream slab with a screw above and below; with "slot" a dark rounded
// slot across it for a lever.
void Plate(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "cream");
    const double m = 12, x = m, y = m, w = c.w - 2 * m, h = c.h - 2 * m;
    Candy(cr, x, y, w, h, base, c.Colour("shadow"),
          CandyStyle{.radius = 30,
                     .lip = 9,
                     .shadowBlur = 8,
                     .shadowDy = 6,
                     .shadowAlpha = 0.3,
                     .gloss = 0.3});
    Screw(cr, c.w / 2, y + 22, 9, 30);
    Screw(cr, c.w / 2, y + h - 9 - 22, 9, -20);
    if (c.Flag("slot", false)) {
        // Across the plate, at "slotY" units from its top: the lever tips left and right in it.
        const double sw = w * 0.7, sh = 28, sx = c.w / 2 - sw / 2;
        const double sy = c.Num("slotY", c.h / 2) - sh / 2;
        RoundedRectPath(cr, sx, sy, sw, sh, sh / 2);
        FillVertical(cr, sy, sy + sh, Rgba{0.27, 0.2, 0.34, 1}, Rgba{0.45, 0.38, 0.52, 1});
        RoundedRectPath(cr, sx, sy, sw, sh, sh / 2);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Rgba{1, 1, 1, 0.7});
        cairo_stroke(cr);
    }
}

// The lever's stick, upright, filling the sprite: a polished rod rising from the bottom to a
// round candy knob at the top.
void Lever(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, r = c.w / 2 - 2;
    const double rod = c.w * 0.3;
    RoundedRectPath(cr, cx - rod / 2, r, rod, c.h - r - 2, rod / 2);
    FillRod(cr, cx - rod / 2, cx + rod / 2, Rgba{0.72, 0.74, 0.84, 1}, Rgba{0.48, 0.5, 0.62, 1});
    Sphere(cr, cx, r + 1, r, c.ParamColour("knob", "coral"));
    CirclePath(cr, cx, r + 1, r - 1);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(Darken(c.ParamColour("knob", "coral"), 0.4), 0.5));
    cairo_stroke(cr);
}

// The round nut the lever turns in.
void Nut(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 3;
    DropShadow(
        cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r); }, 0, 3, 3, c.Shadow(0.3));
    CirclePath(cr, cx, cy, r);
    FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.4, Rgba{1, 1, 1, 1},
               Rgba{0.6, 0.62, 0.72, 1});
    CirclePath(cr, cx, cy, r * 0.5);
    FillRadial(cr, cx + r * 0.1, cy + r * 0.15, r * 0.5, Rgba{0.74, 0.76, 0.86, 1},
               Rgba{0.5, 0.52, 0.64, 1});
}

// A little round lamp: lit, a bright glowing bead of `colour`; unlit, grey glass.
void Lamp(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.27;
    const bool on = c.Flag("on", false);
    const Rgba light = c.ParamColour("colour", "leaf");
    if (on)
        Glow(
            cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r * 1.15); }, r * 0.7, Alpha(light, 0.9));
    CirclePath(cr, cx, cy, r + 4);
    SetColour(cr, Rgba{0.45, 0.42, 0.55, 1});
    cairo_fill(cr);
    Sphere(cr, cx, cy, r, on ? Lighten(light, 0.2) : Rgba{0.73, 0.75, 0.82, 1});
    if (on) {
        CirclePath(cr, cx, cy, r * 0.55);
        FillRadial(cr, cx, cy, r * 0.55, Rgba{1, 1, 0.92, 0.9}, Rgba{1, 1, 1, 0});
    }
}

// A rocker switch on its plate, in one of its two positions ("on"): the paddle tips so that its
// lit "I" half or its "O" half is pressed in, and a little lamp above it shines when it is on.
void Rocker(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const bool on = c.Flag("on", false);
    const Rgba plate = c.ParamColour("plate", "cream");
    const Rgba paddle = c.ParamColour("colour", "sky");
    const Rgba light = c.ParamColour("light", "gold");
    const double m = 12, x = m, y = m, w = c.w - 2 * m, h = c.h - 2 * m;
    Candy(cr, x, y, w, h, plate, c.Colour("shadow"),
          CandyStyle{.radius = 30,
                     .lip = 9,
                     .shadowBlur = 8,
                     .shadowDy = 6,
                     .shadowAlpha = 0.3,
                     .gloss = 0.3});
    // The lamp.
    const double lx = c.w / 2, ly = y + 34, lr = 15;
    if (on)
        Glow(
            cr, [&](cairo_t* q) { CirclePath(q, lx, ly, lr * 1.2); }, lr, Alpha(light, 0.95));
    CirclePath(cr, lx, ly, lr + 4);
    SetColour(cr, Rgba{0.45, 0.42, 0.55, 1});
    cairo_fill(cr);
    Sphere(cr, lx, ly, lr, on ? Lighten(light, 0.15) : Rgba{0.73, 0.75, 0.82, 1});
    if (on) {
        CirclePath(cr, lx, ly, lr * 0.55);
        FillRadial(cr, lx, ly, lr * 0.55, Rgba{1, 1, 0.92, 0.95}, Rgba{1, 1, 1, 0});
    }
    // The frame the paddle sits in.
    const double fw = w * 0.62, fh = h * 0.62, fx = c.w / 2 - fw / 2, fy = y + 62;
    RoundedRectPath(cr, fx, fy, fw, fh, 22);
    FillVertical(cr, fy, fy + fh, Rgba{0.32, 0.26, 0.4, 1}, Rgba{0.5, 0.44, 0.58, 1});
    // The paddle: the pressed half is sunk and shaded, the raised half bright and glossy, with
    // its shadow falling across the pressed one.
    const double px = fx + 9, pw = fw - 18, half = (fh - 18) / 2, top = fy + 9, mid = top + half;
    const double pressedY = on ? top : mid;  // the "I" half goes in when on
    const double raisedY = on ? mid : top;
    RoundedRectPath(cr, px, pressedY, pw, half, 14);
    FillVertical(cr, pressedY, pressedY + half, Darken(paddle, 0.28), Darken(paddle, 0.12));
    DropShadow(
        cr, [&](cairo_t* q) { RoundedRectPath(q, px, raisedY, pw, half + 4, 14); }, 0, on ? -8 : 8,
        7, c.Shadow(0.45));
    RoundedRectPath(cr, px, raisedY - 3, pw, half + 6, 14);
    FillVertical(cr, raisedY - 3, raisedY + half + 3, Lighten(paddle, 0.35), paddle);
    EllipsePath(cr, px + pw * 0.45, raisedY + half * 0.25, pw * 0.36, half * 0.16);
    SetColour(cr, Rgba{1, 1, 1, 0.4});
    cairo_fill(cr);
    // The marks: a bar on the top half, a ring on the bottom one, white on the paddle.
    const double mx = c.w / 2;
    const double ty = top + half / 2 + (on ? 0 : -3), by = mid + half / 2 + (on ? -3 : 0);
    RoundedRectPath(cr, mx - 4, ty - 14, 8, 28, 4);
    SetColour(cr, Rgba{1, 1, 1, on ? 0.75 : 0.95});
    cairo_fill(cr);
    CirclePath(cr, mx, by, 11);
    cairo_set_line_width(cr, 6);
    SetColour(cr, Rgba{1, 1, 1, on ? 0.95 : 0.75});
    cairo_stroke(cr);
}

// The push button's bezel: a raised chrome ring around a dark well the cap sinks into.
void ButtonBase(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2 - 12;
    DropShadow(
        cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r); }, 0, 7, 9, c.Shadow(0.35));
    CirclePath(cr, cx, cy + 5, r);
    SetColour(cr, Rgba{0.52, 0.52, 0.64, 1});
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, Rgba{1, 1, 1, 1}, Rgba{0.76, 0.78, 0.88, 1});
    const double well = r * 0.84;
    CirclePath(cr, cx, cy, well);
    FillVertical(cr, cy - well, cy + well, Rgba{0.26, 0.2, 0.33, 1}, Rgba{0.46, 0.4, 0.54, 1});
    CirclePath(cr, cx, cy, r - 1.5);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 0.8});
    cairo_stroke(cr);
}

// The push button's cap: a big glossy dome with a darker lip below it.
void ButtonCap(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "coral");
    const double cx = c.w / 2, r = std::min(c.w, c.h) / 2 - 6, lip = r * 0.14;
    const double cy = c.h / 2 - lip / 2;
    CirclePath(cr, cx, cy + lip, r);
    SetColour(cr, Darken(base, 0.3));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.25, Lighten(base, 0.45), base);
    // A soft ring where the dome rounds off, and the window-shaped highlight.
    CirclePath(cr, cx, cy, r * 0.93);
    cairo_set_line_width(cr, r * 0.08);
    SetColour(cr, Alpha(Darken(base, 0.15), 0.35));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.28, cy - r * 0.42);
    cairo_rotate(cr, -0.35);
    EllipsePath(cr, 0, 0, r * 0.42, r * 0.2);
    cairo_restore(cr);
    FillVertical(cr, cy - r * 0.65, cy - r * 0.2, Rgba{1, 1, 1, 0.85}, Rgba{1, 1, 1, 0.15});
    Sparkle(cr, cx + r * 0.42, cy + r * 0.35, r * 0.09, Rgba{1, 1, 1, 0.6});
}

// The cartoon pointing hand, index finger up, drawn in a 190 x 240 box moved by ("padX", "padY")
// so that its drop shadow fits the sprite: the fingertip is at (84 + padX, 10 + padY), the point
// the scene puts on the finger. A sleeve cuff at the bottom, a warm outline all round.
void Hand(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_translate(cr, c.Num("padX", 0), c.Num("padY", 0));
    const Rgba skin = c.ParamColour("skin", "#FFD7B5");
    const Rgba cuff = c.ParamColour("cuff", "sky");
    const Rgba line = Rgba{0.55, 0.3, 0.25, 1};
    const double lw = 6;
    auto fingerPath = [&](cairo_t* q) { RoundedRectPath(q, 62, 10, 44, 124, 22); };
    auto fistPath = [&](cairo_t* q) { RoundedRectPath(q, 40, 102, 132, 112, 42); };
    auto thumbPath = [&](cairo_t* q) {
        cairo_save(q);
        cairo_translate(q, 84, 160);
        cairo_rotate(q, -0.45);
        EllipsePath(q, 0, 0, 46, 20);
        cairo_restore(q);
    };
    auto cuffPath = [&](cairo_t* q) { RoundedRectPath(q, 48, 196, 116, 40, 14); };
    DropShadow(
        cr,
        [&](cairo_t* q) {
            fingerPath(q);
            fistPath(q);
            cuffPath(q);
        },
        10, 12, 9, c.Shadow(0.3));
    auto skinFill = [&](const PathFn& path) {
        path(cr);
        FillVertical(cr, 0, c.h, Lighten(skin, 0.3), Darken(skin, 0.08));
        path(cr);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, line);
        cairo_stroke(cr);
    };
    // Cuff behind the fist.
    cuffPath(cr);
    FillVertical(cr, 196, 236, Lighten(cuff, 0.25), cuff);
    cuffPath(cr);
    cairo_set_line_width(cr, lw);
    SetColour(cr, Darken(cuff, 0.45));
    cairo_stroke(cr);
    skinFill(fistPath);
    // The curled fingers: three knuckles across the right of the fist.
    for (int i = 0; i < 3; ++i) {
        const double ky = 118 + i * 27;
        RoundedRectPath(cr, 108, ky, 66, 30, 15);
        FillVertical(cr, ky, ky + 30, Lighten(skin, 0.25), skin);
        RoundedRectPath(cr, 108, ky, 66, 30, 15);
        cairo_set_line_width(cr, lw * 0.8);
        SetColour(cr, line);
        cairo_stroke(cr);
    }
    skinFill(fingerPath);
    // The nail, and a crease at the finger's middle joint.
    RoundedRectPath(cr, 72, 18, 24, 26, 11);
    SetColour(cr, Rgba{1, 0.93, 0.9, 0.9});
    cairo_fill(cr);
    cairo_move_to(cr, 72, 100);
    cairo_curve_to(cr, 79, 102, 89, 102, 96, 100);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Alpha(line, 0.4));
    cairo_stroke(cr);
    skinFill(thumbPath);
    // A little gloss on the finger and the fist.
    EllipsePath(cr, 76, 56, 7, 20);
    SetColour(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
}

void AddSwitchesAndButtonsRecipes(RecipeTable& t) {
    t["switches_wall"] = Wall;
    t["switches_board"] = Board;
    t["switches_plate"] = Plate;
    t["switches_lever"] = Lever;
    t["switches_nut"] = Nut;
    t["switches_lamp"] = Lamp;
    t["switches_rocker"] = Rocker;
    t["switches_button_base"] = ButtonBase;
    t["switches_button_cap"] = ButtonCap;
    t["switches_hand"] = Hand;
}

const RecipeFile kSwitchesAndButtons(AddSwitchesAndButtonsRecipes);

}  // namespace

}  // namespace artgen
