#include "engine/ui/stack_layout.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A size seen along the stack (`along`) and across it, so one routine serves both directions.
struct AxisSize {
    float along = 0, across = 0;
};

AxisSize ToAxes(Vec2 v, bool vertical) {
    return vertical ? AxisSize{v.y, v.x} : AxisSize{v.x, v.y};
}
Vec2 FromAxes(AxisSize a, bool vertical) {
    return vertical ? Vec2{a.across, a.along} : Vec2{a.along, a.across};
}

}  // namespace

Vec2 StackLayout::Arrange(const std::vector<Item>& items, Vec2 size) {
    const bool v = mVertical;
    const AxisSize inner = ToAxes(
        {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom}, v);
    // Padding before the run along the stack and before a child across it.
    const float leadAlong = v ? padding.top : padding.left;
    const float trailAlong = v ? padding.bottom : padding.right;
    const float leadAcross = v ? padding.left : padding.top;
    const float trailAcross = v ? padding.right : padding.bottom;
    const Vec2 alignXY = AlignmentFraction(childAlignment);
    const AxisSize align = ToAxes(alignXY, v);

    // First pass: sizes. The width is settled before the height is asked, so a wrapping text
    // answers for the width it will have.
    float run = 0, widest = 0;
    for (const Item& item : items) {
        RectTransform& rect = *item.rect;
        Vec2 size = SizeOf(rect);
        if (expandAcross) (v ? size.x : size.y) = inner.across;
        rect.sizeDelta = size;
        Vec2 pref;
        if (controlChildSize && Preferred(item, pref)) {
            if (!(v && expandAcross)) {
                size.x = pref.x;
                rect.sizeDelta = size;
                Preferred(item, pref);
            }
            if (v || !expandAcross) size.y = pref.y;
            rect.sizeDelta = size;
        }
        const AxisSize s = ToAxes(size, v);
        run += s.along;
        widest = std::max(widest, s.across);
    }
    if (!items.empty()) run += spacing * float(items.size() - 1);

    // Second pass: positions, from the top (vertical) or the left (horizontal).
    float at = leadAlong + (inner.along - run) * align.along;
    for (const Item& item : items) {
        const Vec2 childSize = item.rect->sizeDelta;
        const AxisSize s = ToAxes(childSize, v);
        const float across = leadAcross + (inner.across - s.across) * align.across;
        Place(*item.rect, FromAxes({at, across}, v), childSize);
        at += s.along + spacing;
    }
    return FromAxes({leadAlong + run + trailAlong, leadAcross + widest + trailAcross}, v);
}

void StackLayout::WriteSettings(SettingsKey& key) const {
    key[kSharedKeys + 0] = spacing;
    key[kSharedKeys + 1] = controlChildSize ? 1.0f : 0.0f;
    key[kSharedKeys + 2] = expandAcross ? 1.0f : 0.0f;
}

}  // namespace engine
