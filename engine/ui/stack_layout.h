#pragma once
// Places children one after another: top to bottom (VerticalLayout) or left to right
// (HorizontalLayout), `spacing` apart inside the padding (dashboard sections, rows of a list).
//
// Each child keeps its own size, or with `controlChildSize` takes its preferred size when it has
// one (a Text or a LayoutElement: text-sized rows). With `expandAcross` a child instead fills the
// space inside the padding across the stack (a row as wide as the list; a text then wraps at that
// width and its height follows). `childAlignment` places the children
// across the stack, and the whole run along it when the run is shorter than the space.
// fitContent grows the rectangle along the stack (a vertical stack's height); fitCrossAxis sets
// the other side to the widest (or tallest) child. Units are canvas units.

#include "engine/ui/layout_group.h"

namespace engine {

class StackLayout : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildSize = false;
    bool expandAcross = false;

protected:
    explicit StackLayout(bool vertical) : mVertical(vertical) {}
    Vec2 Arrange(const std::vector<Item>& items, Vec2 size) override;
    bool GrowsVertically() const override { return mVertical; }
    void WriteSettings(SettingsKey& key) const override;

private:
    bool mVertical;
};

class VerticalLayout : public StackLayout {
public:
    VerticalLayout() : StackLayout(true) {}
};

class HorizontalLayout : public StackLayout {
public:
    HorizontalLayout() : StackLayout(false) {}
};

}  // namespace engine
