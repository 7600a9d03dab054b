/*
 * Drives the look and the click of one level button. The selector sets a number and a star count;
 * the count alone decides the stars, the number's colour and the background, and is kept so that a
 * later click can tell whether the level may be opened. Each referenced part is optional: a
 * missing one is skipped and the rest still updates.
 */
#include "app/level_item.h"

#include <string>

#include "app/app_manager.h"
#include "engine/core/reflection.h"

namespace App {

void LevelItem::SetLevelNum(int num) {
    mLevelNumber = num;
    if (engine::Text* t = mLevelNum.Get()) t->SetText(std::to_string(num));
}

void LevelItem::SetStarCount(int count) {
    mStarCount = count;
    const engine::Ref<engine::Image>* stars[] = {&mStar0, &mStar1, &mStar2};
    // Star k is yellow when `count` exceeds k: a count of 2 lights stars 0 and 1 and leaves star 2
    // grey.
    for (int k = 0; k < 3; ++k)
        if (engine::Image* star = stars[k]->Get())
            star->SetSprite(count > k ? mStarYellow : mStarGray);
    const bool solved = count >= 1;
    if (engine::Text* t = mLevelNum.Get()) t->SetColor(solved ? mColorYellow : mColorGray);
    if (engine::Image* icon = mIcon.Get()) {
        icon->SetSprite(solved ? mIconYellow : mIconGray);
        // The size goes to the icon's own rectangle, not to that of the whole item.
        if (auto* rect = icon->Owner().GetComponent<engine::RectTransform>())
            rect->SetSize(solved ? mRectYellow : mRectGray);
    }
}

void LevelItem::onCliclSelect() {
    // The initial count of -1 is caught here too, so an item does nothing until its stars are set.
    if (mStarCount <= 0) return;
    AppManager* app = AppManager::instance;
    if (!app || !app->mLevelSelectCB) return;
    // A copy: the callback may open the selector again and replace the stored one.
    const callback cb = app->mLevelSelectCB;
    cb(mLevelNumber);
    app->HideCommonLevelSelector();
}

void LevelItem::Register() {
    engine::TypeRegistry::Global()
        .Add<LevelItem>("App.LevelItem")
        .Field("mLevelNum", &LevelItem::mLevelNum)
        .Field("mStar0", &LevelItem::mStar0)
        .Field("mStar1", &LevelItem::mStar1)
        .Field("mStar2", &LevelItem::mStar2)
        .Field("mStarYellow", &LevelItem::mStarYellow)
        .Field("mStarGray", &LevelItem::mStarGray)
        .Field("mIcon", &LevelItem::mIcon)
        .Field("mIconYellow", &LevelItem::mIconYellow)
        .Field("mIconGray", &LevelItem::mIconGray)
        .Field("mStarCount", &LevelItem::mStarCount)
        .Field("mLevelNumber", &LevelItem::mLevelNumber)
        .Method("onCliclSelect", &LevelItem::onCliclSelect);
}

}  // namespace App
