#pragma once
// A UI text: a string with optional colour tags (<color=yellow>1</color>, <color=#RRGGBBAA>),
// "\n" line breaks and wrapping at its rectangle's width. Its rendering and measurements are
// cached by the text engine, so an unchanged text costs nothing per frame.
//
// Preferred width: the widest line with no wrapping; preferred height: the height of the lines
// wrapped at the rectangle's width. Both are measured at the canvas's pixel scale, exactly as the
// text is drawn.
//
// Outline and shadow (scene fields "outlineColor", "outlineWidth", "shadowColor",
// "shadowOffset"): drawn under the glyphs into the cached texture, in canvas units and so scaled
// with the canvas. The shadow's offset is [x, y] with x to the right and y UP, as every canvas
// position ([2, -3] puts it below right). Neither changes the preferred sizes; their ink may
// reach past the rectangle by the outline's width and the offset. Colour tags colour the fill
// only. A button's tint darkens them with the fill; fading the text's alpha fades them too.
//
// Best fit ("bestFit", "minFontSize"): the text is set on one line at the largest size from
// fontSize down to minFontSize (in whole pixels at the canvas scale) whose preferred width and
// height fit the rectangle; at minFontSize it may still spill. The size found is kept until the
// text, rectangle, sizes or scale change, and the preferred sizes are those at that size.

#include <string>

#include "engine/text/text_style.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace text {
class TextEngine;
}

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 28;
    text::HAlign hAlign = text::HAlign::Left;
    text::VAlign vAlign = text::VAlign::Top;
    float lineSpacing = 1;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset;
    bool bestFit = false;
    float minFontSize = 12;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& t) { text = t; }
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float s) { fontSize = s; }
    // "UpperLeft", "MiddleCenter", "LowerRight" and the other six; any other name throws
    // LoadError (the loader's one error line for the field) and changes nothing.
    std::string Alignment() const;
    void SetAlignment(std::string name);

    float PreferredWidth() const;
    float PreferredHeight() const;
    // The size the text is drawn at: fontSize, or with best fit the size that fits.
    float DrawnFontSize() const;

    void DrawUI(UIDrawContext& ctx, const UIFrame& frame) override;
    // Lays the text out and makes its texture as it will be drawn untinted in its own box, so
    // that showing it later costs no layout, rendering or texture (see UISystem::Prepare).
    void Prepare(RenderDevice& device);
    void OnDisable() override;
    void OnDestroy() override;
    void Dump(nlohmann::json& out) const override;

private:
    // The style as drawn: Style() with the colours multiplied by the state tint and `tint`.
    text::TextStyle DrawStyle(Vec2 box, float scale, Color tint) const;
    // The style as drawn in a box of `box` units at `scale` pixels per unit.
    text::TextStyle Style(Vec2 box, float scale) const;
    float FittedSize(Vec2 box, float scale) const;
    Vec2 BoxSize() const;
    float Scale() const;
    text::TextEngine& Engine() const;

    // The last best fit and what it was found for.
    struct Fit {
        std::string text;
        Vec2 box;
        float scale = 0, maxSize = 0, minSize = 0;
        bool bold = false, richText = false;
        float lineSpacing = 0;
        float size = 0;
        bool valid = false;
    };
    mutable Fit mFit;
};

}  // namespace engine
