// Illustrated scenes: the idiom game's level pictures. Each picture is data (a background preset
// and a list of items: colour emoji, counts, texts, arrows, lines, cracks, shapes, speech and
// thought bubbles, motion lines, panels, crosses and ticks), drawn in the shell's soft, rounded
// style on a card with a light rim. Coordinates are reference units, origin top left, y down.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Shared by the clip and the rim in Draw, so that both follow the same corner.
constexpr double kCardRadius = 26;

struct Point {
    double x = 0, y = 0;
};

// Reading item fields, with errors that name the item and the field.
class Item {
public:
    // Keeps references to the JSON and the context, so both must outlive the item. The index
    // serves only the error messages and counts from zero.
    Item(const json& j, const RecipeContext& ctx, size_t index)
        : mJ(j), mCtx(ctx), mWhere("item " + std::to_string(index)) {}

    // Is also false when the item is no JSON object at all. Such an item therefore falls through
    // every test in DrawItem and is refused there as an unknown kind.
    bool Has(const char* key) const { return mJ.contains(key); }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(mWhere + ": " + what);
    }
    double Num(const char* key, double fallback) const {
        // The fallback stands in for a missing key only; a key with a value of the wrong type,
        // null included, is an error. Looking first is also required because the const operator[]
        // of nlohmann::json must not be used with an absent key. The other readers follow the same
        // pattern.
        if (!Has(key)) return fallback;
        if (!mJ[key].is_number()) Fail(std::string(key) + " is no number");
        return mJ[key].get<double>();
    }
    // A whole number of things (copies, lines, points) within [lo, hi]; anything else is refused
    // rather than left to make a picture that takes forever.
    int Count(const char* key, int fallback, int lo, int hi) const {
        const double v = Num(key, fallback);
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. It also ensures that the cast below fits an int. For a range of 1 to 60, both 61
        // and 2.5 are refused. The fallback goes through the same test.
        if (!(v >= lo && v <= hi) || v != std::floor(v))
            Fail(std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        return static_cast<int>(v);
    }
    bool Flag(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!mJ[key].is_boolean()) Fail(std::string(key) + " is no flag");
        return mJ[key].get<bool>();
    }
    std::string Str(const char* key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        if (!mJ[key].is_string()) Fail(std::string(key) + " is no text");
        return mJ[key].get<std::string>();
    }
    Rgba Colour(const char* key, const std::string& fallback) const {
        const std::string s = Str(key, fallback);
        // Hex notation is tried first, then the palette. The fallback takes the same path, so a
        // default name used by a caller must itself be in the palette.
        if (auto hex = ParseHex(s)) return *hex;
        if (!mCtx.palette.Has(s)) Fail(std::string(key) + ": unknown colour \"" + s + "\"");
        return mCtx.palette[s];
    }
    // Static, with the item passed in for its error text, so it can check any JSON value: a field,
    // one entry of a list or the value under the item's kind key. Exactly two numbers are
    // accepted.
    static Point ToPoint(const json& v, const Item& self, const std::string& what) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            self.Fail(what + " is no [x, y]");
        return {v[0].get<double>(), v[1].get<double>()};
    }
    Point At(const char* key, Point fallback) const {
        return Has(key) ? ToPoint(mJ[key], *this, key) : fallback;
    }
    std::vector<Point> Points(const char* key, size_t least) const {
        // Unlike the readers with a fallback, this one treats a missing key as an error. `least`
        // is only a lower bound; a caller that needs an exact number checks that itself.
        if (!Has(key) || !mJ[key].is_array()) Fail(std::string(key) + " is no list of points");
        std::vector<Point> pts;
        for (const json& v : mJ[key]) pts.push_back(ToPoint(v, *this, key));
        if (pts.size() < least) Fail(std::string(key) + " needs " + std::to_string(least) + " points");
        return pts;
    }
    // A size given as one number (square) or [w, h].
    Point Size(const char* key, Point fallback) const {
        if (!Has(key)) return fallback;
        if (mJ[key].is_number()) return {mJ[key].get<double>(), mJ[key].get<double>()};
        return ToPoint(mJ[key], *this, key);
    }
    // Does no check of its own, so the key must be known to exist. The drawing methods use it for
    // the key that DrawItem has just found.
    const json& Raw(const char* key) const { return mJ[key]; }

private:
    const json& mJ;
    const RecipeContext& mCtx;
    std::string mWhere;
};

// UTF-8 code points of a text.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence. Zero means that the byte cannot start
        // one, and the test below also refuses a sequence cut short by the end of the text, before
        // any byte past it is read.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) throw std::runtime_error("text is not UTF-8");
        // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them for two, three or
        // four bytes. For E2 82 AC, the lead gives 2, the next byte makes it 0x82 and the last one
        // 0x20AC, the euro sign.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Draws one scene from the recipe's parameters. Draw paints the background and then the items in
// list order, so later items cover earlier ones; DrawItem picks the method for each. All share one
// cairo context, so a method that changes the transform or the dash pattern has to put it back for
// the next.
class SceneDrawer {
public:
    explicit SceneDrawer(RecipeContext& ctx) : mCtx(ctx), mCr(ctx.cr) {
        // The answer is optional. Without it the set stays empty and Text accepts any wording.
        if (ctx.def.params.contains("answer")) {
            for (char32_t c : CodePoints(ctx.def.params["answer"].get<std::string>()))
                mAnswer.insert(c);
        }
    }

    void Draw() {
        const json& p = mCtx.def.params;
        auto card = [&](cairo_t* k) { RoundedRectPath(k, 0, 0, mCtx.w, mCtx.h, kCardRadius); };
        // Everything inside the clip may run over the card's edge and is trimmed there; the wave
        // lines and the mountain outline rely on this. The rim is stroked after the clipped part,
        // so items cannot cover it.
        Clipped(mCr, card, [&] {
            Background(p.contains("bg") ? p["bg"].get<std::string>() : "sky");
            if (p.contains("items")) {
                if (!p["items"].is_array()) throw std::runtime_error("items is no list");
                for (size_t i = 0; i < p["items"].size(); ++i) DrawItem(Item(p["items"][i], mCtx, i));
            }
        });
        // A light rim separates the card from whatever frame holds it.
        RoundedRectPath(mCr, 3, 3, mCtx.w - 6, mCtx.h - 6, kCardRadius - 3);
        SetColour(mCr, Alpha(mCtx.Colour("paper"), 0.85));
        // A stroke is centred on its path, so a width of 6 on a path inset by 3 covers exactly the
        // outer 6 units. The corner radius is reduced by the same 3 to stay concentric with the
        // card's.
        cairo_set_line_width(mCr, 6);
        cairo_stroke(mCr);
    }

private:
    Rgba C(const char* name) const { return mCtx.Colour(name); }

    // ---- backgrounds -------------------------------------------------------------------------

    void Vertical(Rgba top, Rgba bottom, double y0, double y1) {
        // Fills a band across the whole width from `y0` to `y1`, with the gradient spanning just
        // that band.
        cairo_rectangle(mCr, 0, y0, mCtx.w, y1 - y0);
        FillVertical(mCr, y0, y1, top, bottom);
    }

    // `y` is the rough height of the skyline, which starts 14 below it and ends 4 above. The two
    // curves meet at 60 percent of the width; the shape is then closed along the bottom of the
    // card, so it hides what was painted there before.
    void Hills(double y, Rgba colour) {
        const double w = mCtx.w, h = mCtx.h;
        cairo_move_to(mCr, 0, y + 14);
        cairo_curve_to(mCr, w * 0.25, y - 18, w * 0.45, y - 10, w * 0.6, y + 4);
        cairo_curve_to(mCr, w * 0.75, y + 16, w * 0.9, y - 14, w, y - 4);
        cairo_line_to(mCr, w, h);
        cairo_line_to(mCr, 0, h);
        cairo_close_path(mCr);
        FillVertical(mCr, y - 18, h, Lighten(colour, 0.15), Darken(colour, 0.08));
    }

    void Stars(int n, Rgba colour) {
        for (int i = 0; i < n; ++i) {
            // Scatters without a random generator, so the same card gets the same stars each time.
            // On a card 440 wide, star 4 has 37 + 389.2 = 426.2, which wraps at 420 to 6.2 and
            // lands at 16.2. The wrap and the added 10 keep x at least 10 units from both sides,
            // and y stays in the upper part.
            const double x = std::fmod(37.0 + i * 97.3, mCtx.w - 20) + 10;
            const double y = std::fmod(23.0 + i * 61.7, mCtx.h * 0.55) + 10;
            Sparkle(mCr, x, y, 4 + (i % 3) * 2, colour);
        }
    }

    // Each preset paints from back to front and covers the card down to its bottom. Named presets
    // are tested first, so a palette colour with the same name as a preset could not be reached
    // here.
    void Background(const std::string& kind) {
        const double w = mCtx.w, h = mCtx.h;
        const Rgba sky = C("bgTop"), paper = C("paper");
        if (kind == "sky") {
            Vertical(sky, Lighten(sky, 0.75), 0, h);
            Cloud(mCr, w * 0.16, h * 0.16, 70, Alpha(paper, 0.9));
            Cloud(mCr, w * 0.86, h * 0.24, 56, Alpha(paper, 0.8));
        } else if (kind == "meadow") {
            Vertical(sky, Lighten(sky, 0.7), 0, h * 0.7);
            Cloud(mCr, w * 0.14, h * 0.14, 60, Alpha(paper, 0.85));
            Hills(h * 0.68, C("hill"));
        } else if (kind == "sea") {
            Vertical(sky, Lighten(sky, 0.7), 0, h * 0.6);
            // The water starts at 58 percent of the height while the sky runs to 60, so the
            // overlap leaves no seam between them.
            Vertical(Lighten(C("ocean"), 0.35), C("ocean"), h * 0.58, h);
            cairo_set_line_width(mCr, 4);
            SetColour(mCr, Alpha(paper, 0.5));
            for (int row = 0; row < 3; ++row) {
                const double y = h * (0.7 + row * 0.1);
                cairo_move_to(mCr, 0, y);
                // Each step adds one hump 40 units wide that starts where the last one ended. When
                // the width is no multiple of 40, the last hump runs past the edge and the card's
                // clip trims it.
                for (double x = 0; x < w; x += 40)
                    cairo_curve_to(mCr, x + 10, y - 6, x + 30, y - 6, x + 40, y);
                cairo_stroke(mCr);
            }
        } else if (kind == "night") {
            Vertical(ParseHex("#2E2A5C").value(), ParseHex("#5B4B8A").value(), 0, h);
            Stars(14, Alpha(C("gold"), 0.9));
        } else if (kind == "room") {
            Vertical(ParseHex("#FFF1DF").value(), ParseHex("#FFE3C7").value(), 0, h * 0.74);
            Vertical(Lighten(C("wood"), 0.2), Darken(C("wood"), 0.1), h * 0.74, h);
            cairo_rectangle(mCr, 0, h * 0.74, w, 4);
            SetColour(mCr, Darken(C("wood"), 0.25));
            cairo_fill(mCr);
        } else if (kind == "dusk") {
            Vertical(ParseHex("#FFB38A").value(), ParseHex("#FFE1C2").value(), 0, h * 0.75);
            Hills(h * 0.75, ParseHex("#C98BB9").value());
        } else if (kind == "snow") {
            Vertical(ParseHex("#D6ECFF").value(), ParseHex("#F4FAFF").value(), 0, h * 0.72);
            Hills(h * 0.72, ParseHex("#FFFFFF").value());
            Stars(8, Alpha(paper, 0.9));
        } else if (kind == "desert") {
            Vertical(ParseHex("#FFE7A8").value(), ParseHex("#FFF6DA").value(), 0, h * 0.7);
            Hills(h * 0.7, ParseHex("#F2C27B").value());
        } else if (kind == "mountain") {
            Vertical(sky, Lighten(sky, 0.7), 0, h);
            // The outline starts and ends 20 units outside the card, so the feet of the slopes are
            // out of view. The hills are painted afterwards and cover the base.
            cairo_move_to(mCr, -20, h);
            cairo_line_to(mCr, w * 0.3, h * 0.3);
            cairo_line_to(mCr, w * 0.55, h * 0.62);
            cairo_line_to(mCr, w * 0.75, h * 0.4);
            cairo_line_to(mCr, w + 20, h);
            cairo_close_path(mCr);
            FillVertical(mCr, h * 0.3, h, ParseHex("#A9B9D6").value(), ParseHex("#7F93B8").value());
            Hills(h * 0.8, C("hill"));
        } else {
            // A plain colour: a palette name or #RRGGBB, lighter at the top.
            Rgba base;
            // The background belongs to no item, so an unknown name is reported without an item
            // number.
            if (auto hex = ParseHex(kind)) base = *hex;
            else if (mCtx.palette.Has(kind)) base = mCtx.palette[kind];
            else throw std::runtime_error("unknown background \"" + kind + "\"");
            Vertical(Lighten(base, 0.45), base, 0, h);
        }
    }

    // ---- items -------------------------------------------------------------------------------

    void DrawItem(const Item& it) {
        const double alpha = it.Num("alpha", 1);
        // A translucent item is first drawn in full into a group and then painted once with its
        // alpha. Fading each stroke by itself would let overlapping parts, such as an arrow's
        // shaft and head, show through each other. Opaque items skip the extra surface.
        if (alpha < 1) cairo_push_group(mCr);
        // The first key that matches decides the kind, so the order counts for an item with
        // several of them: one with both `emoji` and `text` is drawn as an emoji.
        if (it.Has("emoji")) Emoji(it);
        else if (it.Has("row")) Row(it);
        else if (it.Has("text")) Text(it);
        else if (it.Has("arrow")) Arrow(it);
        else if (it.Has("line")) Line(it);
        else if (it.Has("crack")) Crack(it);
        else if (it.Has("cross")) Cross(it);
        else if (it.Has("tick")) Tick(it);
        else if (it.Has("shape")) Shape(it);
        else if (it.Has("bubble")) BubbleItem(it);
        else if (it.Has("motion")) Motion(it);
        else if (it.Has("panel")) Panel(it);
        else if (it.Has("glow")) GlowItem(it);
        else if (it.Has("sparkle")) SparkleItem(it);
        else it.Fail("unknown kind of item");
        if (alpha < 1) {
            cairo_pop_group_to_source(mCr);
            cairo_paint_with_alpha(mCr, alpha);
        }
    }

    // One colour emoji, optionally rotated, mirrored, as a silhouette, with its soft shadow.
    void EmojiAt(const Item& it, const std::string& e, Point at, double size, double rot,
                 bool flip) {
        // The presentation selector has no glyph of its own; drawn, it would blank the emoji.
        const std::string glyph = CheckEmoji(it, e);
        // The emoji is drawn once into a group, and the result is then used as a mask for the
        // silhouette or the shadow and as the picture itself.
        cairo_push_group(mCr);
        cairo_save(mCr);
        cairo_translate(mCr, at.x, at.y);
        cairo_rotate(mCr, rot * kPi / 180);
        // Cairo applies the last transform to the drawing first, so the emoji is mirrored, then
        // rotated, then moved. A flipped emoji therefore still turns in the same direction as an
        // unflipped one.
        if (flip) cairo_scale(mCr, -1, 1);
        DrawEmoji(mCr, mCtx.fonts, glyph, 0, 0, size);
        cairo_restore(mCr);
        cairo_pattern_t* drawn = cairo_pop_group(mCr);
        if (it.Has("silhouette")) {
            SetColour(mCr, it.Colour("silhouette", "ink"));
            // Only the opacity of the drawn emoji counts here; its colours give way to the one
            // flat colour. A silhouette gets neither the ground nor the drop shadow.
            cairo_mask(mCr, drawn);
        } else {
            if (it.Flag("ground", false)) {
                // The rotation has been undone by now, so the ground shadow stays level under a
                // tilted emoji.
                EllipsePath(mCr, at.x, at.y + size * 0.5, size * 0.42, size * 0.08);
                SetColour(mCr, mCtx.Shadow(0.16));
                cairo_fill(mCr);
            }
            if (it.Flag("drop", true)) {
                cairo_save(mCr);
                // Moves only the mask, so the shadow is the emoji's own shape shifted down. The
                // shift grows with the size but is at least 2: 3.6 units at size 90, and 2 instead
                // of 1.6 at size 40.
                cairo_translate(mCr, 0, std::max(2.0, size * 0.04));
                SetColour(mCr, mCtx.Shadow(0.2));
                cairo_mask(mCr, drawn);
                cairo_restore(mCr);
            }
            cairo_set_source(mCr, drawn);
            cairo_paint(mCr);
        }
        // cairo_pop_group handed over the pattern, so it is released here once both uses are done.
        cairo_pattern_destroy(drawn);
    }

    void Emoji(const Item& it) {
        EmojiAt(it, it.Str("emoji", ""), it.At("at", {mCtx.w / 2, mCtx.h / 2}),
                it.Num("size", 90), it.Num("rot", 0), it.Flag("flip", false));
    }

    // A count of the same emoji in a row, a column or a grid, centred on `at`.
    void Row(const Item& it) {
        const std::string e = it.Str("row", "");
        const int n = it.Count("n", 3, 1, 60);
        // Defaults to `n`, which gives a single row; a value of 1 gives a column.
        const int cols = it.Count("cols", n, 1, 60);
        // Rounds up, so that a partly filled last row counts: 7 emoji in 3 columns need 3 rows.
        const int rows = (n + cols - 1) / cols;
        const double size = it.Num("size", 50), gap = it.Num("gap", size * 0.2);
        const double step = size + gap;
        const Point at = it.At("at", {mCtx.w / 2, mCtx.h / 2});
        const double rot = it.Num("rot", 0);
        const bool flip = it.Flag("flip", false);
        for (int i = 0; i < n; ++i) {
            const int r = i / cols, c = i % cols;
            // The last row may be shorter and is centred by its own count. With n 5, cols 3 and a
            // step of 60, the first row sits at -60, 0 and 60 from the centre and the second at
            // -30 and 30, with the rows 30 above and below it.
            const int inRow = std::min(cols, n - r * cols);
            const double x = at.x + (c - (inRow - 1) / 2.0) * step;
            const double y = at.y + (r - (rows - 1) / 2.0) * step;
            EmojiAt(it, e, {x, y}, size, rot, flip);
        }
    }

    // Short words or digits; never a character of the answer.
    void Text(const Item& it) {
        const std::string s = it.Str("text", "");
        for (char32_t c : CodePoints(s)) {
            // Compares exact code points, so upper and lower case count as different characters.
            // One shared character is enough to refuse the text.
            if (mAnswer.count(c)) it.Fail("text \"" + s + "\" shows a character of the answer");
        }
        TextStyle style;
        style.size = it.Num("size", 48);
        style.bold = it.Flag("bold", true);
        style.fill = it.Colour("colour", "ink");
        // The default outline follows the size, so text of 48 gets 5.76 and larger text a heavier
        // one.
        style.outline = it.Num("outline", style.size * 0.12);
        style.outlineColour = it.Colour("outlineColour", "paper");
        const Point at = it.At("at", {mCtx.w / 2, mCtx.h / 2});
        cairo_save(mCr);
        cairo_translate(mCr, at.x, at.y);
        cairo_rotate(mCr, it.Num("rot", 0) * kPi / 180);
        DrawText(mCr, mCtx.fonts, s, 0, 0, style);
        cairo_restore(mCr);
    }

    // Strokes the path the caller has just built, using the item's own `width`, `colour` and
    // `dashed` and the caller's fallbacks where they are missing.
    void Stroke(const Item& it, const char* fallbackColour, double fallbackWidth) {
        cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
        const double width = it.Num("width", fallbackWidth);
        cairo_set_line_width(mCr, width);
        if (it.Flag("dashed", false)) {
            // The round caps add half a width at each end of a dash, so a gap of 1.6 widths shows
            // as only 0.6. A shorter gap could close up altogether.
            const double dash[] = {width * 1.6, width * 1.6};
            cairo_set_dash(mCr, dash, 2, 0);
        }
        SetColour(mCr, it.Colour("colour", fallbackColour));
        cairo_stroke(mCr);
        // The dash pattern stays in the context after a stroke; without this reset, the outlines
        // of later items would come out dashed as well.
        cairo_set_dash(mCr, nullptr, 0, 0);
    }

    // Drawn pointing along +x and then turned to `angle`. For a size of 20, the point lies 7 units
    // beyond `tip`, the barbs 15 behind it and 12.4 to each side, and the notch between them 10
    // behind.
    void Head(Point tip, double angle, double size, Rgba colour) {
        cairo_save(mCr);
        cairo_translate(mCr, tip.x, tip.y);
        cairo_rotate(mCr, angle);
        cairo_move_to(mCr, size * 0.35, 0);
        cairo_line_to(mCr, -size * 0.75, -size * 0.62);
        cairo_line_to(mCr, -size * 0.5, 0);
        cairo_line_to(mCr, -size * 0.75, size * 0.62);
        cairo_close_path(mCr);
        SetColour(mCr, colour);
        cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(mCr, size * 0.2);
        // Keeps the path so that the same outline can be stroked in the same colour, which rounds
        // off the corners.
        cairo_fill_preserve(mCr);
        cairo_stroke(mCr);
        cairo_restore(mCr);
    }

    // A thick arrow from the first point to the second, bent sideways by `bend` units.
    void Arrow(const Item& it) {
        const std::vector<Point> pts = it.Points("arrow", 2);
        if (pts.size() != 2) it.Fail("arrow takes [from, to]");
        const Point a = pts[0], b = pts[1];
        const double bend = it.Num("bend", 0);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Also protects the divisions by `len` below when both ends coincide.
        if (len < 1) it.Fail("arrow is too short");
        // Moves the midpoint at right angles to the arrow. From (0, 0) to (100, 0) with a bend of
        // 20 it becomes (50, 20), which is below the line because y points down; a negative bend
        // goes the other way. The point serves as both control points, so the curve itself bulges
        // by three quarters of that, 15 units.
        const Point mid{(a.x + b.x) / 2 - dy / len * bend, (a.y + b.y) / 2 + dx / len * bend};
        const double width = it.Num("width", 9);
        const double head = width * 2.4;
        const Rgba colour = it.Colour("colour", "coral");
        // Stop the shaft under the head so the tip stays sharp.
        const double endAngle = std::atan2(b.y - mid.y, b.x - mid.x);
        const Point shaftEnd{b.x - std::cos(endAngle) * head * 0.5, b.y - std::sin(endAngle) * head * 0.5};
        // Points from the bend out towards the start, so a second head follows the curve there
        // rather than the straight line between the ends.
        const double startAngle = std::atan2(a.y - mid.y, a.x - mid.x);
        const bool both = it.Str("head", "end") == "both";
        const Point shaftStart =
            both ? Point{a.x - std::cos(startAngle) * head * 0.5, a.y - std::sin(startAngle) * head * 0.5}
                 : a;
        cairo_move_to(mCr, shaftStart.x, shaftStart.y);
        cairo_curve_to(mCr, mid.x, mid.y, mid.x, mid.y, shaftEnd.x, shaftEnd.y);
        // The heads are drawn after the shaft and cover its ends. Stroke reads the item's colour
        // again, so its fallback must stay the same as the one for the heads.
        Stroke(it, "coral", width);
        Head(b, endAngle, head, colour);
        if (both) Head(a, startAngle, head, colour);
    }

    // A polyline or a smooth curve through the points: ropes, tracks, paths, sticks.
    void Line(const Item& it) {
        const std::vector<Point> pts = it.Points("line", 2);
        cairo_move_to(mCr, pts[0].x, pts[0].y);
        if (it.Flag("smooth", false) && pts.size() > 2) {
            for (size_t i = 1; i + 1 < pts.size(); ++i) {
                const Point m{(pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2};
                // An inner point acts as the control point, and the curve runs to the midpoint
                // between it and the next. For (0, 0), (40, 40), (80, 0) it bends towards (40,
                // 40), reaches (60, 20) and goes straight on to the end. Adjoining pieces share
                // their direction at the midpoints, so there are no kinks, but only the first and
                // last points are certain to be touched.
                cairo_curve_to(mCr, pts[i].x, pts[i].y, pts[i].x, pts[i].y, m.x, m.y);
            }
            cairo_line_to(mCr, pts.back().x, pts.back().y);
        } else {
            for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(mCr, pts[i].x, pts[i].y);
        }
        Stroke(it, "ink", 6);
    }

    // A zigzag split from one point to the other: something broken or cut in two.
    void Crack(const Item& it) {
        const std::vector<Point> pts = it.Points("crack", 2);
        // Only the first and last points count; points between them have no effect.
        const Point a = pts[0], b = pts.back();
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < 1) it.Fail("crack is too short");
        // A tooth every 18 units, at most 100 (the card is 440 across).
        const int teeth = static_cast<int>(std::clamp(len / 18, 2.0, 100.0));
        const double amp = it.Num("zig", 8);
        cairo_move_to(mCr, a.x, a.y);
        for (int i = 1; i < teeth; ++i) {
            const double t = static_cast<double>(i) / teeth, side = (i % 2 ? 1 : -1) * amp;
            // Steps evenly along the line and moves each inner point to alternating sides by
            // `zig`. The two ends are left out of this, so the crack starts and stops exactly
            // where it was asked to.
            cairo_line_to(mCr, a.x + dx * t - dy / len * side, a.y + dy * t + dx / len * side);
        }
        cairo_line_to(mCr, b.x, b.y);
        Stroke(it, "ink", 5);
    }

    // A bold X: "not", "no", "wrong".
    void Cross(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("cross"), it, "cross");
        const double s = it.Num("size", 70) / 2;
        // The first pass is a wider stroke in the paper colour, the second the coloured cross on
        // top, which leaves a light rim against busy backgrounds. At size 70, `s` is 35 and the
        // widths are 17.5 and 11.2, so the rim is about 3 units.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(mCr, at.x - s, at.y - s);
            cairo_line_to(mCr, at.x + s, at.y + s);
            cairo_move_to(mCr, at.x + s, at.y - s);
            cairo_line_to(mCr, at.x - s, at.y + s);
            cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(mCr, pass == 0 ? s * 0.5 : s * 0.32);
            SetColour(mCr, pass == 0 ? C("paper") : it.Colour("colour", "coral"));
            cairo_stroke(mCr);
        }
    }

    // Uses the same two passes as Cross. At size 70 the stroke runs from 35 left of the centre,
    // down to 10.5 left and 24.5 below, then up to 35 right and 24.5 above.
    void Tick(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("tick"), it, "tick");
        const double s = it.Num("size", 70) / 2;
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(mCr, at.x - s, at.y);
            cairo_line_to(mCr, at.x - s * 0.3, at.y + s * 0.7);
            cairo_line_to(mCr, at.x + s, at.y - s * 0.7);
            cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(mCr, pass == 0 ? s * 0.5 : s * 0.32);
            SetColour(mCr, pass == 0 ? C("paper") : it.Colour("colour", "leaf"));
            cairo_stroke(mCr);
        }
    }

    void BurstPath(double cx, double cy, double rx, double ry, int points) {
        for (int i = 0; i < points * 2; ++i) {
            // Goes round twice `points` corners, alternating between the full radius and 62
            // percent of it, starting with a tip at the top. Twelve points make 24 corners, one
            // every 15 degrees.
            const double a = -kPi / 2 + i * kPi / points, k = i % 2 ? 0.62 : 1.0;
            const double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
            if (i == 0) cairo_move_to(mCr, x, y);
            else cairo_line_to(mCr, x, y);
        }
        cairo_close_path(mCr);
    }

    // Plain drawn shapes: ground, tables, walls, bodies of things emoji lack.
    void Shape(const Item& it) {
        const std::string kind = it.Str("shape", "");
        const Point at = it.At("at", {mCtx.w / 2, mCtx.h / 2});
        const Point size = it.Size("size", {80, 80});
        // The shapes are built around (0, 0), and this frame places and turns them. Each way out
        // of the method has to undo the save, including the early return and the failure below.
        cairo_save(mCr);
        cairo_translate(mCr, at.x, at.y);
        cairo_rotate(mCr, it.Num("rot", 0) * kPi / 180);
        if (kind == "circle" || kind == "ellipse") {
            EllipsePath(mCr, 0, 0, size.x / 2, size.y / 2);
        } else if (kind == "rect") {
            // The radius is held to half of the shorter side, so a thin rectangle ends in round
            // caps.
            RoundedRectPath(mCr, -size.x / 2, -size.y / 2, size.x, size.y,
                            std::min(it.Num("radius", 10), std::min(size.x, size.y) / 2));
        } else if (kind == "heart") {
            HeartPath(mCr, 0, 0, size.x);
        } else if (kind == "star") {
            StarPath(mCr, 0, 0, size.x / 2, size.x / 4.4);
        } else if (kind == "burst") {
            // Here `points` is a number of tips, while a polygon uses the same key for its list of
            // corners.
            BurstPath(0, 0, size.x / 2, size.y / 2, it.Count("points", 12, 3, 64));
        } else if (kind == "cloud") {
            // The cloud is drawn in card coordinates after leaving the local frame, so it takes
            // only a position, a width and a fill: `rot`, `flat` and `stroke` have no effect on
            // it.
            cairo_restore(mCr);
            Cloud(mCr, at.x, at.y, size.x, it.Colour("fill", "paper"));
            return;
        } else if (kind == "polygon") {
            const std::vector<Point> pts = it.Points("points", 3);
            // Corners are given in card coordinates, so `at` is subtracted to cancel the
            // translation. For a polygon, `at` is thus the centre of rotation, not its position.
            cairo_move_to(mCr, pts[0].x - at.x, pts[0].y - at.y);
            for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(mCr, pts[i].x - at.x, pts[i].y - at.y);
            cairo_close_path(mCr);
        } else {
            cairo_restore(mCr);
            it.Fail("unknown shape \"" + kind + "\"");
        }
        const Rgba fill = it.Colour("fill", "cream");
        if (it.Flag("flat", false)) {
            SetColour(mCr, fill);
            cairo_fill_preserve(mCr);
        } else {
            // The gradient spans `size`, also for a polygon, whose corners do not affect it; a
            // tall polygon needs a matching `size` for an even fade. The path must outlast either
            // kind of fill for the stroke that may follow.
            FillVertical(mCr, -size.y / 2, size.y / 2, Lighten(fill, 0.2), Darken(fill, 0.06), true);
        }
        if (it.Has("stroke")) {
            cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(mCr, it.Num("strokeWidth", 4));
            SetColour(mCr, it.Colour("stroke", "ink"));
            cairo_stroke(mCr);
        }
        // Cairo does not save the path along with the rest of the state, so a shape without a
        // stroke would otherwise leave its outline to be joined to the next item's.
        cairo_new_path(mCr);
        cairo_restore(mCr);
    }

    // A speech bubble (rounded, with a tail to `tail`) or a thought bubble (cloud and dots).
    void BubbleItem(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("bubble"), it, "bubble");
        const Point size = it.Size("size", {150, 100});
        // By default the tail points down and a little to the left. A bubble of 150 by 100 at
        // (200, 100) has its lower edge at 150 and its tail's tip at (155, 200).
        const Point tail = it.At("tail", {at.x - size.x * 0.3, at.y + size.y});
        const Rgba fill = it.Colour("fill", "paper");
        const bool thought = it.Str("kind", "speech") == "thought";
        // One outline serves the shadow and the fill, so the tail or the puffs are shaded together
        // with the body.
        auto body = [&](cairo_t* k) {
            if (thought) {
                EllipsePath(k, at.x, at.y, size.x / 2, size.y / 2);
                for (int i = 0; i < 8; ++i) {
                    // Eight puffs, 45 degrees apart, overlap the rim of the ellipse and give it
                    // its cloudy edge.
                    const double a = i * kPi / 4;
                    CirclePath(k, at.x + std::cos(a) * size.x * 0.42, at.y + std::sin(a) * size.y * 0.4,
                               std::min(size.x, size.y) * 0.2);
                }
            } else {
                RoundedRectPath(k, at.x - size.x / 2, at.y - size.y / 2, size.x, size.y,
                                std::min(size.x, size.y) * 0.35);
                const double dx = tail.x - at.x, dy = tail.y - at.y, len = std::hypot(dx, dy);
                // A unit vector across the tail's direction. The lower bound of 1 avoids dividing
                // by zero when the tail is placed on the centre.
                const double nx = -dy / std::max(len, 1.0), ny = dx / std::max(len, 1.0);
                // Half the width of the tail at its root, which lies at the bubble's centre and is
                // hidden by the body. A bubble of 150 by 100 gets 18, so the root is 36 wide.
                const double base = std::min(size.x, size.y) * 0.18;
                // Wound as the rounded body is, so their overlap is filled, not cut out.
                cairo_move_to(k, at.x - nx * base, at.y - ny * base);
                cairo_line_to(k, tail.x, tail.y);
                cairo_line_to(k, at.x + nx * base, at.y + ny * base);
                cairo_close_path(k);
            }
        };
        DropShadow(mCr, body, 0, 3, 5, mCtx.Shadow(0.22));
        cairo_new_path(mCr);
        body(mCr);
        SetColour(mCr, fill);
        cairo_fill(mCr);
        if (thought) {
            // Two small dots lead from the thinker to the cloud.
            for (int i = 1; i <= 2; ++i) {
                // Gives 0.7 and 0.4, so the dots lie 30 and 60 percent of the way from the tail's
                // tip to `edge`. The dot nearer the cloud is twice as large: for a bubble of 150
                // by 100 the radii are 5 and 10.
                const double t = 1 - i * 0.3;
                const Point edge{at.x + (tail.x - at.x) * 0.55, at.y + (tail.y - at.y) * 0.55};
                CirclePath(mCr, tail.x + (edge.x - tail.x) * (1 - t), tail.y + (edge.y - tail.y) * (1 - t),
                           std::min(size.x, size.y) * 0.05 * i);
                SetColour(mCr, fill);
                cairo_fill(mCr);
            }
        }
    }

    // Speed lines trailing behind a moving thing at `motion`, which moves towards `dir` degrees.
    void Motion(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("motion"), it, "motion");
        const double dir = it.Num("dir", 0) * kPi / 180;
        const double len = it.Num("len", 60), spread = it.Num("spread", 36);
        const int n = it.Count("n", 3, 1, 20);
        // (bx, by) points backwards from the direction of travel and (nx, ny) across it. With y
        // pointing down, a `dir` of 90 means moving down, so the lines trail upwards.
        const double bx = -std::cos(dir), by = -std::sin(dir), nx = -by, ny = bx;
        for (int i = 0; i < n; ++i) {
            // Spaces the lines evenly on both sides of the centre, the outermost `spread` away
            // from it: three lines with 36 lie at -36, 0 and 36. A single line is handled apart
            // because n - 1 would be zero.
            const double off = n == 1 ? 0 : (i - (n - 1) / 2.0) * spread / (n - 1) * 2;
            // Every second line is shorter, 42 units instead of 60 by default, so the group looks
            // less regular.
            const double l = len * (i % 2 ? 0.7 : 1.0);
            cairo_move_to(mCr, at.x + nx * off, at.y + ny * off);
            cairo_line_to(mCr, at.x + nx * off + bx * l, at.y + ny * off + by * l);
        }
        Stroke(it, "paper", 6);
    }

    // A framed sub-picture: the steps of a story, or a "before" and "after".
    void Panel(const Item& it) {
        const json& r = it.Raw("panel");
        if (!r.is_array() || r.size() != 4) it.Fail("panel takes [x, y, w, h]");
        // The position is the panel's top left corner, unlike the centred `at` of most other
        // items. A panel neither clips nor shifts anything: its contents are separate items that
        // come later in the list, in card coordinates.
        const double x = r[0].get<double>(), y = r[1].get<double>(), w = r[2].get<double>(),
                     h = r[3].get<double>();
        auto body = [&](cairo_t* k) { RoundedRectPath(k, x, y, w, h, it.Num("radius", 18)); };
        DropShadow(mCr, body, 0, 3, 5, mCtx.Shadow(0.2));
        cairo_new_path(mCr);
        body(mCr);
        SetColour(mCr, it.Colour("fill", "paper"));
        cairo_fill_preserve(mCr);
        cairo_set_line_width(mCr, 3);
        SetColour(mCr, it.Colour("stroke", "panelRim"));
        cairo_stroke(mCr);
    }

    void GlowItem(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("glow"), it, "glow");
        const double r = it.Num("r", 80);
        const Rgba c = it.Colour("colour", "gold");
        CirclePath(mCr, at.x, at.y, r);
        // Both ends have the same hue and only the opacity falls, from 0.8 to nothing at the
        // radius, so the circle shows no edge.
        FillRadial(mCr, at.x, at.y, r, Alpha(c, 0.8), Alpha(c, 0));
    }

    void SparkleItem(const Item& it) {
        const Point at = Item::ToPoint(it.Raw("sparkle"), it, "sparkle");
        Sparkle(mCr, at.x, at.y, it.Num("size", 14), it.Colour("colour", "gold"));
    }

    // Only single emoji are drawn right without text shaping: one code point, optionally with
    // the emoji presentation selector, and a glyph in the emoji face.
    // Returns the emoji without its selector.
    std::string CheckEmoji(const Item& it, const std::string& e) {
        std::vector<char32_t> cps = CodePoints(e);
        std::string bare = e;
        // Only a selector at the very end is dropped: a heart given as U+2764 U+FE0F takes six
        // bytes and comes back as its first three.
        if (!cps.empty() && cps.back() == 0xFE0F) {
            cps.pop_back();
            bare.resize(bare.size() - 3);  // U+FE0F is three bytes in UTF-8
        }
        // Refuses the empty string as well as emoji built from several code points, such as flags,
        // skin tones and joined families.
        if (cps.size() != 1) it.Fail("\"" + e + "\" is not one emoji code point");
        cairo_save(mCr);
        cairo_set_font_face(mCr, mCtx.fonts.Emoji());
        cairo_set_font_size(mCr, 100);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // The scaled font still belongs to the context and must not be destroyed here. Face and
        // size are set before it is fetched, since it is made from them.
        cairo_scaled_font_t* font = cairo_get_scaled_font(mCr);
        const cairo_status_t st = cairo_scaled_font_text_to_glyphs(
            font, 0, 0, bare.c_str(), static_cast<int>(bare.size()), &glyphs, &count, nullptr, nullptr, nullptr);
        // The order of the tests matters: the glyph array may be read only after the call has
        // succeeded and returned one glyph. Index 0 is the font's placeholder for a missing
        // character.
        const bool missing = st != CAIRO_STATUS_SUCCESS || count != 1 || glyphs[0].index == 0;
        cairo_glyph_free(glyphs);
        cairo_restore(mCr);
        // Fails only after the glyphs are freed and the context is restored, so the exception
        // leaves neither behind.
        if (missing) it.Fail("\"" + e + "\" has no glyph in the emoji font");
        return bare;
    }

    RecipeContext& mCtx;
    cairo_t* mCr;
    // The distinct code points of the answer, filled once by the constructor and read by Text.
    std::set<char32_t> mAnswer;
};

}  // namespace

void AddPictureRecipes(RecipeTable& t) {
    // Each call builds its own drawer, so no answer is carried over from one picture to the next.
    t["picture_scene"] = [](RecipeContext& ctx) { SceneDrawer(ctx).Draw(); };
}

}  // namespace artgen
