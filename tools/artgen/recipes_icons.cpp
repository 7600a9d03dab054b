// Dashboard icons, first half: the idiom game (and its TV entry), wood cubes, lotus pond,
// fireworks, xylophone, bubble wrap, stone balance and ping-pong cup. Coordinates are in the
// 256-unit icon space of IconFrame.

#include <cmath>
#include <string>

#include "icon_frame.h"
#include "motifs.h"
#include "paint.h"

namespace artgen {

namespace {

// The result is dereferenced without a check, so the argument must be a literal that ParseHex
// accepts.
Rgba H(const char* hex) {
    return *ParseHex(hex);
}
const Rgba kWhite{1, 1, 1, 1};

void Idiom(RecipeContext& c) {
    const std::string chars = c.Text("chars", "画龙点睛");
    const bool tv = c.Flag("tv", false);
    IconFrame(c, [&](cairo_t* cr) {
        // Four character tiles in a 2 x 2 grid, the answer grid of the game.
        const double tile = tv ? 78 : 84, gap = tv ? 10 : 12;
        // Works back from the grid's centre to its top-left corner: normally 128 - 84 - 6 = 38, so
        // two tiles and the gap span 38 to 218. The TV variant is smaller and shifted up and left,
        // which frees the lower right corner for the badge.
        const double x0 = (tv ? 120 : 128) - tile - gap / 2, y0 = (tv ? 116 : 122) - tile - gap / 2;
        const Rgba tileCol = c.Colour("cream");
        const Rgba ink = H("#A3352A");
        size_t pos = 0;
        for (int i = 0; i < 4; ++i) {
            // UTF-8: each CJK character is three bytes.
            const std::string ch = chars.substr(pos, 3);
            // The offset runs 0, 3, 6, 9. substr throws std::out_of_range when the offset exceeds
            // the length, so `chars` needs at least nine bytes, and twelve to fill all four tiles.
            pos += 3;
            const double x = x0 + (i % 2) * (tile + gap), y = y0 + (i / 2) * (tile + gap);
            CandyStyle s{.radius = 18,
                         .lip = 7,
                         .shadowBlur = 5,
                         .shadowDy = 4,
                         .shadowAlpha = 0.3,
                         .gloss = 0.25};
            // Index 3, the bottom right tile, is the gold one.
            Candy(cr, x, y, tile, tile, i == 3 ? c.Colour("gold") : tileCol, c.Colour("shadow"), s);
            TextStyle ts{.size = tile * 0.69, .bold = true, .fill = ink};
            // Raised by 4 because the 7-unit lip takes up the bottom of the tile, which puts the
            // centre of its face about 3.5 units higher.
            DrawText(cr, c.fonts, ch, x + tile / 2, y + tile / 2 - 4, ts);
        }
        Sparkle(cr, 44, 40, 12, kWhite);
        Sparkle(cr, 218, 62, 8, kWhite);
        // Drawn last so that the badge lies over the tiles.
        if (tv) TvBadge(c, 200, 206, 62);
    });
}

void WoodCubes(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        const Rgba wood = c.Colour("wood");
        // Ground shadow band.
        EllipsePath(cr, 128, 206, 100, 16);
        // The shadow band goes down before the cubes so that they stand on top of it.
        SetColour(cr, c.Shadow(0.15));
        cairo_fill(cr);
        WoodCube(cr, 86, 164, 78, -3, wood);
        WoodCube(cr, 168, 166, 74, 4, Lighten(wood, 0.1));
        // The upper cube comes after the two lower ones, so it overlaps them where they meet.
        WoodCube(cr, 124, 90, 72, 12, Darken(wood, 0.04));
        Sparkle(cr, 206, 78, 10, kWhite);
        Sparkle(cr, 52, 70, 7, kWhite);
    });
}

void Lotus(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        // Ripples on the water.
        cairo_set_line_width(cr, 3);
        // Each pass widens both sets of rings and fades them: the alpha goes 0.35, 0.25, 0.15. The
        // second ellipse reuses the colour set for the first, since cairo keeps the source after a
        // stroke.
        for (int i = 0; i < 3; ++i) {
            EllipsePath(cr, 70, 70, 30 + i * 18, 14 + i * 9);
            SetColour(cr, Rgba{1, 1, 1, 0.35 - i * 0.1});
            cairo_stroke(cr);
            EllipsePath(cr, 190, 196, 22 + i * 16, 10 + i * 8);
            cairo_stroke(cr);
        }
        const Rgba leaf = c.Colour("mint");
        LilyPad(cr, 84, 176, 46, 200, Darken(leaf, 0.05));
        LilyPad(cr, 190, 92, 36, 120, Lighten(leaf, 0.05));
        // The largest pad is painted after the other two and so lies over them. The flowers
        // follow, because they rest on the pads.
        LilyPad(cr, 146, 150, 62, 320, leaf);
        LotusFlower(cr, 146, 138, 50, c.Colour("pink"));
        LotusFlower(cr, 80, 170, 24, H("#FFF3A8"));
    });
}

// Paints a burst of radius r around (cx, cy): a glow behind, then evenly spaced rays with a white
// dot beyond each, then a white core. All sizes scale with r. The line cap and width stay changed
// on the context afterwards.
void Burst(cairo_t* cr, double cx, double cy, double r, int rays, Rgba col) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Glow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r * 0.7); }, r * 0.4, Alpha(col, 0.35));
    for (int i = 0; i < rays; ++i) {
        // Spreads the rays over the full circle; 14 rays are about 25.7 degrees apart.
        const double a = i * 2 * M_PI / rays;
        const double ca = std::cos(a), sa = std::sin(a);
        cairo_set_line_width(cr, r * 0.09);
        cairo_move_to(cr, cx + ca * r * 0.28, cy + sa * r * 0.28);
        // With its round cap the ray ends at 0.865 r, and the dot begins at 0.925 r, so a small
        // gap stays between them.
        cairo_line_to(cr, cx + ca * r * 0.82, cy + sa * r * 0.82);
        SetColour(cr, Lighten(col, 0.25));
        cairo_stroke(cr);
        CirclePath(cr, cx + ca * r, cy + sa * r, r * 0.075);
        SetColour(cr, kWhite);
        cairo_fill(cr);
    }
    CirclePath(cr, cx, cy, r * 0.12);
    SetColour(cr, kWhite);
    cairo_fill(cr);
}

void Firework(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        for (int i = 0; i < 22; ++i) {
            // Scatters the stars without a random generator, so every run draws the same picture.
            // The remainders keep x within 10 to 246 and y within 14 to 214; i = 5 gives 368.5 -
            // 236 + 10 = 142.5 and 206.5 - 200 + 14 = 20.5.
            const double x = std::fmod(i * 73.7, 236) + 10, y = std::fmod(i * 41.3, 200) + 14;
            CirclePath(cr, x, y, 1.5 + (i % 3));
            SetColour(cr, Rgba{1, 1, 1, 0.35 + 0.2 * (i % 3)});
            cairo_fill(cr);
        }
        Burst(cr, 96, 100, 62, 14, c.Colour("pink"));
        Burst(cr, 178, 72, 44, 12, c.Colour("gold"));
        Burst(cr, 176, 168, 38, 10, c.Colour("sky"));
        // The rising trail of the next rocket.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 5);
        // Fades along y only: clear at 240 and below, opaque at 180. The trail thus appears out of
        // nothing at its foot and is about 0.83 opaque at its top, y = 190.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 240, 0, 180);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.4, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.4, 1);
        cairo_set_source(cr, p);
        cairo_move_to(cr, 70, 246);
        cairo_curve_to(cr, 72, 226, 78, 206, 84, 190);
        cairo_stroke(cr);
        // Drops only this function's reference; the context holds its own for as long as the
        // pattern is its source.
        cairo_pattern_destroy(p);
        Sparkle(cr, 84, 188, 9, H("#FFE9A0"));
    });
}

void Xylophone(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        const char* hues[] = {"coral", "orange", "gold", "leaf", "sky", "ocean", "grape"};
        // Two rails under the bars.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The rails converge to follow the shortening bars: they are 98 units apart at the left
        // end and 52 at the right.
        for (int k = 0; k < 2; ++k) {
            cairo_set_line_width(cr, 12);
            cairo_move_to(cr, 30, 90 + k * 98);
            cairo_line_to(cr, 226, 108 + k * 52);
            SetColour(cr, H("#9A6A45"));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 7; ++i) {
            // Bars shorten from 150 to 78 units while their centres sink from 128 to 152, 4 units
            // a bar.
            const double len = 150 - i * 12;
            const double x = 36 + i * 27, y = 128 - len / 2 + i * 4;
            CandyStyle s{.radius = 9,
                         .lip = 5,
                         .shadowBlur = 4,
                         .shadowDy = 4,
                         .shadowAlpha = 0.3,
                         .gloss = 0.3};
            Candy(cr, x, y, 22, len, c.Colour(hues[i]), c.Colour("shadow"), s);
            for (int k = 0; k < 2; ++k) {
                // Places a hole 16 units from each end of the bar's face. The 37 is 16 at the top,
                // 16 at the bottom and the 5-unit lip, so changing the lip means changing it too.
                CirclePath(cr, x + 11, y + 16 + k * (len - 37), 3.2);
                SetColour(cr, Rgba{1, 1, 1, 0.85});
                cairo_fill(cr);
            }
        }
        // The mallet, resting across the bars.
        cairo_set_line_width(cr, 8);
        SetColour(cr, H("#C98B5A"));
        cairo_move_to(cr, 214, 222);
        cairo_line_to(cr, 150, 160);
        cairo_stroke(cr);
        // The head is painted after the handle and covers its upper end.
        Sphere(cr, 144, 154, 18, c.Colour("berry"));
        Sparkle(cr, 200, 40, 11, kWhite);
        Sparkle(cr, 222, 70, 6, kWhite);
    });
}

void BubbleWrap(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        const double r = 23;
        int n = 0;
        for (int row = 0; row < 6; ++row) {
            // Rows 40 apart with a 23-unit shift on odd rows pack the circles like a honeycomb.
            // Neighbours in a row are 46 apart, exactly two radii, and neighbours across rows
            // about 46.1, so bubbles touch without overlapping.
            const double y = 30 + row * 40;
            const double off = (row % 2) ? 23 : 0;
            for (int col = 0; col < 6; ++col) {
                const double x = 20 + off + col * 46;
                ++n;
                // The count starts at 1, so 15 is row 2, column 2 counted from zero, at (112,
                // 110). The `continue` skips the shadow and the raised bubble for it.
                if (n == 15) {
                    // A popped bubble: a flat, creased ring.
                    CirclePath(cr, x, y, r * 0.9);
                    SetColour(cr, Rgba{1, 1, 1, 0.18});
                    cairo_fill(cr);
                    cairo_set_line_width(cr, 2.5);
                    SetColour(cr, Rgba{1, 1, 1, 0.6});
                    cairo_move_to(cr, x - 12, y - 6);
                    cairo_line_to(cr, x - 2, y + 2);
                    cairo_line_to(cr, x + 10, y - 4);
                    cairo_move_to(cr, x - 6, y + 10);
                    cairo_line_to(cr, x + 4, y + 4);
                    cairo_stroke(cr);
                    continue;
                }
                DropShadow(
                    cr, [&](cairo_t* k) { CirclePath(k, x, y, r); }, 0, 4, 4, c.Shadow(0.18));
                Bubble(cr, x, y, r, kWhite);
            }
        }
        // "POP!" burst over the popped one.
        StarPath(cr, 168, 128, 36, 24, 10, 8);
        SetColour(cr, c.Colour("gold"));
        // Round joins on a 6-unit stroke blunt the star's tips and add 3 units all around. The
        // path is preserved so that the fill can close the inside.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        TextStyle ts{.size = 22,
                     .bold = true,
                     .fill = kWhite,
                     .outline = 5,
                     .outlineColour = c.Colour("orange")};
        DrawText(cr, c.fonts, "POP!", 168, 128, ts);
    });
}

// Draws one pebble in its own coordinates, with the centre at the origin; `rot` is in degrees. The
// tilt turns the highlight along with the stone.
void Stone(cairo_t* cr, double cx, double cy, double rx, double ry, double rot, Rgba col) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot * M_PI / 180);
    auto shape = [&](cairo_t* k) { EllipsePath(k, 0, 0, rx, ry); };
    DropShadow(cr, shape, 0, ry * 0.25, ry * 0.2, Rgba{0.29, 0.18, 0.37, 0.3});
    shape(cr);
    // The gradient starts up and to the left of the centre, so the stone looks lit from there and
    // darkens towards the lower right.
    FillRadial(cr, -rx * 0.3, -ry * 0.5, rx * 1.3, Lighten(col, 0.35), Darken(col, 0.15));
    EllipsePath(cr, -rx * 0.35, -ry * 0.45, rx * 0.25, ry * 0.16);
    SetColour(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

void Balance(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        CirclePath(cr, 190, 70, 30);
        FillRadial(cr, 190, 70, 30, H("#FFF6C8"), H("#FFD27A"));
        // The water is painted before the stones, so the lower half of the bottom stone, centred
        // on the water line at 196, lies over it.
        cairo_rectangle(cr, 0, 196, 256, 60);
        FillVertical(cr, 196, 256, H("#7FD3E6"), H("#4FB2D6"));
        cairo_set_line_width(cr, 3);
        SetColour(cr, Rgba{1, 1, 1, 0.5});
        cairo_move_to(cr, 24, 214);
        cairo_line_to(cr, 70, 214);
        cairo_move_to(cr, 170, 226);
        cairo_line_to(cr, 230, 226);
        cairo_stroke(cr);
        // Stacked from the bottom up so that a stone covers the top edge of the one it rests on:
        // ignoring tilt, the second reaches down to 174 while the first begins at 170. Moving or
        // resizing one means adjusting those above it.
        Stone(cr, 124, 196, 72, 26, 0, H("#8C8799"));
        Stone(cr, 130, 152, 54, 22, -6, H("#C9B59A"));
        Stone(cr, 120, 114, 42, 18, 5, H("#A7B4C2"));
        Stone(cr, 128, 82, 30, 15, -8, H("#D8C3A8"));
        Stone(cr, 124, 56, 19, 11, 4, H("#9CA89B"));
    });
}

void PingPong(RecipeContext& c) {
    IconFrame(c, [&](cairo_t* cr) {
        // The cup: a tapered red body with a white rim, seen a little from above.
        const double top = 132, bottom = 222;
        // Kept as a function because the outline is needed twice, for the shadow and for the body.
        auto cup = [&](cairo_t* k) {
            cairo_move_to(k, 122, top);
            cairo_line_to(k, 230, top);
            cairo_line_to(k, 214, bottom);
            cairo_curve_to(k, 200, bottom + 10, 152, bottom + 10, 138, bottom);
            cairo_close_path(k);
        };
        DropShadow(cr, cup, 4, 6, 6, c.Shadow(0.3));
        cup(cr);
        // Runs across the cup's width only. The lightest stop lies at 35 per cent, about x = 160,
        // so the body looks round and lit from the left.
        cairo_pattern_t* p = cairo_pattern_create_linear(122, 0, 230, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.2, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 1.0, 0.42, 0.42);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.14, 0.2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 5);
        SetColour(cr, Rgba{1, 1, 1, 0.7});
        // The walls taper to about 127 and 225 at this height, so the band stops just inside them.
        cairo_move_to(cr, 130, top + 30);
        cairo_line_to(cr, 222, top + 30);
        cairo_stroke(cr);
        EllipsePath(cr, 176, top, 54, 13);
        SetColour(cr, H("#FFFFFF"));
        cairo_fill(cr);
        // The dark opening is smaller than the white ellipse and 1 unit lower, which leaves a rim
        // 8 units wide at the sides, 5 at the back and 3 at the front.
        EllipsePath(cr, 176, top + 1, 46, 9);
        SetColour(cr, H("#7A1524"));
        cairo_fill(cr);
        // The throw: a dotted arc into the cup.
        const double dash[] = {0.1, 14};
        // Dashes of 0.1 units with round caps become dots as wide as the line, 7 units, repeated
        // every 14.1.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 7);
        SetColour(cr, Rgba{1, 1, 1, 0.8});
        cairo_move_to(cr, 40, 200);
        cairo_curve_to(cr, 60, 60, 150, 40, 170, 112);
        cairo_stroke(cr);
        // Turns dashing off again, or later strokes on this context would be dotted too.
        cairo_set_dash(cr, nullptr, 0, 0);
        // The ball comes after the arc and hides the dots beneath it.
        Sphere(cr, 92, 74, 26, H("#FFB84D"));
        Sparkle(cr, 210, 60, 10, kWhite);
    });
}

}  // namespace

// Assignment by key means that a name used twice keeps only the recipe added last.
void AddIconRecipes(RecipeTable& t) {
    t["icon_idiom"] = Idiom;
    t["icon_wood_cube"] = WoodCubes;
    t["icon_lotus"] = Lotus;
    t["icon_firework"] = Firework;
    t["icon_xylophone"] = Xylophone;
    t["icon_bubble_wrap"] = BubbleWrap;
    t["icon_balance"] = Balance;
    t["icon_ping_pong_cup"] = PingPong;
}

}  // namespace artgen
