/*
 * Binds the names used in scene files to the UI components and their members, in one function that
 * fills the global TypeRegistry. A Field exposes a data member directly, a Property goes through a
 * getter and a setter, and a Method registers a member function under a name. The strings are what
 * scene files refer to, so renaming one affects existing scenes, while renaming a C++ member does
 * not.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUITypes() {
    auto& r = TypeRegistry::Global();
    r.Add<Canvas>("Canvas")
        .Property("referenceResolution", &Canvas::ReferenceResolution,
                  &Canvas::LoadReferenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
    // `sizeDelta` is the stored member, while `size` goes through Size and SetSize.
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("size", &RectTransform::Size, &RectTransform::SetSize);
    r.Add<Image>("Image")
        .Field<std::shared_ptr<Sprite>>("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Property("sliced", &Image::Sliced, &Image::SetSliced)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint)
        .Field("onClick", &Button::onClick);
    // Has no fields: a scene can only say that the mask is there.
    r.Add<RectMask>("RectMask");
    // `color` and `raycastTarget` are inherited, so &Text::color is a pointer to a base class
    // member. `alignment` is a Property because one name, such as MiddleCenter, stands for both
    // hAlign and vAlign.
    r.Add<Text>("Text")
        .Field<Color>("color", &Text::color)
        .Field<bool>("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Property("alignment", &Text::Alignment, &Text::SetAlignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("richText", &Text::richText)
        .Field("bold", &Text::bold)
        .Field<Color>("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field<Color>("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Method("SetText", &Text::SetText);
}

}  // namespace engine
