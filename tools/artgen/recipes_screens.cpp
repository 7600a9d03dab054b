// Recipes of whole screens and shell pieces: the backgrounds, the launcher title and picture, the
// gold counter and coin, the top-right buttons, the bonus pop-up and the small button glyphs.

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

// Paints whole sprites with cairo, one function per recipe, and enters those functions in a table
// under string names. A recipe reads its size, palette, fonts and parameters from the
// RecipeContext and draws straight onto the context's cairo surface, returning nothing. Painting
// runs back to front, so the order of calls decides what covers what: shadow, body, then details.
// Most measures are fractions of the sprite's size, but the counter, the buttons and the pop-up
// also keep fixed pixel margins for their shadows. Colour, line width, caps and fill rule stay set
// on the shared cairo context between steps, so a step that depends on one has to set it first.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, c.Colour("bgTop"), c.Colour("bgBottom"));
    // One generator feeds the dots, clouds and sparkles in turn. Adding a draw or changing a loop
    // count therefore shifts everything painted after it, even with the same seed.
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 7))};
    // Sizes follow the shorter side, so dots and clouds keep their proportions on both tall and
    // wide screens.
    const double unit = std::min(c.w, c.h);
    // Soft light dots, large and faint, then small sparkles.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Next() * c.w, y = rng.Next() * c.h * 0.8;
        const double r = unit * (0.06 + rng.Next() * 0.14);
        CirclePath(cr, x, y, r);
        FillRadial(cr, x, y, r, Rgba{1, 1, 1, 0.28}, Rgba{1, 1, 1, 0});
    }
    for (int i = 0; i < 4; ++i) {
        // Each cloud stays within the middle of its own quarter of the width, so clouds spread out
        // instead of bunching. With a width of 400 and a draw between 0 and 1, cloud 1 is centred
        // between 130 and 170.
        const double x = (i + 0.3 + rng.Next() * 0.4) * c.w / 4;
        Cloud(cr, x, c.h * (0.08 + 0.18 * rng.Next()), unit * (0.2 + rng.Next() * 0.12),
              Rgba{1, 1, 1, 0.8});
    }
    // Two rolling hills close the bottom edge.
    const Rgba hill = c.Colour("hill");
    // The far hill goes first, higher and paler; the near one then overlaps its lower part.
    for (int layer = 0; layer < 2; ++layer) {
        const double base = c.h * (layer == 0 ? 0.84 : 0.9);
        const double amp = unit * 0.05;
        // The outline runs a little past both edges (the surface clips it), so the last column
        // is covered whatever the width's remainder by the step.
        const auto ridge = [&](double x) {
            // The far ridge makes 1.1 waves across the width and the near one 1.5, shifted by 1.7
            // radians, so their crests don't run in parallel.
            return base + amp * std::sin(x / c.w * M_PI * (layer == 0 ? 2.2 : 3) + layer * 1.7);
        };
        const double edge = 4;
        cairo_move_to(cr, -edge, c.h + edge);
        for (double x = -edge; x < c.w + edge; x += 4) cairo_line_to(cr, x, ridge(x));
        // The loop stops short of the far end, so this point finishes the ridge exactly there. For
        // a width of 10 the loop gives -4, 0, 4, 8 and 12, and this adds 14.
        cairo_line_to(cr, c.w + edge, ridge(c.w + edge));
        cairo_line_to(cr, c.w + edge, c.h + edge);
        cairo_close_path(cr);
        const Rgba col = layer == 0 ? Lighten(hill, 0.3) : hill;
        // The gradient starts at base - amp, the highest a crest can reach, so the whole ridge
        // lies inside it.
        FillVertical(cr, base - amp, c.h, col, Darken(col, 0.08));
    }
    for (int i = 0; i < 18; ++i) {
        Sparkle(cr, rng.Next() * c.w, rng.Next() * c.h * 0.75, unit * (0.008 + rng.Next() * 0.012),
                Rgba{1, 1, 1, 0.85});
    }
}

void LauncherTitle(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const std::string word = c.Text("text", "Quova");
    const char* hues[] = {"orange", "berry", "ocean", "leaf", "grape", "coral"};
    TextStyle s{.size = c.h * 0.56, .bold = true};
    // The size is settled before any measuring, because letter widths, gaps, bounce and outlines
    // below all derive from it.
    s.size = FitSize(cr, c.fonts, word, s, c.w * 0.86);
    // Lay the letters out one by one so each can take its own colour and a little bounce.
    double total = 0;
    // Sums the same advance the drawing loop uses, letter width plus 4% of the size; change both
    // together or the word drifts off centre. The text is walked byte by byte, so every character
    // must be a single byte.
    for (char ch : word) total += TextWidth(cr, c.fonts, std::string(1, ch), s) + s.size * 0.04;
    double x = c.w / 2 - total / 2;
    const double y = c.h * 0.38;
    const Rgba ink = c.Colour("ink");
    // The first pass lays the thick ink outline and shadow under the whole word, the second the
    // paper outline and colours. In a single pass, a letter's ink would cover the edge of the
    // neighbour painted before it.
    for (size_t pass = 0; pass < 2; ++pass) {
        double px = x;
        for (size_t i = 0; i < word.size(); ++i) {
            const std::string letter(1, word[i]);
            const double lw = TextWidth(cr, c.fonts, letter, s);
            // Even letters rise and odd ones sink, since y grows downwards: at size 100 the
            // offsets are -4 and +4.
            const double bounce = (i % 2 == 0 ? -1 : 1) * s.size * 0.04;
            TextStyle ls = s;
            // A "Q" gets a long tail of its own: the font's short one vanishes under the thick
            // outline, leaving an "O". Stroked in three widths like the letters: ink, paper, fill.
            const bool tailed = word[i] == 'Q';
            // Places the tail from the glyph's measured box, taken as centred on the point the
            // letter is drawn at. In a box of 100 by 100 it runs from (56, 68) to (100, 102), just
            // past the lower right corner. The font face and size are set here because cairo
            // measures with whatever the context currently holds.
            const auto tail = [&](double width, Rgba colour) {
                cairo_text_extents_t ext;
                cairo_set_font_face(cr, c.fonts.Text(s.bold));
                cairo_set_font_size(cr, s.size);
                cairo_text_extents(cr, letter.c_str(), &ext);
                const double left = px + lw / 2 - ext.width / 2;
                const double top = y + bounce - ext.height / 2;
                cairo_new_path(cr);
                cairo_move_to(cr, left + ext.width * 0.56, top + ext.height * 0.68);
                cairo_line_to(cr, left + ext.width * 1.0, top + ext.height * 1.02);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_width(cr, width);
                SetColour(cr, colour);
                cairo_stroke(cr);
            };
            // At size 100 the three strokes are 45, 29 and 15 wide, which leaves a paper rim of 7
            // and an ink rim of 8 on each side.
            const double tailWidth = s.size * 0.15;
            if (pass == 0) {
                ls.fill = ink;
                ls.outline = s.size * 0.3;
                ls.outlineColour = ink;
                ls.shadowDy = s.size * 0.07;
                ls.shadow = c.Shadow(0.35);
            } else {
                // The 6 is the length of hues, so a seventh letter starts again at orange. Keep
                // the two in step when adding a colour.
                ls.fill = c.Colour(hues[i % 6]);
                ls.outline = s.size * 0.14;
                ls.outlineColour = c.Colour("paper");
            }
            // The ink and paper tails go under the letter, while the coloured one is drawn after
            // it; otherwise the letter's own paper outline would cut across the tail.
            if (tailed && pass == 0) tail(tailWidth + s.size * 0.3, ink);
            if (tailed && pass == 1) tail(tailWidth + s.size * 0.14, c.Colour("paper"));
            DrawText(cr, c.fonts, letter, px + lw / 2, y + bounce, ls);
            if (tailed && pass == 1) tail(tailWidth, ls.fill);
            if (pass == 1) {
                // A gloss dot on each letter.
                EllipsePath(cr, px + lw * 0.35, y + bounce - s.size * 0.2, s.size * 0.06,
                            s.size * 0.035);
                SetColour(cr, Rgba{1, 1, 1, 0.8});
                cairo_fill(cr);
            }
            px += lw + s.size * 0.04;
        }
    }
    // The subtitle on a pill under the word.
    const std::string sub = c.Text("subtitle", "");
    if (!sub.empty()) {
        // The pill is centred on py, so it spans 60% to 84% of the height, and a radius of half
        // its height makes the ends fully round.
        const double ph = c.h * 0.24, pw = c.w * 0.62, py = c.h * 0.72;
        CandyStyle cs{.radius = ph / 2, .lip = 5, .shadowBlur = 5, .shadowDy = 3};
        Candy(cr, c.w / 2 - pw / 2, py - ph / 2, pw, ph, c.Colour("sunny"), c.Colour("shadow"), cs);
        TextStyle ts{.size = ph * 0.55,
                     .bold = true,
                     .fill = c.Colour("paper"),
                     .outline = ph * 0.12,
                     .outlineColour = Darken(c.Colour("orange"), 0.15)};
        ts.size = FitSize(cr, c.fonts, sub, ts, pw * 0.85);
        DrawText(cr, c.fonts, sub, c.w / 2, py - 2, ts);
        Sparkle(cr, c.w / 2 - pw / 2 - ph * 0.1, py - ph * 0.55, ph * 0.3, c.Colour("gold"));
        Sparkle(cr, c.w / 2 + pw / 2 + ph * 0.1, py - ph * 0.2, ph * 0.22, c.Colour("paper"));
    }
}

void LauncherPicture(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double u = std::min(c.w, c.h);
    // A round stage with sky and a meadow, the toys of the collection standing on it.
    // The stage leaves room for its whole shadow inside the sprite: the blur reaches about 1.8
    // blur widths past the shape, below it that plus the drop.
    const double drop = u * 0.02, blur = u * 0.025, reach = blur * 1.8;
    // For u = 1000, drop is 20, blur 25 and reach 45, giving margins of 53 at the sides, 33 above
    // and 73 below. The stage's centre therefore sits above the middle of the sprite.
    const double side = reach + u * 0.008, top = reach - drop + u * 0.008,
                 bottom = reach + drop + u * 0.008;
    const double rx = c.w / 2 - side, ry = (c.h - top - bottom) / 2;
    const double cx = c.w / 2, cy = top + ry;
    auto stage = [&](cairo_t* k) { RoundedRectPath(k, cx - rx, cy - ry, rx * 2, ry * 2, u * 0.2); };
    DropShadow(cr, stage, 0, drop, blur, c.Shadow(0.3));
    stage(cr);
    SetColour(cr, c.Colour("paper"));
    cairo_fill(cr);
    // Inset by 2.5% of u on all sides, which leaves a paper-coloured rim around the scene; the
    // corner radius shrinks as well so the rim stays fairly even round the corners.
    auto inner = [&](cairo_t* k) {
        RoundedRectPath(k, cx - rx + u * 0.025, cy - ry + u * 0.025, rx * 2 - u * 0.05,
                        ry * 2 - u * 0.05, u * 0.18);
    };
    Clipped(cr, inner, [&] {
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        FillVertical(cr, cy - ry, cy + ry, c.Colour("sky"), Lighten(c.Colour("sky"), 0.6));
        // Sun rays behind everything.
        const double sx = cx + rx * 0.55, sy = cy - ry * 0.55;
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            cairo_move_to(cr, sx, sy);
            // cairo_arc joins the current point to the start of the arc, so the move to the sun's
            // centre turns each arc into a wedge. Rays are 30 degrees apart and about 13 wide.
            cairo_arc(cr, sx, sy, u, a, a + M_PI / 14);
            cairo_close_path(cr);
        }
        SetColour(cr, Rgba{1, 1, 1, 0.18});
        cairo_fill(cr);
        CirclePath(cr, sx, sy, u * 0.09);
        FillRadial(cr, sx, sy, u * 0.09, Rgba{1, 0.97, 0.7, 1}, c.Colour("gold"));
        Cloud(cr, cx - rx * 0.5, cy - ry * 0.62, u * 0.26, c.Colour("paper"));
        Cloud(cr, cx + rx * 0.05, cy - ry * 0.35, u * 0.18, Rgba{1, 1, 1, 0.9});
        // Meadow.
        cairo_move_to(cr, cx - rx, cy + ry * 0.25);
        cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.05, cx + rx * 0.3, cy + ry * 0.35, cx + rx,
                       cy + ry * 0.12);
        cairo_line_to(cr, cx + rx, cy + ry);
        cairo_line_to(cr, cx - rx, cy + ry);
        cairo_close_path(cr);
        FillVertical(cr, cy, cy + ry, Lighten(c.Colour("leaf"), 0.25), c.Colour("leaf"));
        // Pond with a lily pad and a lotus.
        EllipsePath(cr, cx + rx * 0.5, cy + ry * 0.62, rx * 0.36, ry * 0.17);
        FillVertical(cr, cy + ry * 0.45, cy + ry * 0.8, Lighten(c.Colour("ocean"), 0.35),
                     c.Colour("ocean"));
        LilyPad(cr, cx + rx * 0.42, cy + ry * 0.62, u * 0.07, 30, c.Colour("mint"));
        LotusFlower(cr, cx + rx * 0.62, cy + ry * 0.58, u * 0.065, c.Colour("pink"));
        // The toys.
        const Rgba wood = c.Colour("wood");
        WoodCube(cr, cx - rx * 0.55, cy + ry * 0.5, u * 0.16, -4, wood);
        WoodCube(cr, cx - rx * 0.3, cy + ry * 0.53, u * 0.14, 6, Lighten(wood, 0.12));
        // Painted after the two lower cubes and placed between them, so it looks stacked on top.
        WoodCube(cr, cx - rx * 0.44, cy + ry * 0.25, u * 0.13, 14, Darken(wood, 0.05));
        Smiley(cr, cx + rx * 0.02, cy + ry * 0.35, u * 0.15, u * 0.14, c.Colour("gold"),
               c.Colour("ink"));
        for (int i = 0; i < 6; ++i) {
            // The unequal steps of 1.3 and 2.1 radians scatter the bubbles without a random
            // generator, so they land in the same places on every run. Their centres stay between
            // 0.43 and 0.07 of ry above the middle, clear of the meadow's edge.
            const double bx = cx - rx * 0.05 + std::cos(i * 1.3) * rx * 0.5;
            const double by = cy - ry * 0.25 + std::sin(i * 2.1) * ry * 0.18;
            Bubble(cr, bx, by, u * (0.025 + 0.012 * (i % 3)), c.Colour("sky"));
        }
        Sparkle(cr, cx - rx * 0.7, cy - ry * 0.15, u * 0.03, c.Colour("paper"));
        Sparkle(cr, cx + rx * 0.25, cy - ry * 0.7, u * 0.025, c.Colour("paper"));
    });
    // A few emoji accents around the stage's edge.
    DrawEmoji(cr, c.fonts, "\u2728", cx - rx * 0.86, cy - ry * 0.8, u * 0.11);
    // The accents are drawn outside the clipped block, so they can lie across the paper rim
    // without being cut.
    DrawEmoji(cr, c.fonts, "\U0001F388", cx + rx * 0.86, cy + ry * 0.1, u * 0.13);
    DrawEmoji(cr, c.fonts, "\u2B50", cx - rx * 0.88, cy + ry * 0.15, u * 0.1);
}

void GoldCounter(RecipeContext& c) {
    cairo_t* cr = c.cr;
    // The pill starts 4 pixels down and is 12 shorter than the sprite, leaving 8 below it for the
    // dropped shadow.
    const double h = c.h - 12, r = h / 2;
    auto pill = [&](cairo_t* k) { RoundedRectPath(k, 6, 4, c.w - 12, h, r); };
    DropShadow(cr, pill, 0, 4, 5, c.Shadow(0.25));
    pill(cr);
    FillVertical(cr, 4, 4 + h, Alpha(c.Colour("paper"), 0.96), c.Colour("cream"));
    pill(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Alpha(c.Colour("goldDeep"), 0.55));
    cairo_stroke(cr);
    // The plus bubble at the right end (earn more gold).
    const double pr = h * 0.34, px = c.w - 6 - r, py = 4 + h / 2;
    CirclePath(cr, px, py, pr);
    FillVertical(cr, py - pr, py + pr, Lighten(c.Colour("leaf"), 0.2), c.Colour("leaf"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pr * 0.32);
    SetColour(cr, c.Colour("paper"));
    // Both bars go into one path and one stroke. The round caps add 0.16 of pr to each arm, so the
    // plus reaches 0.61 of the way to the bubble's edge.
    cairo_move_to(cr, px - pr * 0.45, py);
    cairo_line_to(cr, px + pr * 0.45, py);
    cairo_move_to(cr, px, py - pr * 0.45);
    cairo_line_to(cr, px, py + pr * 0.45);
    cairo_stroke(cr);
}

void CoinSprite(RecipeContext& c) {
    // The radius follows the width alone, so the sprite should be roughly square: past about 1.12
    // times as wide as tall, the coin no longer fits at the top.
    Coin(c.cr, c.w / 2, c.h / 2 - c.h * 0.03, c.w * 0.42, c.Colour("gold"), c.Colour("goldDeep"));
}

void RoundButton(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba base = c.ParamColour("colour", "sky");
    // The face sits 3 pixels high to make room for the lip and shadow. In a 96 by 96 sprite r is
    // 40 and the face spans 5 to 85.
    const double cx = c.w / 2, cy = c.h / 2 - 3, r = c.w / 2 - 8;
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy + 2, r); }, 0, 4, 5, c.Shadow(0.3));
    // A darker disc 5 pixels lower, mostly hidden by the face; the crescent left showing at the
    // bottom reads as the button's thickness.
    CirclePath(cr, cx, cy + 5, r);
    SetColour(cr, Darken(base, 0.28));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, Lighten(base, 0.25), base);
    EllipsePath(cr, cx, cy - r * 0.5, r * 0.6, r * 0.28);
    SetColour(cr, Rgba{1, 1, 1, 0.3});
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 0.6});
    cairo_stroke(cr);
    const std::string glyph = c.Text("glyph", "gear");
    // Only builds the path; the caller sets the colour and fills. It runs twice, 3 pixels down for
    // a soft shadow and then in place. An unknown glyph name adds no path, so the button stays
    // blank.
    auto shape = [&](cairo_t* k, double dy) {
        if (glyph == "gear") {
            GearPath(k, cx, cy + dy, r * 0.58, 8);
            // With even-odd filling, a contour nested inside the gear's outline comes out as a
            // hole whichever way it winds.
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        } else if (glyph == "home") {
            HousePath(k, cx, cy + dy + r * 0.02, r * 1.05);
        }
    };
    shape(cr, 3);
    SetColour(cr, Alpha(Darken(base, 0.45), 0.45));
    cairo_fill(cr);
    shape(cr, 0);
    SetColour(cr, c.Colour("paper"));
    cairo_fill(cr);
    // The fill rule outlives the path, so cairo's default is put back for whatever is drawn next
    // on this context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void ButtonGroup(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double h = c.h - 10, r = h / 2;
    auto pill = [&](cairo_t* k) { RoundedRectPath(k, 5, 3, c.w - 10, h, r); };
    DropShadow(cr, pill, 0, 3, 5, c.Shadow(0.2));
    pill(cr);
    SetColour(cr, Rgba{1, 1, 1, 0.55});
    // Keeps the path, so the stroke below traces the same pill without building it again.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_stroke(cr);
}

void BonusPopup(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = 14, r = 54;
    // The card's bottom edge lies 20 pixels above the sprite's, 6 more than the other margins,
    // because its shadow drops by 8.
    auto card = [&](cairo_t* k) { RoundedRectPath(k, m, m, c.w - 2 * m, c.h - 2 * m - 6, r); };
    DropShadow(cr, card, 0, 8, 12, c.Shadow(0.32));
    card(cr);
    FillVertical(cr, m, c.h - m, c.Colour("panelRim"), Darken(c.Colour("panelRim"), 0.06));
    auto body = [&](cairo_t* k) {
        // Inset by 12 on every side: the height loses 30 rather than 24 to match the card's extra
        // 6 at the bottom. Taking 12 off the radius as well keeps the corners concentric.
        RoundedRectPath(k, m + 12, m + 12, c.w - 2 * m - 24, c.h - 2 * m - 30, r - 12);
    };
    // "claimRoom": the share of the height kept free at the bottom for the claim button laid
    // over the card; the art fits in the rest.
    const double art = c.h * (1 - std::clamp(c.Num("claimRoom", 0), 0.0, 0.5));
    const double cx = c.w / 2, cy = art * 0.42;
    Clipped(cr, body, [&] {
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        FillVertical(cr, 0, c.h, Lighten(c.Colour("sunny"), 0.55), c.Colour("cream"));
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, c.w, a, a + M_PI / 16);
            cairo_close_path(cr);
        }
        SetColour(cr, Rgba{1, 1, 1, 0.45});
        cairo_fill(cr);
        CirclePath(cr, cx, cy, c.w * 0.3);
        FillRadial(cr, cx, cy, c.w * 0.3, Rgba{1, 1, 0.85, 0.9}, Rgba{1, 1, 0.85, 0});
    });
    // Gift and coins are sized by the width but spaced vertically by art, so a larger claimRoom
    // pulls them together without shrinking them.
    GiftBox(cr, cx, cy + art * 0.02, c.w * 0.36, c.Colour("berry"), c.Colour("gold"));
    const Rgba gold = c.Colour("gold"), deep = c.Colour("goldDeep");
    Coin(cr, cx - c.w * 0.25, cy + art * 0.1, c.w * 0.065, gold, deep);
    Coin(cr, cx + c.w * 0.26, cy + art * 0.06, c.w * 0.075, gold, deep);
    Coin(cr, cx + c.w * 0.2, cy - art * 0.16, c.w * 0.05, gold, deep);
    Coin(cr, cx - c.w * 0.2, cy - art * 0.18, c.w * 0.045, gold, deep);
    Sparkle(cr, cx - c.w * 0.3, cy - art * 0.06, c.w * 0.03, c.Colour("paper"));
    Sparkle(cr, cx + c.w * 0.12, cy - art * 0.26, c.w * 0.035, c.Colour("paper"));
    // A thin outline and the sign set apart from the digits: a thick stroke joins "+" and "5"
    // into one blot.
    const std::string amount = c.Text("amount", "+50");
    // "+50" splits into "+" and "50", while "50" has no sign and goes whole into digits. Only a
    // plain ASCII plus or minus counts.
    const bool signed_ = !amount.empty() && (amount[0] == '+' || amount[0] == '-');
    const std::string sign = signed_ ? amount.substr(0, 1) : "";
    const std::string digits = signed_ ? amount.substr(1) : amount;
    TextStyle ts{.size = art * 0.14,
                 .bold = true,
                 .fill = c.Colour("gold"),
                 .outline = art * 0.016,
                 .outlineColour = Darken(c.Colour("orange"), 0.35),
                 .shadowDy = 3,
                 .shadow = c.Shadow(0.3)};
    const double ty = art * 0.74;
    const double gap = ts.size * 0.14, signGap = ts.size * 0.05;
    const double signW = sign.empty() ? 0 : TextWidth(cr, c.fonts, sign, ts);
    const double digitsW = TextWidth(cr, c.fonts, digits, ts);
    const double coinR = ts.size * 0.42;
    // Adds up the row of coin, sign and digits so that it can be centred as one piece. With a text
    // size of 100, a sign 50 wide and digits 110 wide, it is 84 + 14 + 50 + 5 + 110 = 263. Without
    // a sign both its width and its gap drop out, matching the steps of x below.
    const double total = 2 * coinR + gap + signW + (sign.empty() ? 0 : signGap) + digitsW;
    double x = cx - total / 2;
    Coin(cr, x + coinR, ty, coinR, gold, deep);
    x += 2 * coinR + gap;
    if (!sign.empty()) {
        DrawText(cr, c.fonts, sign, x + signW / 2, ty, ts);
        x += signW + signGap;
    }
    DrawText(cr, c.fonts, digits, x + digitsW / 2, ty, ts);
}

void Glyph(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const std::string kind = c.Text("glyph", "next");
    const double cx = c.w / 2, cy = c.h / 2, s = c.w * 0.8;
    // Unlike the shape in RoundButton, this one strokes and fills by itself, so the colour must be
    // set before the call. An unknown kind draws nothing.
    auto shape = [&](cairo_t* k, double dy) {
        cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
        if (kind == "next") {
            cairo_move_to(k, cx - s * 0.22, cy - s * 0.32 + dy);
            cairo_line_to(k, cx + s * 0.3, cy + dy);
            cairo_line_to(k, cx - s * 0.22, cy + s * 0.32 + dy);
            cairo_close_path(k);
            cairo_set_line_width(k, s * 0.12);
            // Stroking the outline before filling it rounds the corners through the round joins
            // and fattens the triangle by 6% of s.
            cairo_stroke_preserve(k);
            cairo_fill(k);
        } else if (kind == "restart") {
            // An open ring turning clockwise, with the arrowhead at its open end.
            const double r = s * 0.3, end = -0.2 * M_PI;
            cairo_set_line_width(k, s * 0.13);
            // Starts the arc without a line from an earlier point. The arc runs from 36 to 324
            // degrees, clockwise on screen since y points down, and leaves a 72 degree opening on
            // the right.
            cairo_new_sub_path(k);
            cairo_arc(k, cx, cy + dy, r, 0.2 * M_PI, 1.8 * M_PI);
            cairo_stroke(k);
            const double ex = cx + r * std::cos(end), ey = cy + dy + r * std::sin(end);
            // The tangent at the arc's end; at -36 degrees it is about (0.59, 0.81), so the arrow
            // points right and down.
            const double tx = -std::sin(end), ty = std::cos(end);  // direction of travel
            const double nx = std::cos(end), ny = std::sin(end);
            const double len = s * 0.2, half = s * 0.17;
            // For s = 100 the tip lies 20 ahead of the ring's end, and the base corners 17 to
            // either side and 4 behind, so the head overlaps the 13 wide ring with no gap.
            cairo_move_to(k, ex + tx * len, ey + ty * len);
            cairo_line_to(k, ex + nx * half - tx * len * 0.2, ey + ny * half - ty * len * 0.2);
            cairo_line_to(k, ex - nx * half - tx * len * 0.2, ey - ny * half - ty * len * 0.2);
            cairo_close_path(k);
            cairo_set_line_width(k, s * 0.05);
            cairo_stroke_preserve(k);
            cairo_fill(k);
        } else if (kind == "music") {
            cairo_set_line_width(k, s * 0.09);
            // Stem, beam and stem form one open line. The note heads are then set left of the stem
            // feet, wide enough to cover them.
            cairo_move_to(k, cx - s * 0.12, cy + s * 0.26 + dy);
            cairo_line_to(k, cx - s * 0.12, cy - s * 0.3 + dy);
            cairo_line_to(k, cx + s * 0.3, cy - s * 0.38 + dy);
            cairo_line_to(k, cx + s * 0.3, cy + s * 0.18 + dy);
            cairo_stroke(k);
            EllipsePath(k, cx - s * 0.22, cy + s * 0.28 + dy, s * 0.13, s * 0.1);
            EllipsePath(k, cx + s * 0.2, cy + s * 0.2 + dy, s * 0.13, s * 0.1);
            cairo_fill(k);
        } else if (kind == "sound") {
            cairo_move_to(k, cx - s * 0.36, cy - s * 0.12 + dy);
            cairo_line_to(k, cx - s * 0.18, cy - s * 0.12 + dy);
            cairo_line_to(k, cx + s * 0.04, cy - s * 0.32 + dy);
            cairo_line_to(k, cx + s * 0.04, cy + s * 0.32 + dy);
            cairo_line_to(k, cx - s * 0.18, cy + s * 0.12 + dy);
            cairo_line_to(k, cx - s * 0.36, cy + s * 0.12 + dy);
            cairo_close_path(k);
            cairo_set_line_width(k, s * 0.06);
            cairo_stroke_preserve(k);
            cairo_fill(k);
            cairo_set_line_width(k, s * 0.08);
            cairo_arc(k, cx + s * 0.06, cy + dy, s * 0.18, -0.8, 0.8);
            cairo_stroke(k);
            // The stroke in between cleared the path. Without it, cairo would draw a line from the
            // end of the first wave to the start of this one.
            cairo_arc(k, cx + s * 0.06, cy + dy, s * 0.34, -0.8, 0.8);
            cairo_stroke(k);
        }
    };
    SetColour(cr, c.Shadow(0.3));
    // The same shape, 4% of s lower in the shadow colour, goes first so the coloured glyph covers
    // all but its lower edge.
    shape(cr, s * 0.04);
    cairo_new_path(cr);
    SetColour(cr, c.ParamColour("colour", "paper"));
    shape(cr, 0);
}

void GiftSprite(RecipeContext& c) {
    // Uses the same berry and gold as the gift in BonusPopup; change both places to keep the two
    // alike.
    GiftBox(c.cr, c.w / 2, c.h * 0.56, c.w * 0.72, c.Colour("berry"), c.Colour("gold"));
}

}  // namespace

// The recipes have internal linkage, so this table is how other code reaches them. Assigning
// through the name replaces an entry already stored under it, so names have to be unique across
// all recipe sets sharing the table.
void AddScreenRecipes(RecipeTable& t) {
    t["background"] = Background;
    t["launcher_title"] = LauncherTitle;
    t["launcher_picture"] = LauncherPicture;
    t["gold_counter"] = GoldCounter;
    t["coin"] = CoinSprite;
    t["round_button"] = RoundButton;
    t["button_group"] = ButtonGroup;
    t["bonus_popup"] = BonusPopup;
    t["glyph"] = Glyph;
    t["gift"] = GiftSprite;
}

}  // namespace artgen
