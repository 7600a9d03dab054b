#pragma once
// The message box: a title, a description that sizes the box, and a close button that can call
// back. Shown by AppManager::ShowConfirm, closed by HideConfirm (its Close button); its focus
// table is the TVFocusPanel beside it, which comes off the stack when the box hides.
//
// The box is the description's preferred height (at the description's width) plus 222 units
// high. A description too tall for the screen is set in a smaller font, down to kMinFontSize, so
// it never runs over the title or out of the frame.

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace App {

class Confirm : public engine::Behaviour {
public:
    using callback = std::function<void()>;
    // Room for the title and the button around the description.
    static constexpr float kChrome = 250 - 28;
    // Space kept free above and below the box.
    static constexpr float kScreenMargin = 30;
    static constexpr float kMinFontSize = 20;

    engine::Ref<engine::RectTransform> mPanel;
    engine::Ref<engine::Text> mTitle;
    engine::Ref<engine::Text> mDesc;
    callback mCloseCB;

    void SetTitle(const std::string& title);
    // Sets the text and sizes the box to it.
    void SetDesc(const std::string& desc);
    void SetCloseCallback(callback cb) { mCloseCB = std::move(cb); }
    // Calls the close callback once, then forgets it.
    void TriggerCloseCB();

    static void Register();

private:
    float mAuthoredFontSize = 0;
};

}  // namespace App
