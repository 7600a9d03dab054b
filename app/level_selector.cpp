/*
 * Keeps one tab's range and active flag in step with its label. `SetRange` has to come first,
 * because `SetTabActive` and the click both work from the stored start.
 */
#include "app/level_selector.h"

#include "app/app_manager.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace App {

std::string LevelSelector::Label(int start, int end) {
    return std::to_string(start) + "~" + std::to_string(end);
}

float LevelSelector::SetRange(int start, int end) {
    mStart = start;
    mEnd = end;
    auto* text = Owner().GetComponent<engine::Text>();
    // Without a text the range is still stored, but the rectangle keeps its size and the width is
    // reported as 0.
    if (!text) return 0;
    text->SetText(Label(start, end));
    // Measured after the label is set, since the width depends on the new text.
    const float width = text->PreferredWidth();
    if (auto* rect = Owner().GetComponent<engine::RectTransform>()) rect->SetSize({width, kHeight});
    return width;
}

bool LevelSelector::SetTabActive(int start) {
    // Only the exact first level matches: the tab "1~100" becomes active for 1, not for 50.
    mIsAct = start == mStart;
    if (auto* text = Owner().GetComponent<engine::Text>())
        text->SetColor(mIsAct ? kActiveColor : kIdleColor);
    return mIsAct;
}

void LevelSelector::onClickSelect() {
    if (!mIsAct && AppManager::instance) AppManager::instance->ActiveLevelTab(mStart);
}

void LevelSelector::Register() {
    engine::TypeRegistry::Global()
        .Add<LevelSelector>("App.LevelSelector")
        .Field("mStart", &LevelSelector::mStart)
        .Field("mEnd", &LevelSelector::mEnd)
        .Field("mIsAct", &LevelSelector::mIsAct)
        .Method("onClickSelect", &LevelSelector::onClickSelect);
}

}  // namespace App
