#pragma once
// One level button of the level selector: the level's number and three stars over a background
// that shows whether the level was solved. Made from the selector's item template and reused by
// every tab (CommonLevelSelector names it "L" + the level and sets its number and stars).
//
// A solved level (a best of at least one star) has a yellow number on the yellow background,
// 124 x 124 canvas units; an unsolved one a grey number on the grey background, 110 x 110, and
// ignores clicks. A click on a solved level hands its number to AppManager's level callback and
// closes the panel.

#include <functional>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace App {

class LevelItem : public engine::Behaviour {
public:
    // Receives the chosen level number.
    using callback = std::function<void(int)>;

    engine::Ref<engine::Text> mLevelNum;
    engine::Ref<engine::Image> mStar0;
    engine::Ref<engine::Image> mStar1;
    engine::Ref<engine::Image> mStar2;
    std::shared_ptr<engine::Sprite> mStarYellow;
    std::shared_ptr<engine::Sprite> mStarGray;
    engine::Ref<engine::Image> mIcon;
    std::shared_ptr<engine::Sprite> mIconYellow;
    std::shared_ptr<engine::Sprite> mIconGray;
    // Fixed in the code, not given by the template.
    static constexpr engine::Color mColorYellow{1, 0.97f, 0.36f, 1};
    static constexpr engine::Color mColorGray{0.13f, 0.31f, 0.55f, 1};
    static constexpr engine::Vec2 mRectYellow{124, 124};
    static constexpr engine::Vec2 mRectGray{110, 110};
    int mStarCount = -1;
    int mLevelNumber = 0;

    // Shows level `num`.
    void SetLevelNum(int num);
    // Shows a best of `count` stars: the stars earned, and the solved or unsolved look.
    void SetStarCount(int count);
    // The button: a solved level goes to the level callback, which closes the panel.
    void onCliclSelect();

    static void Register();
};

}  // namespace App
