#pragma once
// Fonts of the art generator: the simplified-Chinese face of the CJK collection (regular and
// bold) for all text, and the colour emoji face for the few emoji accents. Loaded once through
// FreeType and handed to Cairo.

#include <cairo.h>

#include <string>
#include <string_view>

#include "color.h"

namespace artgen {

struct FontPaths {
    std::string cjk;
    std::string cjkBold;  // may equal cjk
    std::string emoji;
    std::string cjkFamily = "Noto Sans CJK SC";
};

class Fonts {
public:
    // Throws std::runtime_error naming the file when a font cannot be opened or the collection
    // holds no face of the requested family.
    explicit Fonts(const FontPaths& paths);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* Text(bool bold) const { return bold ? mBold : mRegular; }
    cairo_font_face_t* Emoji() const { return mEmoji; }

private:
    struct FtLib;
    FtLib* mLib = nullptr;
    cairo_font_face_t* mRegular = nullptr;
    cairo_font_face_t* mBold = nullptr;
    cairo_font_face_t* mEmoji = nullptr;
};

struct TextStyle {
    double size = 32;
    bool bold = true;
    Rgba fill{1, 1, 1, 1};
    double outline = 0;  // stroke width around the glyphs, drawn under the fill
    Rgba outlineColour{0, 0, 0, 1};
    double shadowDy = 0;  // a soft copy of the outlined text below it
    Rgba shadow{0, 0, 0, 0.25};
};

// Width of the text's ink at the style's size.
double TextWidth(cairo_t* cr, const Fonts& fonts, std::string_view text, const TextStyle& style);
// The largest size not above style.size whose ink fits in maxWidth.
double FitSize(cairo_t* cr, const Fonts& fonts, std::string_view text, TextStyle style,
               double maxWidth);
// Draws the text with the centre of its ink at (cx, cy).
void DrawText(cairo_t* cr, const Fonts& fonts, std::string_view text, double cx, double cy,
              const TextStyle& style);
// Draws one colour emoji whose ink box is `size` units high, centred at (cx, cy).
void DrawEmoji(cairo_t* cr, const Fonts& fonts, std::string_view emoji, double cx, double cy,
               double size);

}  // namespace artgen
