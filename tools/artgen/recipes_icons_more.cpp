// Dashboard icons, second half: bamboo wind chimes, fidget spinner, switches and buttons, steel
// balls, pea pods, psychedelic swing, love letters and the smiley soft ball. Coordinates are in
// the 256-unit icon space of IconFrame.

#include <cmath>

#include "icon_frame.h"
#include "motifs.h"
#include "paint.h"

namespace artgen {

namespace {

// Dereferences the parse result without a check, so the argument has to be a literal that ParseHex
// accepts.
Rgba H(const char* hex) {
    return *ParseHex(hex);
}
const Rgba kWhite{1, 1, 1, 1};

// `x` is the tube's centre line and `top` its upper edge. The lower end is cut at a slant: the
// left side runs the full `len`, the right side stops half a width earlier, so a tube 26 wide ends
// 13 units higher on the right.
void BambooTube(cairo_t* cr, double x, double top, double len, double w, Rgba green) {
    auto tube = [&](cairo_t* k) {
        cairo_move_to(k, x - w / 2, top);
        cairo_line_to(k, x + w / 2, top);
        cairo_line_to(k, x + w / 2, top + len - w * 0.5);
        cairo_line_to(k, x - w / 2, top + len);
        cairo_close_path(k);
    };
    DropShadow(cr, tube, 3, 5, 4, Rgba{0.29, 0.18, 0.37, 0.28});
    tube(cr);
    // The gradient runs across the tube only, so the y values do not matter. With the light stop
    // at 35 percent the flat outline reads as a cylinder lit from the left: a tube centred on 58
    // and 26 wide runs from 45 to 71, brightest near 54.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Rgba hi = Lighten(green, 0.4), lo = Darken(green, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only the one taken at
    // creation.
    cairo_pattern_destroy(p);
    // Nodes of the stalk.
    for (double y = top + len * 0.35; y < top + len - w; y += len * 0.38) {
        // The loop stops a tube's width above the lower end, which keeps the rings off the slanted
        // cut. For `top` 72, `len` 120 and `w` 26 they fall at 114 and 159.6, and the next at
        // 205.2 is past the limit of 166.
        cairo_set_line_width(cr, 3.5);
        SetColour(cr, Darken(green, 0.3));
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
        cairo_stroke(cr);
    }
    // The cut's midpoint lies a quarter of the width above the left corner, and the pale ellipse
    // for the hollow end is centred there.
    EllipsePath(cr, x, top + len - w * 0.25, w / 2 - 1, w * 0.22);
    SetColour(cr, H("#F1E3A8"));
    cairo_fill(cr);
}

// Painted from back to front: strings, then the bar over their upper ends, then the tubes, then
// the breeze. Moving the bar before the strings would leave their starts visible on the wood.
void BambooChimes(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double xs[] = {62, 98, 134, 170, 206};
        const double lens[] = {120, 150, 170, 140, 108};
        cairo_set_line_width(cr, 2);
        SetColour(cr, Rgba{0.35, 0.25, 0.2, 0.7});
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, xs[i], 52);
            // The shift of (i - 2) * 2 gives -4, -2, 0, 2 and 4, so the strings fan out slightly.
            // The tubes below use the same formula and start at the same y of 72; change them
            // together or the tubes come off their strings.
            cairo_line_to(cr, xs[i] + (i - 2) * 2, 72);
        }
        cairo_move_to(cr, 128, 30);
        cairo_line_to(cr, 128, 48);
        // One stroke draws the five strings and the short hanger above the bar, since each began
        // with its own move_to.
        cairo_stroke(cr);
        // The bar they hang from.
        RoundedRectPath(cr, 40, 42, 176, 14, 7);
        FillVertical(cr, 42, 56, H("#C98B5A"), H("#8E5B36"));
        for (int i = 0; i < 5; ++i) {
            BambooTube(cr, xs[i] + (i - 2) * 2, 72, lens[i], 26, c.Colour("leaf"));
        }
        // Motion lines of the breeze.
        cairo_set_line_width(cr, 4);
        SetColour(cr, Rgba{1, 1, 1, 0.75});
        cairo_move_to(cr, 22, 150);
        cairo_curve_to(cr, 34, 140, 40, 160, 52, 150);
        cairo_move_to(cr, 210, 212);
        cairo_curve_to(cr, 222, 202, 228, 222, 240, 212);
        cairo_stroke(cr);
    });
}

// The swooshes are drawn in icon space; after the translate and rotate, the spinner is drawn
// around its own centre at (0, 0), tilted by 0.25 radians.
void FidgetSpinner(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        const double cx = 128, cy = 132, arm = 64;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 6);
        SetColour(cr, Rgba{1, 1, 1, 0.6});
        cairo_arc(cr, cx, cy, 104, -2.6, -1.7);
        // Stroking here also clears the path. Without it, cairo_arc would join the second arc to
        // the end of the first with a straight line across the icon.
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 104, 0.6, 1.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, 0.25);
        auto body = [&](cairo_t* k) {
            for (int i = 0; i < 3; ++i) {
                // Starts at -90 degrees, which is straight up because y points down, and steps by
                // 120 degrees: the lobes point to -90, 30 and 150 degrees.
                const double a = -M_PI / 2 + i * 2 * M_PI / 3;
                CirclePath(k, arm * std::cos(a), arm * std::sin(a), 38);
                // Each wedge is a pie slice from the centre, 1.1 radians wide. It bridges the hub
                // of radius 44 and the lobe circle centred 64 away, so the arms have no narrow
                // waist.
                cairo_move_to(k, 0, 0);
                cairo_arc(k, 0, 0, 52, a - 0.55, a + 0.55);
                cairo_close_path(k);
            }
            CirclePath(k, 0, 0, 44);
        };
        DropShadow(cr, body, 4, 8, 6, c.Shadow(0.35));
        body(cr);
        FillVertical(cr, -100, 100, Lighten(c.Colour("ocean"), 0.3),
                     Darken(c.Colour("ocean"), 0.1));
        for (int i = 0; i < 3; ++i) {
            // Must repeat the angles used in `body`, so that each bearing sits in the middle of
            // its lobe.
            const double a = -M_PI / 2 + i * 2 * M_PI / 3;
            const double x = arm * std::cos(a), y = arm * std::sin(a);
            CirclePath(cr, x, y, 24);
            // The gradient centre is shifted 6 units up and to the left of the bearing, which
            // places the highlight there. The gold hub below does the same with 8 units.
            FillRadial(cr, x - 6, y - 6, 30, H("#F4F6FA"), H("#8C96A8"));
            CirclePath(cr, x, y, 13);
            SetColour(cr, H("#4A5568"));
            cairo_fill(cr);
        }
        CirclePath(cr, 0, 0, 28);
        FillRadial(cr, -8, -8, 34, Lighten(c.Colour("gold"), 0.4), c.Colour("goldDeep"));
        cairo_restore(cr);
    });
}

// The plate goes down first and the controls are laid out on it by hand in icon units, so moving
// the plate means moving each control with it.
void Switches(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        // A switch plate holding a toggle, a push button and a rocker.
        CandyStyle plate{.radius = 26, .lip = 8, .shadowBlur = 7, .shadowDy = 6, .gloss = 0.2};
        Candy(cr, 30, 34, 196, 190, H("#F4F1EA"), c.Colour("shadow"), plate);
        // Toggle: a pill track with its knob at "on".
        RoundedRectPath(cr, 52, 58, 96, 46, 23);
        FillVertical(cr, 58, 104, Darken(c.Colour("leaf"), 0.1), Lighten(c.Colour("leaf"), 0.15));
        DropShadow(
            cr, [&](cairo_t* k) { CirclePath(k, 125, 81, 19); }, 0, 3, 3, c.Shadow(0.35));
        // The track spans 52 to 148 with a cap radius of 23, so the centre of its right cap is 148
        // - 23 = 125 and its middle height 58 + 23 = 81. The knob shares that centre and leaves a
        // margin of 4 units.
        CirclePath(cr, 125, 81, 19);
        FillVertical(cr, 62, 100, kWhite, H("#E3E7EE"));
        // Push button.
        DropShadow(
            cr, [&](cairo_t* k) { CirclePath(k, 188, 82, 26); }, 0, 4, 4, c.Shadow(0.3));
        // The dark disc is the button's side. It ends at 86 + 26 = 112 while the cap above it ends
        // at 80 + 25 = 105, so 7 units show below the cap and make it look raised.
        CirclePath(cr, 188, 86, 26);
        SetColour(cr, Darken(c.Colour("coral"), 0.3));
        cairo_fill(cr);
        CirclePath(cr, 188, 80, 25);
        FillVertical(cr, 56, 104, Lighten(c.Colour("coral"), 0.3), c.Colour("coral"));
        EllipsePath(cr, 182, 70, 11, 6);
        SetColour(cr, Rgba{1, 1, 1, 0.5});
        cairo_fill(cr);
        // Rocker switch.
        RoundedRectPath(cr, 56, 126, 64, 76, 14);
        SetColour(cr, H("#3A3F4B"));
        cairo_fill(cr);
        // The upper half is a skewed quadrilateral, 32 units high on the left and 34 on the right,
        // so it seems to tilt. The flat, darker rectangle below is the other half, 2 units apart
        // from it at the left corner.
        cairo_move_to(cr, 62, 134);
        cairo_line_to(cr, 114, 130);
        cairo_line_to(cr, 114, 164);
        cairo_line_to(cr, 62, 166);
        cairo_close_path(cr);
        FillVertical(cr, 130, 166, Lighten(c.Colour("sky"), 0.3), c.Colour("sky"));
        cairo_rectangle(cr, 62, 168, 52, 28);
        SetColour(cr, Darken(c.Colour("sky"), 0.35));
        cairo_fill(cr);
        // Small square button pair.
        for (int i = 0; i < 2; ++i) {
            CandyStyle b{
                .radius = 10, .lip = 6, .shadowBlur = 3, .shadowDy = 3, .shadowAlpha = 0.3};
            // The second button is offset by 40 across and 30 down: grape at (144, 134) and gold
            // at (184, 164).
            Candy(cr, 144 + i * 40, 134 + i * 30, 32, 36, i ? c.Colour("gold") : c.Colour("grape"),
                  c.Colour("shadow"), b);
        }
    });
}

// Ten balls in rows of three, four and three, staggered by half a step. Neighbours in a row are 56
// apart and those in adjoining rows about 55.6, both more than the diameter of 52, so the balls
// come close but do not overlap.
void SteelBalls(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        RoundedRectPath(cr, 24, 52, 208, 160, 44);
        SetColour(cr, Rgba{0, 0, 0, 0.16});
        cairo_fill(cr);
        const double r = 26;
        const int counts[] = {3, 4, 3};
        for (int row = 0; row < 3; ++row) {
            for (int k = 0; k < counts[row]; ++k) {
                // Centres each row on 128. The division must stay in floating point: a row of four
                // needs an offset of 1.5 steps, giving 44, 100, 156 and 212, while an integer 1
                // would push the row 28 units to the right.
                const double x = 128 + (k - (counts[row] - 1) / 2.0) * 56;
                const double y = 90 + row * 48;
                DropShadow(
                    cr, [&](cairo_t* q) { CirclePath(q, x, y, r); }, 3, 7, 5, c.Shadow(0.45));
                CirclePath(cr, x, y, r);
                // The inner circle is a small spot up and to the left inside the ball, so the
                // shading is off centre. The last stop is lighter than the one at 0.75, which
                // leaves a bright rim around the dark band, as on polished metal.
                cairo_pattern_t* p = cairo_pattern_create_radial(x - 10, y - 12, 2, x, y, r);
                cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(p, 0.3, 0.82, 0.85, 0.9);
                cairo_pattern_add_color_stop_rgb(p, 0.75, 0.45, 0.5, 0.58);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.74, 0.82);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                // Reflection of the horizon across the ball.
                EllipsePath(cr, x, y + r * 0.35, r * 0.75, r * 0.18);
                SetColour(cr, Rgba{1, 1, 1, 0.22});
                cairo_fill(cr);
            }
        }
    });
}

// The pod and its five peas are drawn in a frame centred on the pod and turned by -0.45 radians,
// which lifts the right end. The flying pea, its burst and the tendril come after the restore and
// use plain icon coordinates.
void Pea(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 128, 138);
        cairo_rotate(cr, -0.45);
        // `open` raises only the upper edge, by pulling its two control points up. The shadow and
        // the fill have to pass the same value, or the shadow would not match the pod.
        auto pod = [&](cairo_t* k, double open) {
            cairo_move_to(k, -112, 0);
            cairo_curve_to(k, -60, -42 - open, 60, -42 - open, 112, -4);
            cairo_curve_to(k, 60, 30, -60, 30, -112, 0);
            cairo_close_path(k);
        };
        DropShadow(
            cr, [&](cairo_t* k) { pod(k, 6); }, 4, 10, 7, c.Shadow(0.35));
        pod(cr, 6);
        FillVertical(cr, -48, 30, Lighten(c.Colour("leaf"), 0.15), Darken(c.Colour("leaf"), 0.2));
        // The pod's open inside, lighter.
        cairo_move_to(cr, -100, -4);
        cairo_curve_to(cr, -50, -34, 50, -34, 100, -8);
        cairo_curve_to(cr, 50, 10, -50, 10, -100, -4);
        cairo_close_path(cr);
        SetColour(cr, H("#D9F2A8"));
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            // The centres are 34 apart, twice the radius of 17, so the peas just touch: -68, -34,
            // 0, 34 and 68.
            const double x = -68 + i * 34;
            Sphere(cr, x, -12, 17, H("#6CC83C"));
        }
        cairo_restore(cr);
        // A pea popping out, with a little burst.
        Sphere(cr, 196, 60, 18, H("#6CC83C"));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 4);
        SetColour(cr, Rgba{1, 1, 1, 0.85});
        for (int i = 0; i < 5; ++i) {
            // The rays run from -2.6 to -0.4 radians, all above the horizontal, so the burst opens
            // upwards. They start 26 units from the centre, 8 clear of the pea's edge.
            const double a = -2.6 + i * 0.55;
            cairo_move_to(cr, 196 + 26 * std::cos(a), 60 + 26 * std::sin(a));
            cairo_line_to(cr, 196 + 38 * std::cos(a), 60 + 38 * std::sin(a));
        }
        cairo_stroke(cr);
        // Tendril.
        cairo_set_line_width(cr, 4);
        SetColour(cr, Darken(c.Colour("leaf"), 0.15));
        cairo_move_to(cr, 26, 196);
        cairo_curve_to(cr, 10, 210, 30, 232, 44, 216);
        cairo_curve_to(cr, 52, 206, 40, 198, 34, 206);
        cairo_stroke(cr);
    });
}

// Layers from back to front: swirl, centre glow, frame, ropes, seat, clock and motion marks. The
// bar is drawn after the posts to cover their tops, and the seat after the ropes to cover their
// ends.
void Swing(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        // A swirl of colour behind: twisting spiral arms in turning hues.
        const double cx = 128, cy = 150;
        const char* hues[] = {"grape", "pink", "sky", "gold"};
        for (int arm = 0; arm < 8; ++arm) {
            cairo_new_path(cr);
            const double base = arm * M_PI / 4;
            cairo_move_to(cr, cx, cy);
            // Walks out along one edge of the arm, turning 3.2 radians on the way. The end radius
            // of 230 is more than the 197 or so from the centre to the farthest corner, so the
            // arms run off the icon instead of ending in view.
            for (double t = 0; t <= 1.0; t += 0.02) {
                const double a = base + t * 3.2, r = t * 230;
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            // Comes back along the other edge from the outside in; walking outwards again would
            // make the outline cross itself. The edge is turned by half of the 45 degrees between
            // arms, so arms and gaps are equally wide.
            for (double t = 1.0; t >= 0; t -= 0.02) {
                const double a = base + M_PI / 8 + t * 3.2, r = t * 230;
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            cairo_close_path(cr);
            // Eight arms share four hues, so arms on opposite sides, such as 0 and 4, have the
            // same one.
            SetColour(cr, Alpha(c.Colour(hues[arm % 4]), 0.5));
            cairo_fill(cr);
        }
        CirclePath(cr, cx, cy, 40);
        FillRadial(cr, cx, cy, 40, Rgba{1, 1, 1, 0.75}, Rgba{1, 1, 1, 0});
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The bar on its two posts.
        const Rgba wood = H("#F3B27A");
        // Three strokes along the same line: an offset shadow, a darker edge and a lighter core at
        // 70 percent of the width. The line is laid out afresh for each because cairo_stroke
        // clears the path.
        auto pole = [&](double x0, double y0, double x1, double y1, double w) {
            cairo_move_to(cr, x0 + 3, y0 + 5);
            cairo_line_to(cr, x1 + 3, y1 + 5);
            cairo_set_line_width(cr, w + 2);
            SetColour(cr, c.Shadow(0.3));
            cairo_stroke(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_set_line_width(cr, w);
            SetColour(cr, Darken(wood, 0.15));
            cairo_stroke(cr);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_set_line_width(cr, w * 0.7);
            SetColour(cr, wood);
            cairo_stroke(cr);
        };
        pole(42, 44, 26, 246, 15);
        pole(214, 44, 230, 246, 15);
        pole(34, 44, 222, 44, 18);
        // Two ropes down to the seat, tilted in mid-swing.
        const double sx = 150, sy = 178, half = 46;
        const double tilt = 0.16;
        for (double side : {-1.0, 1.0}) {
            const double top = 128 + side * 40;
            // Finds the rope's end on the tilted seat, 6 units in from its edge and lifted by 4.
            // With a tilt of 0.16 the ropes end near (110.5, 167.6) and (189.5, 180.4). The seat
            // is later rotated by the same tilt, which keeps the two together.
            const double bx = sx + side * (half - 6) * std::cos(tilt);
            const double by = sy + side * (half - 6) * std::sin(tilt) - 4;
            cairo_move_to(cr, top, 50);
            cairo_line_to(cr, bx, by);
            cairo_set_line_width(cr, 5);
            SetColour(cr, H("#FFF3D9"));
            cairo_stroke(cr);
            CirclePath(cr, top, 50, 5);
            SetColour(cr, H("#C98A52"));
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_rotate(cr, tilt);
        CandyStyle seat;
        seat.radius = 8;
        seat.lip = 6;
        seat.shadowBlur = 4;
        seat.shadowDy = 6;
        Candy(cr, -half, -8, 2 * half, 20, H("#FF8FB8"), c.Shadow(0.3), seat);
        // The little clock riding on the seat.
        DropShadow(cr, [&](cairo_t* k) { CirclePath(k, 0, -26, 17); }, 0, 3, 3, c.Shadow(0.3));
        // Still in the seat's rotated frame, so the clock leans with it. Its lower edge is at -26
        // + 17 = -9, just above the seat's top at -8.
        CirclePath(cr, 0, -26, 17);
        SetColour(cr, c.Colour("coral"));
        cairo_fill(cr);
        CirclePath(cr, 0, -26, 13);
        SetColour(cr, H("#FFF4D6"));
        cairo_fill(cr);
        cairo_set_line_width(cr, 2.5);
        SetColour(cr, c.Colour("ink"));
        cairo_move_to(cr, 0, -26);
        cairo_line_to(cr, 0, -35);
        cairo_move_to(cr, 0, -26);
        cairo_line_to(cr, 6, -23);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Motion marks behind the swing.
        cairo_set_line_width(cr, 5);
        SetColour(cr, Rgba{1, 1, 1, 0.85});
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            // The arcs share the centre (128, 50), midway between the rope tops, so they follow
            // the path of the swing. Their angles, about 112 to 126 degrees, lie down and to the
            // left, while the seat has swung to the right.
            cairo_arc(cr, 128, 50, 150 + i * 14, M_PI * 0.62, M_PI * 0.7);
            cairo_stroke(cr);
        }
    });
}

void LoveLetters(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        const Rgba heart = c.Colour("berry");
        Envelope(cr, 76, 80, 104, -18, H("#F6EBDD"), false, heart);
        Envelope(cr, 184, 92, 96, 14, H("#DDEBFA"), false, heart);
        Envelope(cr, 84, 186, 100, 10, H("#E9F6DF"), false, heart);
        Envelope(cr, 190, 190, 92, -12, H("#FFF1C9"), false, heart);
        // The largest envelope comes last so that it overlaps the four around it; it is also the
        // only one drawn with `true`.
        Envelope(cr, 132, 140, 132, -6, H("#FFC7DA"), true, heart);
        HeartPath(cr, 214, 40, 26);
        SetColour(cr, Lighten(heart, 0.3));
        cairo_fill(cr);
        HeartPath(cr, 36, 136, 18);
        SetColour(cr, Rgba{1, 1, 1, 0.85});
        cairo_fill(cr);
        Sparkle(cr, 224, 136, 9, kWhite);
    });
}

void SmileyBall(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 7);
        SetColour(cr, Rgba{1, 1, 1, 0.7});
        // Bounce lines at the sides of the squashed ball.
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 3; ++k) {
                // The marks follow the round side of the ball, each starting 3 units closer in
                // than the one above. On the right they start at 240, 237 and 234 and run 12 units
                // outwards, ending at 252 at most, inside the 256-unit icon.
                const double x = 128 + side * (112 - k * 3);
                cairo_move_to(cr, x, 100 + k * 30);
                cairo_line_to(cr, x + side * 12, 96 + k * 30);
            }
        }
        cairo_stroke(cr);
        // The ground shadow reaches up to 210 and the ball down to 134 + 80 = 214, so the ball has
        // to be drawn afterwards to look as if it rests on it.
        EllipsePath(cr, 128, 222, 80, 12);
        SetColour(cr, c.Shadow(0.18));
        cairo_fill(cr);
        Smiley(cr, 128, 134, 92, 80, c.Colour("gold"), c.Colour("ink"));
        Sparkle(cr, 46, 46, 12, kWhite);
        Sparkle(cr, 214, 52, 9, kWhite);
    });
}

}  // namespace

// The drawing functions are local to this file, so this table is the way to reach them. A new icon
// needs both a function above and an entry here.
void AddIconRecipesMore(RecipeTable& t) {
    t["icon_bamboo_wind_chimes"] = BambooChimes;
    t["icon_fidget_spinner"] = FidgetSpinner;
    t["icon_switches_and_buttons"] = Switches;
    t["icon_steel_ball"] = SteelBalls;
    t["icon_pea"] = Pea;
    t["icon_psychedelic_swing"] = Swing;
    t["icon_find_love_letters"] = LoveLetters;
    t["icon_smiley_boom_boom"] = SmileyBall;
}

}  // namespace artgen
