#pragma once
// Automatic placement of a UI element's children: the base of the grid and the stacks.
//
// A layout places the active children of its object (those with a RectTransform) inside its own
// rectangle minus `padding`, in canvas units. Each placed child gets anchors at the parent's top
// left; its pivot is respected, so a child's rectangle lands in its slot whatever its pivot.
// With `fitContent` the layout's own RectTransform is resized to hold its children along the
// axis it grows in (rows of a grid with fixed columns, a vertical stack's height), so a scroll
// view's content follows the number of items; `fitCrossAxis` fits the other axis as well. A fit
// keeps the layout's pivot where it is (a top pivot grows downwards).
//
// When: once per frame after the frame's behaviours, routines and animation (LayoutSystem's
// AfterFrame), a layout compares what it placed last time (children, their active flags, sizes
// and pivots, its own size and settings) and places again only when something changed; in the
// steady state this costs a walk over the children and allocates nothing. Code that adds items
// and needs their positions at once calls Rebuild(). Nested layouts place their inner layouts
// first, so a stack of fitted grids is right in one pass.
//
// Components added to an existing child after it was placed are noticed at the next placement
// (children added, removed, shown or hidden, or resized).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/field_codecs.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {

class RectTransform;
class SceneObject;
class Text;

// Space between a layout's edges and its children, in canvas units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const Padding&) const = default;
};

// Where a block of children sits inside the space left over.
enum class UIAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// 0 = left or top, 0.5 = centre, 1 = right or bottom (measured downwards from the top).
Vec2 AlignmentFraction(UIAlignment a);

// Implemented by components that know the size they want, in canvas units. Stacks with
// `controlChildSize` size such children to it: they set the width first and then ask again, so
// an element whose height depends on its width (wrapping) answers for the width it will have.
// Must be cheap: the change check asks every frame. A UI Text counts as such an element without
// implementing this (its preferred width and height, which the text engine caches).
class LayoutElement {
public:
    virtual ~LayoutElement() = default;
    virtual Vec2 PreferredLayoutSize() const = 0;
};

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    UIAlignment childAlignment = UIAlignment::UpperLeft;
    bool fitContent = false;
    bool fitCrossAxis = false;

    // Places the children now, whether or not anything changed.
    void Rebuild();
    // Places the children if anything changed since the last placement; true when it did.
    bool Refresh();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // One child being placed: its rectangle and, when it has one, what knows its preferred size.
    struct Item {
        RectTransform* rect = nullptr;
        const LayoutElement* element = nullptr;
        const Text* text = nullptr;
    };
    // The item's preferred size; false when it has none.
    static bool Preferred(const Item& item, Vec2& out);
    // The layout's settings as numbers, compared each frame to notice changes made by code.
    using SettingsKey = std::array<float, 16>;

    // Places `items` (active children in sibling order) in a rectangle of `size` (the layout's
    // own size); returns the size the children need including padding, for fitContent.
    virtual Vec2 Arrange(const std::vector<Item>& items, Vec2 size) = 0;
    // True when the layout grows vertically (its main axis for fitContent).
    virtual bool GrowsVertically() const = 0;
    // Writes the subclass's settings after the shared ones (from index kSharedKeys).
    virtual void WriteSettings(SettingsKey& key) const = 0;
    static constexpr size_t kSharedKeys = 7;

    // Puts `child`'s rectangle of `size` with its top-left corner at `topLeft`, measured from
    // this layout's top-left corner (x right, y down).
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);
    // The child's current size, after moving its anchors to the top left (keeps the size).
    static Vec2 SizeOf(RectTransform& child);

private:
    // What the last placement saw of one child.
    struct Watch {
        Handle object;
        Handle rect;
        Handle group;    // a layout on the child, placed before this one
        Handle element;  // the component behind `sizer`
        Item sizer;      // its element or text, when it has one
        bool active = false;
        Vec2 sizeDelta;
        Vec2 pivot;
        Vec2 preferred;
    };
    RectTransform* OwnRect();
    bool Changed();
    void Settings(SettingsKey& key) const;
    void RefreshInnerLayouts();

    std::vector<Watch> mWatched;
    std::vector<Item> mItems;
    SettingsKey mSettings{};
    Vec2 mOwnSize;
    Handle mOwnRect;
    bool mPlaced = false;
    bool mBusy = false;  // inside Refresh or Rebuild: a layout cycle must not recurse
};

// Runs the layouts' change checks once per frame, after animation and before drawing.
class LayoutSystem : public Subsystem {
public:
    explicit LayoutSystem(Engine&) {}
    void AfterFrame(float dt) override;
    int Order() const override { return 100; }

    void Add(LayoutGroup* layout);
    void Remove(LayoutGroup* layout);

private:
    std::vector<LayoutGroup*> mLayouts;
};

namespace detail {
// Reads one of `names` into an enum whose values are 0..N-1 in the names' order.
template <class E, size_t N>
void ReadEnumName(const Json& j, E& out, const std::array<const char*, N>& names) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i) {
            if (s == names[i]) {
                out = E(i);
                return;
            }
        }
    }
    std::string list;
    for (size_t i = 0; i < N; ++i) list += std::string(i ? ", \"" : "\"") + names[i] + "\"";
    throw LoadError("expected one of " + list);
}
}  // namespace detail

// "padding": 10 (all sides) or [left, right, top, bottom].
template <>
struct FieldCodec<Padding> {
    static void Read(const Json& j, Padding& out, LoadContext& ctx);
    static Json Write(const Padding& p);
};

// "childAlignment": "UpperLeft", "MiddleCenter", "LowerRight", ...
template <>
struct FieldCodec<UIAlignment> {
    static void Read(const Json& j, UIAlignment& out, LoadContext& ctx);
    static Json Write(UIAlignment a);
};

}  // namespace engine
