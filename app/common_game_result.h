#pragma once
// The result panel of a solved challenge level: up to three stars popping in one after another,
// the description line, the star bar filling towards the next bonus with its label ("N/20"), the
// bonus pop-up that pays 50 gold (never on TV), and the restart and next-level buttons that hand
// control back to the game through its callbacks. Shown by AppManager::ShowCommonGameResult,
// hidden by HideCommonGameResult (the game's callback does that).
//
// One show, from the call: the description, label and bar's start value at once; the bar moves
// from the next frame; the stars at 0.2, 0.5 and 0.8 s; at 1.2 s the bonus pop-up (phone, bonus
// earned) or the buttons become usable; at 1.5 s the buttons (after a pop-up). The timed steps are
// delayed calls by name and are never cancelled.
//
// The bar holds tenths of a star (mStar0 now, mStar1 the target, mStarMax full) and moves one a
// frame; past full it wraps to empty, so after a bonus it runs up to full and refills to the new
// total. Its width is mStar0 x 250 / mStarMax units.
//
// The focus table is the App.TVFocusPanel on the same object. Each show puts it on the stack once
// and it comes off exactly once: when the game's callback hides the panel, the TVFocusPanel
// takes it off; when the panel stays up (or there is no callback), the button does, by disabling
// the TVFocusPanel until the next show.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace App {

class CommonGameResult : public engine::Behaviour {
public:
    using callback = std::function<void()>;

    // The bar's width when full, in canvas units.
    static constexpr float kBarWidth = 250;
    // What the bonus pop-up's claim pays.
    static constexpr int kBonusGold = 50;
    // The clip each star and the pop-up's card play when they appear ("UI/Result/Pop").
    static inline const std::string kPopClip = "Pop";

    engine::Ref<engine::RectTransform> mDai;
    engine::Ref<engine::RectTransform> mPanel;
    engine::Ref<engine::Button> mRestart;
    engine::Ref<engine::Button> mNextLevel;
    engine::Ref<engine::Text> mDesc;
    engine::Ref<engine::SceneObject> Star0;
    engine::Ref<engine::SceneObject> Star1;
    engine::Ref<engine::SceneObject> Star2;
    engine::Ref<engine::Text> mBonusProgress;
    engine::Ref<engine::RectTransform> mStarProgress;
    engine::Ref<engine::SceneObject> mBonusPanel;
    // Optional: the sound of each star as it pops in, by star (a rising set); a star without its
    // own clip plays the last one given. Played through the shell's sound switch.
    std::vector<std::shared_ptr<engine::AudioClip>> mStarClips;
    callback restart;
    callback nextlevel;
    int mStar0 = -1;
    int mStar1 = -1;
    int mStarMax = 200;

    // The bar's value one frame after `current` on its way to `target` (tenths of a star): one
    // more, or 0 after `max`; `current` itself once it is there.
    static int NextBarValue(int current, int target, int max);
    // The label under the bar: "17/20".
    static std::string BonusLabel(int stars);

    // Disables both buttons and schedules the pop-up (1.2 s, phone with bonus > 0) and the
    // buttons' return (1.5 s after a pop-up, else 1.2 s).
    void ShowBonus(int bonus);
    // Hides the stars and schedules the first `count` of them (at most three) at 0.2, 0.5, 0.8 s.
    void ShowStars(int count);
    void ShowBonusLabel(int stars);
    // Starts the bar at `from` stars towards `to` stars; both are kept within 0 to full, so an
    // outcome out of range still ends at rest.
    void ShowBonusAnimation(int from, int to);
    void ShowDesc(const std::string& desc);
    void SetCallback(callback cb, callback cb2);
    // Counts a show and puts the focus table on the stack unless it is there already.
    void OnShown();

    void HideStars();
    void ShowStar0();
    void ShowStar1();
    void ShowStar2();
    void InteractableBtns();
    void ShowBonusPanel();
    // The buttons: run and clear the game's callback, then take the focus table off the stack
    // (once per show, see above).
    void OnRestart();
    void OnNextLevel();
    // The pop-up's claim: pays kBonusGold through AppManager::ChangeGold and hides the pop-up.
    void ClaimBonus1X();

    // Places the header and the body by the device's shape.
    void OnCreate() override;
    // Puts the pop-up away; afterwards only the claim hides it.
    void OnStart() override;
    // One step of the bar.
    void OnFrame() override;

    static void Register();

private:
    void RunButton(callback& slot);
    void ShowStar(const engine::Ref<engine::SceneObject>& star, size_t index);
    void SetButtonsInteractable(bool on);
    void SetBarWidth();

    // Shows so far; a button's callback that shows the panel again keeps the new show's table.
    int mShows = 0;
};

}  // namespace App
