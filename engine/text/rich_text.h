#pragma once
// Rich text: a string with tags, split into spans of one colour, weight and size.
//
//   <color=yellow>1</color>   <color=#RRGGBB>   <color=#RRGGBBAA>   (quotes around the value
//   are allowed)   <b>bold</b>   <size=40>big</size>   (size in units)
//
// Tags nest, and each kind closes its own latest open tag, so crossed tags still close. Anything
// that is not a well-formed known tag with a matching close ("<3", "<i>", "<color=nope>", an
// unclosed "<b>", a stray "</color>") is drawn literally as the characters written, so a
// mistake in a string table shows on screen rather than silently changing the text.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/text_style.h"

namespace engine::text {

struct TextSpan {
    // A slice of the source text: valid as long as the source is.
    std::string_view text;
    Color color;
    float size = 28;  // units
    bool bold = false;
};

// Appends the spans of `text` to `out` (cleared first). With style.richText off, the whole text
// is one span in the style's colour, size and weight. Empty spans are left out; "\n" stays in
// the span text for the layout to break on.
void ParseRichText(std::string_view text, const TextStyle& style, std::vector<TextSpan>& out);

// A colour value of a tag: a name (red, green, blue, yellow, white, black, orange, grey/gray,
// cyan, magenta, purple, ...; the usual web values, case-insensitive) or "#RRGGBB" /
// "#RRGGBBAA". False, with `out` untouched, for anything else.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace engine::text
