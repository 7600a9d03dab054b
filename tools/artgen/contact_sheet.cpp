/*
 * Lays already drawn sprites out in a grid on one white image and saves it as PNG. The cell index
 * alone fixes each position, so the sheet keeps the order of the input. Each cell gets a
 * checkerboard, the scaled picture, a caption and a line of measurements, with text sizes reduced
 * to the cell width through the font helpers. Only the final write reports a failure to the
 * caller.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paint.h"

namespace artgen {

namespace {

constexpr int kColumns = 7;
constexpr double kCell = 300;
constexpr double kThumb = 250;
constexpr double kLabel = 52;
constexpr double kMargin = 24;
constexpr double kHeader = 70;

// Odd rows start one square further right, which makes the pattern alternate. The clip is needed
// because 12 does not divide the area evenly: at 280 units the 24th square would reach 288.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    const double step = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.85, 0.86, 0.89);
    for (double j = 0; j * step < h; ++j) {
        for (double i = std::fmod(j, 2.0); i * step < w; i += 2) {
            cairo_rectangle(cr, x + i * step, y + j * step, step, step);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

bool WriteContactSheet(const std::string& file, const std::vector<DrawnSprite>& sprites,
                       const Fonts& fonts, std::string& error) {
    // Rounds up to whole rows: 8 sprites give (8 + 6) / 7 = 2 rows, and none gives 0 rows, leaving
    // just header and margin.
    const int rows = static_cast<int>((sprites.size() + kColumns - 1) / kColumns);
    const int width = static_cast<int>(kMargin * 2 + kColumns * kCell);
    const int height = static_cast<int>(kHeader + kMargin + rows * (kCell + kLabel));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    char header[96];
    std::snprintf(header, sizeof header, "Sprites: %zu", sprites.size());
    TextStyle title{.size = 30, .bold = true, .fill = Rgba{0.29, 0.23, 0.35, 1}};
    DrawText(cr, fonts, header, width / 2.0, kHeader / 2 + 6, title);

    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDef& s = *sprites[i].def;
        const double cx = kMargin + (i % kColumns) * kCell;
        const double cy = kHeader + (i / kColumns) * (kCell + kLabel);
        const double inner = kCell - 20;
        Checker(cr, cx + 10, cy + 10, inner, inner);
        cairo_surface_t* img = sprites[i].surface;
        const double pw = cairo_image_surface_get_width(img);
        const double ph = cairo_image_surface_get_height(img);
        // Keeps the aspect ratio and enlarges at most twofold: 500 x 250 pixels get 0.5, while 100
        // x 50 would allow 2.5 but stop at 2.
        const double k = std::min({kThumb / pw, kThumb / ph, 2.0});
        cairo_save(cr);
        cairo_translate(cr, cx + kCell / 2 - pw * k / 2, cy + kCell / 2 - ph * k / 2);
        cairo_scale(cr, k, k);
        // The source is fixed to the transformation in force when it is set, so translate and
        // scale come first. The filter belongs to that source and has to follow it.
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);

        TextStyle label{.size = 15, .bold = false, .fill = Rgba{0.2, 0.17, 0.25, 1}};
        const std::string& caption = s.label.empty() ? s.path : s.label;
        label.size = FitSize(cr, fonts, caption, label, kCell - 16);
        DrawText(cr, fonts, caption, cx + kCell / 2, cy + kCell + 6, label);
        char info[128];
        int n = std::snprintf(info, sizeof info, "%g x %g u  %dx%d px", s.width, s.height,
                              s.PixelWidth(), s.PixelHeight());
        // snprintf returns the length it wanted, not what it stored. Appending at info + n is
        // therefore valid only when n is positive and below the buffer size.
        if (s.slice && n > 0 && n < static_cast<int>(sizeof info)) {
            std::snprintf(info + n, sizeof info - n, "  9-slice %g/%g/%g/%g", s.slice->left,
                          s.slice->top, s.slice->right, s.slice->bottom);
        }
        TextStyle small{.size = 12, .bold = false, .fill = Rgba{0.45, 0.43, 0.5, 1}};
        small.size = FitSize(cr, fonts, info, small, kCell - 16);
        DrawText(cr, fonts, info, cx + kCell / 2, cy + kCell + 28, small);
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = "cannot write contact sheet '" + file + "': " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace artgen
