/*
 * Provides the painting layer over cairo: path builders, gradient fills, blurred shadows, and
 * finished button and ball shapes made from them. Path builders only append a closed sub-path, so
 * several can be combined before one fill, and the fills consume that path unless asked to
 * preserve it. Shadows and glows render the outline into a separate mask, blur its bytes and paint
 * a colour through it, leaving the caller's current path alone. BlurredFill and SoftenOutline work
 * on pixels directly, so the context must target an image surface.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace artgen {

namespace {

// One horizontal and one vertical box-blur pass over an A8 surface; three of them approximate a
// Gaussian of standard deviation ~ radius / 1.7.
void BoxBlurA8(unsigned char* data, int w, int h, int stride, int radius) {
    // Below one pixel there is nothing to average, and the mask keeps its hard edge.
    if (radius < 1) return;
    // Results overwrite the surface in place, so each row or column is copied first; otherwise the
    // window would read values already blurred.
    std::vector<int> line(std::max(w, h));
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + y * stride;
        for (int x = 0; x < w; ++x) line[x] = row[x];
        int sum = 0;
        // Positions outside the image repeat its edge pixel, so the window always holds span
        // samples and a shape that runs off the canvas does not fade along the border.
        for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<unsigned char>(sum / span);
            // Slides the window by adding the sample that enters and dropping the one that leaves,
            // so the cost does not grow with the radius. With radius 1, the row 0 0 90 0 0 becomes
            // 0 30 30 30 0.
            sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
        }
    }
    // The columns read the rows' output, and the two passes together give a square blur.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[y] = data[y * stride + x];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, h - 1)];
        for (int y = 0; y < h; ++y) {
            data[y * stride + x] = static_cast<unsigned char>(sum / span);
            sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
        }
    }
}

void BlurredFill(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Rgba colour) {
    cairo_surface_t* target = cairo_get_target(cr);
    int w = cairo_image_surface_get_width(target);
    int h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The mask has the target's pixel size and takes over its matrix, so the path lands where the
    // caller would draw it. The translation comes after that, so dx and dy are in the caller's
    // units and follow its rotation and scale.
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Cairo must finish its drawing before the bytes are touched, and must be told afterwards that
    // they changed.
    cairo_surface_flush(mask);
    // Converts the blur from the caller's units to pixels by the matrix's mean scale. A blur of 12
    // at scale 2 is 24 pixels, which gives a radius of 14.
    const double pixels =
        blur * std::sqrt(std::fabs(matrix.xx * matrix.yy - matrix.xy * matrix.yx));
    const int radius = static_cast<int>(std::lround(pixels / 1.7));
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int pass = 0; pass < 3; ++pass) BoxBlurA8(data, w, h, stride, radius);
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    // The mask is already in device pixels, so the caller's matrix would transform it a second
    // time. The caller's clip still applies.
    cairo_identity_matrix(cr);
    SetColour(cr, colour);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

}  // namespace

void SetColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so the corners cannot overlap: an 84 by 20 bar
    // with radius 30 gets 10 and becomes a pill. Negative values become square corners.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Scales a unit circle. The restore comes before any painting, so a later stroke has an even width
// instead of a stretched one. Neither radius may be 0, as cairo rejects such a scale and the
// context then stops drawing.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg) {
    cairo_new_sub_path(cr);
    // The first outer point faces straight up. Outer and inner corners alternate at equal angles,
    // 36 degrees apart for five points.
    const double base = -M_PI / 2 + rotationDeg * M_PI / 180;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = base + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// y0 and y1 are in the coordinates current at the fill, not relative to the path; beyond them the
// end colours continue.
void FillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    // The context holds its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(p);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer,
                bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Call this before painting the shape itself, since the shadow goes over whatever is already
// there.
void DropShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Rgba colour) {
    BlurredFill(cr, path, dx, dy, blur, colour);
}

void Glow(cairo_t* cr, const PathFn& path, double blur, Rgba colour) {
    BlurredFill(cr, path, 0, 0, blur, colour);
}

// Works on the finished picture, so it belongs after the drawing. Pixels whose alpha differs from
// a direct neighbour's by more than kStep are replaced by the mean of their 3 by 3 block. A
// straight edge of 255 and 0 becomes 255 170 85 0, then 255 227 170 85 28 0, and after the third
// pass 227 161 94 28 in the middle, where no step exceeds 80.
void SoftenOutline(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    if (cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) return;
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    constexpr int kStep = 80;  // a third of full alpha, under the renderer's crisp-outline step
    // A pass can leave a step where two softened pixels meet at a corner; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass reads from a copy, so the result does not depend on the order in which pixels
        // are visited.
        const std::vector<unsigned char> from(data, data + size_t(stride) * h);
        auto px = [&](int x, int y) {
            return reinterpret_cast<const uint32_t*>(from.data() + size_t(y) * stride)[x];
        };
        auto alpha = [](uint32_t p) { return int(p >> 24); };
        bool changed = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int a = alpha(px(x, y));
                bool sharp = false;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    // Places beyond the canvas do not count as transparent, so art that touches
                    // the border stays solid there.
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        std::abs(alpha(px(nx, ny)) - a) > kStep)
                        sharp = true;
                }
                if (!sharp) continue;
                // Premultiplied channels average as they are.
                int sum[4] = {0, 0, 0, 0}, n = 0;
                // The block is cut off at the border and n counts what is left: 9 pixels inside, 6
                // along an edge, 4 in a corner.
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx, ++n)
                        for (int c = 0; c < 4; ++c) sum[c] += int((px(nx, ny) >> (8 * c)) & 0xFF);
                uint32_t out = 0;
                for (int c = 0; c < 4; ++c) out |= uint32_t((sum[c] + n / 2) / n) << (8 * c);
                reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = out;
                changed = true;
            }
        if (!changed) break;
    }
    cairo_surface_mark_dirty(target);
}

// Starts from an empty path so that leftovers do not widen the clip. The restore also undoes
// colours, pens and transforms set by draw, but the caller's earlier path is gone.
void Clipped(cairo_t* cr, const PathFn& path, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

void Candy(cairo_t* cr, double x, double y, double w, double h, Rgba base, Rgba shadow,
           const CandyStyle& s) {
    auto whole = [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, s.radius); };
    // The face is shorter than the body by the lip: with h = 100 and a lip of 8 it is 92 high, and
    // the darker body shows as a strip below it.
    auto face = [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h - s.lip, s.radius); };
    if (s.shadowAlpha > 0)
        DropShadow(cr, whole, 0, s.shadowDy, s.shadowBlur, Alpha(shadow, s.shadowAlpha));
    // DropShadow leaves the current path in place, and any remains would be filled along with the
    // body.
    cairo_new_path(cr);
    whole(cr);
    SetColour(cr, Darken(base, 0.28));
    cairo_fill(cr);
    face(cr);
    FillVertical(cr, y, y + h - s.lip, Lighten(base, 0.22), base);
    if (s.gloss > 0) {
        Clipped(cr, face, [&] {
            // The gloss keeps a margin from the face and reduces its corner radius by the same
            // amount, so the curves stay parallel. Its fade ends at half the face's height, about
            // where the panel stops.
            const double inset = std::min(w, h) * 0.06;
            RoundedRectPath(cr, x + inset, y + inset * 0.6, w - 2 * inset, (h - s.lip) * 0.46,
                            std::max(0.0, s.radius - inset));
            FillVertical(cr, y, y + (h - s.lip) * 0.5, Rgba{1, 1, 1, s.gloss}, Rgba{1, 1, 1, 0.02});
        });
    }
    if (s.rim) {
        face(cr);
        cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.025));
        SetColour(cr, Rgba{1, 1, 1, 0.35});
        cairo_stroke(cr);
    }
}

void Sphere(cairo_t* cr, double cx, double cy, double r, Rgba base) {
    CirclePath(cr, cx, cy, r);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    Rgba hi = Lighten(base, 0.55);
    Rgba lo = Darken(base, 0.3);
    // The three stops take base's alpha, so a translucent ball is equally translucent throughout;
    // the gloss on top keeps its own strength.
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    EllipsePath(cr, cx - r * 0.32, cy - r * 0.42, r * 0.3, r * 0.18);
    SetColour(cr, Rgba{1, 1, 1, 0.55});
    cairo_fill(cr);
}

}  // namespace artgen
