#pragma once
// A UI text: a string with optional colour tags (<color=yellow>1</color>, <color=#RRGGBBAA>),
// "\n" line breaks and wrapping at its rectangle's width. Its rendering and measurements are
// cached by the text engine, so an unchanged text costs nothing per frame.
//
// Preferred width: the widest line with no wrapping; preferred height: the height of the lines
// wrapped at the rectangle's width. Both are measured at the canvas's pixel scale, exactly as the
// text is drawn.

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

    const std::string& GetText() const { return text; }
    void SetText(const std::string& t) { text = t; }
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float s) { fontSize = s; }
    // "UpperLeft", "MiddleCenter", "LowerRight" and the other six.
    std::string Alignment() const;
    void SetAlignment(std::string name);

    float PreferredWidth() const;
    float PreferredHeight() const;

    void DrawUI(UIDrawContext& ctx, const UIFrame& frame) override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

private:
    text::TextStyle Style() const;
    float Scale() const;
    text::TextEngine& Engine() const;
};

}  // namespace engine
