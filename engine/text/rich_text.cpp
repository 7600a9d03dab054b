/*
 * Turns text with color, size and bold tags into a flat list of styled spans. Tokenize cuts the
 * source into text and recognised tags, MatchTags marks the tags that form pairs, and
 * ParseRichText walks the tokens in order, letting paired tags change the current style and
 * emitting everything else as text. Malformed, unknown or unpaired tags therefore stay visible
 * instead of failing the parse. Spans are views into the source, which must outlive them.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <cstdint>

#include "engine/core/field_codecs.h"

namespace engine::text {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Values are packed as 0xRRGGBB. The lookup is a linear scan, so the order of entries does not
// matter, and names are compared without regard to ASCII case.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},    {"blue", 0x0000ff},    {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"gold", 0xffd700},
    {"gray", 0x808080},   {"green", 0x008000},    {"grey", 0x808080},    {"lightblue", 0xadd8e6},
    {"lime", 0x00ff00},   {"magenta", 0xff00ff},  {"maroon", 0x800000},  {"navy", 0x000080},
    {"olive", 0x808000},  {"orange", 0xffa500},   {"pink", 0xffc0cb},    {"purple", 0x800080},
    {"red", 0xff0000},    {"silver", 0xc0c0c0},   {"teal", 0x008080},    {"white", 0xffffff},
    {"yellow", 0xffff00},
};

// Changes ASCII letters only and ignores the locale, so bytes of multi-byte UTF-8 characters pass
// through untouched.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Removes one pair of equal quotes. The size test keeps a lone quote from serving as both ends,
// which would make size() - 2 wrap round. Mismatched quotes stay in the value, which then fails to
// parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind : uint8_t { Color, Bold, Size };
// Must equal the number of TagKind values, because MatchTags indexes an array of this size by
// kind.
constexpr int kTagKinds = 3;

struct Token {
    size_t begin = 0, end = 0;  // byte range in the source
    bool isTag = false;
    bool opening = false;
    // Set by MatchTags on both halves of a pair. A tag left false is drawn as its own source
    // characters.
    bool matched = false;
    TagKind kind = TagKind::Color;
    Color color;
    float size = 0;
};

// Reads the tag whose text between '<' and '>' is `body`; false when it is not one we know.
bool ReadTag(std::string_view body, Token& tok) {
    // An empty body counts as opening, so remove_prefix below always has a slash to remove; it
    // then matches no tag and is refused.
    tok.opening = body.empty() || body.front() != '/';
    if (!tok.opening) {
        body.remove_prefix(1);
        if (EqualsNoCase(body, "color"))
            tok.kind = TagKind::Color;
        else if (EqualsNoCase(body, "b"))
            tok.kind = TagKind::Bold;
        else if (EqualsNoCase(body, "size"))
            tok.kind = TagKind::Size;
        else
            return false;
        return true;
    }
    if (EqualsNoCase(body, "b")) {
        tok.kind = TagKind::Bold;
        return true;
    }
    if (StartsWithNoCase(body, "color=")) {
        tok.kind = TagKind::Color;
        return ParseColorValue(Unquote(body.substr(6)), tok.color);
    }
    if (StartsWithNoCase(body, "size=")) {
        tok.kind = TagKind::Size;
        const std::string_view v = Unquote(body.substr(5));
        float size = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // The number must fill the whole value: 12px is refused although its first two characters
        // parse.
        if (ec != std::errc() || end != v.data() + v.size()) return false;
        // Written as a negated range so that NaN, which from_chars can read, is refused along with
        // zero, negative and oversized values.
        if (!(size > 0 && size <= float(kMaxFontPixels))) return false;
        tok.size = size;
        return true;
    }
    return false;
}

// Appends tokens that cover the source in order, without gaps or overlaps. With an opening bold
// tag between a and c, the ranges are text 0..1, tag 1..4 and text 4..5. textStart is the first
// byte not yet in a token, so a refused tag simply remains part of the text run around it.
void Tokenize(std::string_view text, std::vector<Token>& tokens) {
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) tokens.push_back({.begin = textStart, .end = end});
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        // A tag is '<' ... '>' with no other '<' inside; otherwise this '<' is a character.
        const size_t close = text.find_first_of("<>", i + 1);
        // Only this one character is passed over, so a later '<' still gets its own chance to
        // begin a tag.
        if (close == std::string_view::npos || text[close] != '>') continue;
        Token tag{.begin = i, .end = close + 1, .isTag = true};
        if (!ReadTag(text.substr(i + 1, close - i - 1), tag)) continue;
        flushText(i);
        tokens.push_back(tag);
        textStart = close + 1;
        i = close;
    }
    flushText(text.size());
}

// Pairs each closing tag with the latest unpaired opening tag of its kind; what stays unpaired
// is drawn as text.
void MatchTags(std::vector<Token>& tokens) {
    // One stack per kind lets tags of different kinds overlap without nesting: bold may close
    // before a color opened inside it. Within a kind, two bold openings and one closing pair the
    // inner opening, and the outer one is drawn as text.
    std::vector<size_t> open[kTagKinds];
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        auto& stack = open[int(t.kind)];
        if (t.opening) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            tokens[stack.back()].matched = true;
            t.matched = true;
            stack.pop_back();
        }
    }
}

}  // namespace

// Named colors come out opaque: orange, 0xffa500, gives 1, about 0.647, 0 and alpha 1. An unknown
// or empty name returns false and leaves out unchanged.
bool ParseColorValue(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') return ParseHexColor(value, out);
    for (const NamedColor& c : kNamedColors) {
        if (!EqualsNoCase(value, c.name)) continue;
        out = {float((c.rgb >> 16) & 0xff) / 255.0f, float((c.rgb >> 8) & 0xff) / 255.0f,
               float(c.rgb & 0xff) / 255.0f, 1.0f};
        return true;
    }
    return false;
}

void ParseRichText(std::string_view text, const TextStyle& style, std::vector<TextSpan>& out) {
    out.clear();
    const TextSpan base{.color = style.color, .size = style.fontSize, .bold = style.bold};
    // Without rich text or any '<' the whole string is one span in the base style; empty text
    // gives no span at all.
    if (!style.richText || text.find('<') == std::string_view::npos) {
        if (!text.empty()) out.push_back({text, base.color, base.size, base.bold});
        return;
    }

    std::vector<Token> tokens;
    Tokenize(text, tokens);
    MatchTags(tokens);

    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    for (const Token& t : tokens) {
        // Only paired tags reach the stacks, and each closing one follows its opening, so pop_back
        // never meets an empty stack and boldDepth never falls below zero.
        if (t.isTag && t.matched) {
            switch (t.kind) {
                case TagKind::Color:
                    if (t.opening)
                        colors.push_back(t.color);
                    else
                        colors.pop_back();
                    break;
                case TagKind::Size:
                    if (t.opening)
                        sizes.push_back(t.size);
                    else
                        sizes.pop_back();
                    break;
                case TagKind::Bold:
                    // A depth rather than a flag, so closing an inner bold tag leaves the text
                    // bold while an outer one is still open.
                    boldDepth += t.opening ? 1 : -1;
                    break;
            }
            continue;
        }
        TextSpan span = base;
        span.text = text.substr(t.begin, t.end - t.begin);
        if (!colors.empty()) {
            span.color = colors.back();
            // The tag's alpha is scaled by the style's, so fading the style fades colored parts
            // too: 0.5 with an opaque tag color gives 0.5. The base color already carries the
            // style's alpha.
            span.color.a *= style.color.a;
        }
        if (!sizes.empty()) span.size = sizes.back();
        span.bold = style.bold || boldDepth > 0;
        // A literal tag next to text in the same style joins it: fewer runs to measure and draw.
        if (!out.empty()) {
            TextSpan& last = out.back();
            // Spans join only if their views touch in the source, since the joined view covers one
            // unbroken range. An unpaired closing bold tag between a and c gives a single span of
            // 6 bytes, while an empty bold pair there leaves a gap and two spans.
            if (last.text.data() + last.text.size() == span.text.data() &&
                last.color == span.color && last.size == span.size && last.bold == span.bold) {
                last.text = std::string_view(last.text.data(), last.text.size() + span.text.size());
                continue;
            }
        }
        out.push_back(span);
    }
}

}  // namespace engine::text
