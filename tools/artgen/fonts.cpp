/*
 * Opens the font files through FreeType, wraps the faces for Cairo and draws text and emoji
 * centred on their ink. Ownership passes along a chain: an opened FreeType face is given to its
 * Cairo face, which releases it, and the Fonts object holds the Cairo faces. Measuring and drawing
 * select the font the same way, so a size found by FitSize applies to a later DrawText with the
 * same style.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

#include "paint.h"

namespace artgen {

struct Fonts::FtLib {
    FT_Library lib = nullptr;
};

namespace {

// The colour emoji font only has bitmap strikes of this size; other sizes are reached by scaling.
constexpr double kEmojiStrike = 109;

// Cairo identifies user data by the address of its key, so the content of this object does not
// matter.
const cairo_user_data_key_t kFaceKey{};

// Takes over the FreeType face: after this call the caller must not release it, because the Cairo
// face's destruction does so.
cairo_font_face_t* Wrap(FT_Face face, int loadFlags) {
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, loadFlags);
    // The FreeType face must outlive the Cairo face: release it when Cairo lets go.
    cairo_font_face_set_user_data(cf, &kFaceKey, face,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    return cf;
}

// Index -1 opens no real face and just tells how many the file holds. The search then returns the
// first face whose family matches exactly, owned by the caller; faces that do not open are skipped
// and those that do not match are closed. The style is not compared, so a file with several
// weights of one family yields whichever comes first.
FT_Face OpenFamily(FT_Library lib, const std::string& path, const std::string& family) {
    FT_Face probe = nullptr;
    if (FT_New_Face(lib, path.c_str(), -1, &probe) != 0) {
        throw std::runtime_error("cannot open font file '" + path + "'");
    }
    const long count = probe->num_faces;
    FT_Done_Face(probe);
    for (long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), i, &face) != 0) continue;
        if (face->family_name && family == face->family_name) return face;
        FT_Done_Face(face);
    }
    throw std::runtime_error("font file '" + path + "' has no face of family '" + family + "'");
}

void SetFont(cairo_t* cr, const Fonts& fonts, const TextStyle& style) {
    cairo_set_font_face(cr, fonts.Text(style.bold));
    cairo_set_font_size(cr, style.size);
}

}  // namespace

Fonts::Fonts(const FontPaths& paths) : mLib(new FtLib) {
    if (FT_Init_FreeType(&mLib->lib) != 0) throw std::runtime_error("FreeType did not start");
    mRegular = Wrap(OpenFamily(mLib->lib, paths.cjk, paths.cjkFamily), 0);
    // Without a bold file the regular one is opened a second time, so each Cairo face still has a
    // FreeType face of its own to release.
    mBold = Wrap(
        OpenFamily(mLib->lib, paths.cjkBold.empty() ? paths.cjk : paths.cjkBold, paths.cjkFamily),
        0);
    FT_Face emoji = nullptr;
    if (FT_New_Face(mLib->lib, paths.emoji.c_str(), 0, &emoji) != 0) {
        throw std::runtime_error("cannot open emoji font file '" + paths.emoji + "'");
    }
    mEmoji = Wrap(emoji, FT_LOAD_COLOR);
}

Fonts::~Fonts() {
    for (cairo_font_face_t* f : {mRegular, mBold, mEmoji}) {
        if (f) cairo_font_face_destroy(f);
    }
    // The FreeType library stays open: Cairo may still hold cached faces made from it until the
    // process ends.
    delete mLib;
}

double TextWidth(cairo_t* cr, const Fonts& fonts, std::string_view text, const TextStyle& style) {
    cairo_save(cr);
    SetFont(cr, fonts, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, std::string(text).c_str(), &ext);
    cairo_restore(cr);
    // The outline is a stroke centred on the glyph edge, so half its width sticks out on each
    // side, adding one full width in total.
    return ext.width + style.outline;
}

double FitSize(cairo_t* cr, const Fonts& fonts, std::string_view text, TextStyle style,
               double maxWidth) {
    const double width = TextWidth(cr, fonts, text, style);
    if (width <= maxWidth || width <= 0) return style.size;
    // Scales in proportion: ink 400 wide at size 20 with 300 allowed gives 15. Empty ink returned
    // earlier, which avoids a division by zero.
    return style.size * maxWidth / width;
}

void DrawText(cairo_t* cr, const Fonts& fonts, std::string_view text, double cx, double cy,
              const TextStyle& style) {
    const std::string s(text);
    cairo_save(cr);
    SetFont(cr, fonts, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Bearings lead from the pen position to the ink's corner. With cx 100, x_bearing 2 and width
    // 40 the pen goes to 78, and the ink spans 80 to 120.
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Sets font, size and position on the context it is given, so the shape does not depend on
    // what that context had set before.
    auto outlined = [&](cairo_t* c) {
        cairo_set_font_face(c, fonts.Text(style.bold));
        cairo_set_font_size(c, style.size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, s.c_str());
        if (style.outline > 0) {
            cairo_set_line_width(c, style.outline);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(c);
        }
    };
    if (style.shadowDy != 0) {
        DropShadow(cr, outlined, 0, style.shadowDy, style.size * 0.06, style.shadow);
    }
    // The current path is not covered by cairo_save, so leftovers must be dropped here or they
    // would be filled with the text.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (style.outline > 0) {
        cairo_set_line_width(cr, style.outline);
        SetColour(cr, style.outlineColour);
        // Preserving the path lets the fill reuse it; painted second, the fill hides the inner
        // half of the stroke.
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawEmoji(cairo_t* cr, const Fonts& fonts, std::string_view emoji, double cx, double cy,
               double size) {
    const std::string s(emoji);
    cairo_save(cr);
    cairo_set_font_face(cr, fonts.Emoji());
    cairo_set_font_size(cr, kEmojiStrike);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // An emoji without ink, such as an empty text, draws nothing and would otherwise divide by
    // zero. The bearings were measured at strike size, so they are applied inside the scaled
    // space.
    if (ext.height > 0) {
        const double k = size / ext.height;
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, k, k);
        cairo_move_to(cr, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
        cairo_show_text(cr, s.c_str());
    }
    cairo_restore(cr);
}

}  // namespace artgen
