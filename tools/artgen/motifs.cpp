/*
 * Draws small shaded pictures with cairo as stacks of filled and stroked shapes, painted back to
 * front, so the order of calls decides what covers what. Dimensions are fractions of the sizes the
 * caller gives, so a piece keeps its proportions at any scale. Pieces with a shadow mostly share
 * one pattern: a lambda describes the outline on whichever context it is handed, DropShadow runs
 * it first, and the same lambda then builds the path to fill. HeartPath, GearPath and HousePath
 * only append an outline and leave painting to the caller. WoodCube and Envelope restore the
 * context at the end; the other painters leave their last source and changed pen settings on it.
 */
#include "motifs.h"

#include <cmath>

#include "paint.h"

namespace artgen {

namespace {
const Rgba kWhite{1, 1, 1, 1};
// Shared by every shadow below, at strengths from 0.08 for the cloud to 0.3, so a change here
// shifts them together.
const Rgba kShade{0.29, 0.18, 0.37, 1};
}  // namespace

void Coin(cairo_t* cr, double cx, double cy, double r, const Rgba& gold, const Rgba& deep) {
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r); }, 0, r * 0.1, r * 0.12,
        Alpha(kShade, 0.3));
    // A darker disc set slightly lower shows as a crescent under the coin and gives it thickness.
    CirclePath(cr, cx, cy + r * 0.06, r);
    SetColour(cr, Darken(deep, 0.15));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, Lighten(gold, 0.2), deep);
    // This gradient runs dark to light, the reverse of the disc under it, so the band reads as a
    // groove. It is measured over the full coin, so a circle of 0.74 r uses only the part from 13%
    // to 87%.
    CirclePath(cr, cx, cy, r * 0.74);
    FillVertical(cr, cy - r, cy + r, deep, Lighten(gold, 0.35));
    CirclePath(cr, cx, cy + r * 0.03, r * 0.68);
    FillVertical(cr, cy - r, cy + r, Lighten(gold, 0.3), gold);
    StarPath(cr, cx, cy + r * 0.02, r * 0.42, r * 0.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.08);
    SetColour(cr, Alpha(deep, 0.9));
    // The stroke is centred on the star's edge and the fill then covers its inner half, so about
    // 0.04 r of outline stays visible.
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - r * 0.4, cy + r * 0.4, deep, Darken(deep, 0.1));
    EllipsePath(cr, cx - r * 0.4, cy - r * 0.5, r * 0.22, r * 0.12);
    SetColour(cr, Alpha(kWhite, 0.7));
    cairo_fill(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double w, const Rgba& colour) {
    // Three puffs and a flat base form one path with the same winding, so a single fill paints
    // their union and a translucent colour does not darken where they overlap. The shape spans
    // about 0.86 w across and reaches from 0.34 w above cy to 0.22 w below.
    auto path = [&](cairo_t* k) {
        CirclePath(k, cx - w * 0.22, cy + w * 0.02, w * 0.2);
        CirclePath(k, cx + w * 0.02, cy - w * 0.08, w * 0.26);
        CirclePath(k, cx + w * 0.26, cy + w * 0.04, w * 0.18);
        RoundedRectPath(k, cx - w * 0.42, cy, w * 0.84, w * 0.2, w * 0.1);
    };
    DropShadow(cr, path, 0, w * 0.04, w * 0.05, Alpha(kShade, 0.08));
    path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

void WoodCube(cairo_t* cr, double cx, double cy, double size, double rotationDeg,
              const Rgba& wood) {
    // Everything up to the restore is drawn around the origin in turned coordinates, so the
    // gradient, the grain and even the shadow's offset turn with the cube.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotationDeg * M_PI / 180);
    const double h = size / 2, r = size * 0.16;
    auto body = [&](cairo_t* k) { RoundedRectPath(k, -h, -h, size, size, r); };
    DropShadow(cr, body, size * 0.04, size * 0.07, size * 0.06, Alpha(kShade, 0.3));
    body(cr);
    FillVertical(cr, -h, h, Lighten(wood, 0.18), Darken(wood, 0.12));
    // Grain: a few soft arcs, clipped to the face.
    Clipped(cr, body, [&] {
        cairo_set_line_width(cr, size * 0.025);
        SetColour(cr, Alpha(Darken(wood, 0.35), 0.35));
        for (int i = 0; i < 4; ++i) {
            // The lines divide the face evenly: for size 100, h is 50 and y takes -30, -10, 10 and
            // 30.
            const double y = -h + size * (0.2 + 0.2 * i);
            cairo_move_to(cr, -h, y);
            cairo_curve_to(cr, -h * 0.3, y - size * 0.06, h * 0.3, y + size * 0.06, h,
                           y - size * 0.02);
            cairo_stroke(cr);
        }
        EllipsePath(cr, h * 0.35, h * 0.25, size * 0.07, size * 0.045);
        cairo_set_line_width(cr, size * 0.02);
        cairo_stroke(cr);
        // The bevel: light top-left edge, dark bottom-right edge.
        RoundedRectPath(cr, -h + size * 0.06, -h + size * 0.06, size * 0.88, size * 0.88, r * 0.7);
        cairo_set_line_width(cr, size * 0.05);
        SetColour(cr, Alpha(kWhite, 0.25));
        cairo_stroke(cr);
    });
    // The outline is stroked after the clip has ended; inside it, the outer half of the line would
    // be cut off.
    body(cr);
    cairo_set_line_width(cr, size * 0.03);
    SetColour(cr, Darken(wood, 0.35));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Smiley(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& face,
            const Rgba& ink) {
    auto ball = [&](cairo_t* k) { EllipsePath(k, cx, cy, rx, ry); };
    DropShadow(cr, ball, 0, ry * 0.08, ry * 0.1, Alpha(kShade, 0.3));
    ball(cr);
    // The gradient starts at a small circle up and to the left, which places the highlight there.
    // The end circle takes the larger radius so that it encloses a stretched face too. The stops
    // carry no alpha, so the face is opaque whatever face.a holds.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.35, rx * 0.1, cx,
                                                     cy, std::max(rx, ry) * 1.05);
    const Rgba hi = Lighten(face, 0.5), lo = Darken(face, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, face.r, face.g, face.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Eyes, smile and cheeks.
    SetColour(cr, ink);
    EllipsePath(cr, cx - rx * 0.33, cy - ry * 0.18, rx * 0.1, ry * 0.16);
    EllipsePath(cr, cx + rx * 0.33, cy - ry * 0.18, rx * 0.1, ry * 0.16);
    cairo_fill(cr);
    SetColour(cr, kWhite);
    // Both glints sit 0.03 rx right of and 0.06 ry above their eye's centre, as if lit from one
    // side, so they are not mirrored like the eyes.
    CirclePath(cr, cx - rx * 0.3, cy - ry * 0.24, rx * 0.035);
    CirclePath(cr, cx + rx * 0.36, cy - ry * 0.24, rx * 0.035);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The smaller radius sets the pen, so stretching the face in one direction does not thicken
    // the mouth.
    cairo_set_line_width(cr, std::min(rx, ry) * 0.09);
    SetColour(cr, ink);
    cairo_move_to(cr, cx - rx * 0.4, cy + ry * 0.14);
    // With the ends at 0.14 ry and both control points at 0.5 ry, the smile's lowest point is 0.14
    // / 4 + 0.5 * 3 / 4 = 0.41 ry below the centre.
    cairo_curve_to(cr, cx - rx * 0.2, cy + ry * 0.5, cx + rx * 0.2, cy + ry * 0.5, cx + rx * 0.4,
                   cy + ry * 0.14);
    cairo_stroke(cr);
    SetColour(cr, Rgba{1, 0.45, 0.5, 0.45});
    EllipsePath(cr, cx - rx * 0.58, cy + ry * 0.12, rx * 0.14, ry * 0.09);
    EllipsePath(cr, cx + rx * 0.58, cy + ry * 0.12, rx * 0.14, ry * 0.09);
    cairo_fill(cr);
}

void LilyPad(cairo_t* cr, double cx, double cy, double r, double rotationDeg, const Rgba& leaf) {
    const double a = rotationDeg * M_PI / 180;
    // A disc with a wedge cut out to the centre. The notch is 0.56 radians wide, about 32 degrees,
    // and centred on the rotation: at 0 it opens to the right, and positive angles turn it
    // clockwise because y grows downwards.
    auto pad = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx, cy);
        cairo_arc(k, cx, cy, r, a + 0.28, a + 2 * M_PI - 0.28);
        cairo_close_path(k);
    };
    DropShadow(cr, pad, r * 0.05, r * 0.1, r * 0.1, Alpha(kShade, 0.3));
    pad(cr);
    FillRadial(cr, cx, cy, r, Lighten(leaf, 0.15), Darken(leaf, 0.12));
    cairo_set_line_width(cr, r * 0.035);
    SetColour(cr, Alpha(Lighten(leaf, 0.45), 0.7));
    for (int i = 1; i < 8; ++i) {
        // Seven veins split the leaf into eight equal sectors of about 41 degrees. Steps 0 and 8
        // would fall on the notch's edges and are left out; step 4 points straight away from the
        // notch. One stroke for the whole set keeps the translucent colour from building up at the
        // centre.
        const double b = a + 0.28 + i * (2 * M_PI - 0.56) / 8;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.85 * std::cos(b), cy + r * 0.85 * std::sin(b));
    }
    cairo_stroke(cr);
}

void LotusFlower(cairo_t* cr, double cx, double cy, double r, const Rgba& petal) {
    // Adds one petal that points up at angle 0. The width is the reach of the control points, not
    // the petal's real extent: halfway along the curve the side is at 0.6 of it, so len 100 with
    // width 42 bulges about 25 to each side. The points are transformed as they are added, so
    // restoring the matrix keeps the petal turned while later fills use the caller's coordinates.
    auto petalPath = [&](cairo_t* k, double angle, double len, double width) {
        cairo_save(k);
        cairo_translate(k, cx, cy);
        cairo_rotate(k, angle);
        cairo_new_sub_path(k);
        cairo_move_to(k, 0, 0);
        cairo_curve_to(k, width, -len * 0.3, width * 0.6, -len * 0.8, 0, -len);
        cairo_curve_to(k, -width * 0.6, -len * 0.8, -width, -len * 0.3, 0, 0);
        cairo_close_path(k);
        cairo_restore(k);
    };
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r * 0.8); }, 0, r * 0.1, r * 0.12,
        Alpha(kShade, 0.25));
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring == 0 ? 8 : 6;
        const double len = ring == 0 ? r : r * 0.72;
        const Rgba col = ring == 0 ? petal : Lighten(petal, 0.35);
        for (int i = 0; i < n; ++i) {
            // The inner ring starts half a step round, 30 degrees for its six petals, so that it
            // does not line up with the outer ring's petal at the top.
            const double angle = (i + (ring == 0 ? 0 : 0.5)) * 2 * M_PI / n;
            petalPath(cr, angle, len, len * 0.42);
            FillRadial(cr, cx, cy, len, Lighten(col, 0.55), col, true);
            cairo_set_line_width(cr, r * 0.025);
            SetColour(cr, Alpha(Darken(petal, 0.25), 0.5));
            cairo_stroke(cr);
        }
    }
    CirclePath(cr, cx, cy, r * 0.2);
    FillRadial(cr, cx, cy, r * 0.2, Rgba{1, 0.95, 0.6, 1}, Rgba{1, 0.78, 0.25, 1});
}

void Bubble(cairo_t* cr, double cx, double cy, double r, const Rgba& tint) {
    CirclePath(cr, cx, cy, r);
    // The tint is weakest in the middle and strongest at the rim, which makes the bubble look
    // hollow. The path is kept for the white outline that follows.
    FillRadial(cr, cx, cy, r, Alpha(tint, 0.05), Alpha(tint, 0.35), true);
    cairo_set_line_width(cr, r * 0.06);
    SetColour(cr, Alpha(kWhite, 0.85));
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.12);
    // A highlight at the upper left, from 198 to 261 degrees. The stroke before it has emptied the
    // path; with a current point left over, cairo would join it to the arc by a straight line.
    cairo_arc(cr, cx, cy, r * 0.68, M_PI * 1.1, M_PI * 1.45);
    SetColour(cr, Alpha(kWhite, 0.9));
    cairo_stroke(cr);
    CirclePath(cr, cx + r * 0.42, cy + r * 0.38, r * 0.08);
    SetColour(cr, Alpha(kWhite, 0.7));
    cairo_fill(cr);
}

// Runs from the bottom tip up the left lobe, into the notch and back down the right lobe as a
// mirror image. For s = 100 it reaches from 50 above cy to 42 below, and about 47 to each side.
void HeartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.55, cy - s * 0.5, cx - s * 0.26, cy - s * 0.5);
    cairo_curve_to(cr, cx - s * 0.1, cy - s * 0.5, cx, cy - s * 0.38, cx, cy - s * 0.26);
    cairo_curve_to(cr, cx, cy - s * 0.38, cx + s * 0.1, cy - s * 0.5, cx + s * 0.26, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.5, cx + s * 0.6, cy, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

void Envelope(cairo_t* cr, double cx, double cy, double w, double rotationDeg, const Rgba& paper,
              bool heart, const Rgba& heartColour) {
    const double h = w * 0.66;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotationDeg * M_PI / 180);
    auto body = [&](cairo_t* k) { RoundedRectPath(k, -w / 2, -h / 2, w, h, w * 0.06); };
    DropShadow(cr, body, w * 0.02, w * 0.05, w * 0.05, Alpha(kShade, 0.28));
    body(cr);
    FillVertical(cr, -h / 2, h / 2, Lighten(paper, 0.3), paper);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.025);
    SetColour(cr, Alpha(Darken(paper, 0.25), 0.8));
    // The flap is an open V whose tip lies just below the centre, at 0.08 h. The two lower creases
    // are separate, fainter lines that stop short of each other.
    cairo_move_to(cr, -w / 2 + w * 0.04, -h / 2 + h * 0.06);
    cairo_line_to(cr, 0, h * 0.08);
    cairo_line_to(cr, w / 2 - w * 0.04, -h / 2 + h * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, -w / 2 + w * 0.05, h / 2 - h * 0.06);
    cairo_line_to(cr, -w * 0.12, -h * 0.02);
    cairo_move_to(cr, w / 2 - w * 0.05, h / 2 - h * 0.06);
    cairo_line_to(cr, w * 0.12, -h * 0.02);
    SetColour(cr, Alpha(Darken(paper, 0.2), 0.45));
    cairo_stroke(cr);
    if (heart) {
        // The white stroke goes first and the fill hides its inner half, leaving a border of 0.02
        // w. For w = 100 the heart spans about -13 to 18, which the gradient's range of -13.2 to
        // 19.8 just covers.
        HeartPath(cr, 0, h * 0.06, w * 0.34);
        SetColour(cr, kWhite);
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke_preserve(cr);
        FillVertical(cr, -h * 0.2, h * 0.3, Lighten(heartColour, 0.25), heartColour);
    }
    cairo_restore(cr);
}

void GiftBox(cairo_t* cr, double cx, double cy, double w, const Rgba& box, const Rgba& ribbon) {
    const double h = w * 0.72, lid = w * 0.26;
    auto whole = [&](cairo_t* k) { RoundedRectPath(k, cx - w / 2, cy - h / 2, w, h, w * 0.08); };
    DropShadow(cr, whole, 0, w * 0.05, w * 0.05, Alpha(kShade, 0.3));
    // Bow: two loops above the lid.
    for (int side = -1; side <= 1; side += 2) {
        // The loops are painted before the box so that the lid hides their lower parts. Each is
        // tilted by half a radian with its outer end drooping, and the matrix is restored before
        // filling so both share one upright gradient.
        cairo_save(cr);
        cairo_translate(cr, cx + side * w * 0.14, cy - h / 2 - w * 0.06);
        cairo_rotate(cr, side * 0.5);
        EllipsePath(cr, 0, 0, w * 0.17, w * 0.1);
        cairo_restore(cr);
        FillVertical(cr, cy - h / 2 - w * 0.2, cy - h / 2, Lighten(ribbon, 0.3), ribbon, true);
        cairo_set_line_width(cr, w * 0.02);
        SetColour(cr, Darken(ribbon, 0.25));
        cairo_stroke(cr);
    }
    // The body is inset by 0.05 w on each side, so the lid overhangs it. For w = 100 the box is 72
    // high: a lid of 26 by 100 over a body of 46 by 90.
    RoundedRectPath(cr, cx - w / 2 + w * 0.05, cy - h / 2 + lid, w - w * 0.1, h - lid, w * 0.06);
    FillVertical(cr, cy - h / 2, cy + h / 2, box, Darken(box, 0.15));
    RoundedRectPath(cr, cx - w / 2, cy - h / 2, w, lid, w * 0.07);
    FillVertical(cr, cy - h / 2, cy - h / 2 + lid, Lighten(box, 0.25), box);
    cairo_rectangle(cr, cx - w * 0.08, cy - h / 2, w * 0.16, h);
    FillVertical(cr, cy - h / 2, cy + h / 2, Lighten(ribbon, 0.25), ribbon);
    // The knot comes last because it covers the place where the loops meet the band.
    CirclePath(cr, cx, cy - h / 2 - w * 0.03, w * 0.07);
    SetColour(cr, Darken(ribbon, 0.1));
    cairo_fill(cr);
}

void GearPath(cairo_t* cr, double cx, double cy, double r, int teeth) {
    cairo_new_sub_path(cr);
    const double inner = r * 0.76;
    // Each turn adds half a valley, the tooth's tip and another half valley; cairo joins
    // successive arcs with straight lines, and these form the flanks. With 8 teeth, half is 22.5
    // degrees, the tip spans 6.75 degrees either side of a, and the flanks end at about 10.1. With
    // no teeth only the hub circle remains.
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * M_PI / teeth;
        const double half = M_PI / teeth;
        cairo_arc(cr, cx, cy, inner, a - half, a - half * 0.45);
        cairo_arc(cr, cx, cy, r, a - half * 0.3, a + half * 0.3);
        cairo_arc(cr, cx, cy, inner, a + half * 0.45, a + half);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hub runs against the direction of the rim, so cairo's default winding rule leaves it as
    // a hole. The new sub-path keeps a line from being drawn between the two.
    cairo_arc_negative(cr, cx, cy, r * 0.34, 2 * M_PI, 0);
    cairo_close_path(cr);
}

void HousePath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.34, cy + s * 0.42);
    // The door is a notch in the outline itself rather than a second shape, so it stays open under
    // either fill rule. For s = 100 it is 20 wide and 28 high.
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.42);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.34, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.34, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.5, cy - s * 0.02);
    cairo_close_path(cr);
}

}  // namespace artgen
