/*
 * Describes the scroll view and the three layouts to the global type registry, one string name per
 * field or property. RegisterLayoutTypes drives it, and the templates above it add the fields that
 * several layouts have in common, so each concrete type ends up with one flat set of names.
 */
#include "engine/ui/layout_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stack_layout.h"

namespace engine {

namespace {

// The fields every layout shares.
template <class T>
TypeBuilder<T>& SharedLayoutFields(TypeBuilder<T>& b) {
    // For an inherited member, &T::padding has the type of the class that declares it, not T, so
    // the field type is given outright. The template keyword is needed because b's type depends on
    // T.
    return b.template Field<Padding>("padding", &T::padding)
        .template Field<UIAlignment>("childAlignment", &T::childAlignment)
        .template Field<bool>("fitContent", &T::fitContent)
        .template Field<bool>("fitCrossAxis", &T::fitCrossAxis);
}

template <class T>
void RegisterStack(TypeRegistry& r, const char* name) {
    auto b = r.Add<T>(name);
    // The helper takes a non-const reference, so the builder needs a name; it returns that
    // builder, and the chain goes on adding to the same type.
    SharedLayoutFields(b)
        .template Field<float>("spacing", &T::spacing)
        .template Field<bool>("controlChildSize", &T::controlChildSize)
        .template Field<bool>("expandAcross", &T::expandAcross);
}

}  // namespace

void RegisterLayoutTypes() {
    auto& r = TypeRegistry::Global();
    // The normalized positions go through accessors: a value set before OnCreate, say 0.25, is
    // clamped, held in mPending and applied at the first frame.
    r.Add<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("elastic", &ScrollView::elastic)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Property("verticalNormalizedPosition", &ScrollView::VerticalNormalizedPosition,
                  &ScrollView::SetVerticalNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollView::HorizontalNormalizedPosition,
                  &ScrollView::SetHorizontalNormalizedPosition);

    auto grid = r.Add<GridLayout>("GridLayout");
    SharedLayoutFields(grid)
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("startCorner", &GridLayout::startCorner)
        .Field("fillOrder", &GridLayout::fillOrder)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount);

    RegisterStack<VerticalLayout>(r, "VerticalLayout");
    RegisterStack<HorizontalLayout>(r, "HorizontalLayout");
}

}  // namespace engine
