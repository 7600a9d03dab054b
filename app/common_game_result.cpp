/*
 * Plays out the result panel from three independent sources of progress. The Show methods set the
 * texts and starting state and schedule the timed steps by name, OnFrame moves the bar until
 * mStar0 meets mStar1, and the buttons pass control to the game through RunButton. AppManager sets
 * the callbacks and calls OnShown with each show; the count kept there lets RunButton tell a
 * finished show from a new one.
 */
#include "app/common_game_result.h"

#include <algorithm>
#include <cstdint>

#include "app/app_manager.h"
#include "app/audio_manager.h"
#include "app/games_data.h"
#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "tv/tv_focus_panel.h"

namespace App {

int CommonGameResult::NextBarValue(int current, int target, int max) {
    // Tested before the wrap, so a target equal to `max` is a resting place. With max 200, going
    // from 190 to 20 takes 10 steps to full, one to 0 and 20 more: 31 frames.
    if (current == target) return current;
    return current + 1 > max ? 0 : current + 1;
}

std::string CommonGameResult::BonusLabel(int stars) {
    return std::to_string(stars) + "/20";
}

void CommonGameResult::OnCreate() {
    const bool landscape = QuovaApp::GamesData::isLandscape();
    if (engine::RectTransform* dai = mDai.Get())
        dai->Owner().SetLocalPosition(landscape ? engine::Vec3{0, 113, 10}
                                                : engine::Vec3{0, 270, 10});
    if (engine::RectTransform* panel = mPanel.Get())
        panel->Owner().SetLocalPosition(landscape ? engine::Vec3{0, -66, 0}
                                                  : engine::Vec3{0, 91, 0});
}

void CommonGameResult::OnStart() {
    if (engine::SceneObject* bonus = mBonusPanel.Get()) bonus->SetActive(false);
}

void CommonGameResult::OnFrame() {
    // Both values start at -1, so with the defaults the bar rests until ShowBonusAnimation sets
    // them.
    if (mStar0 == mStar1) return;
    mStar0 = NextBarValue(mStar0, mStar1, mStarMax);
    SetBarWidth();
}

void CommonGameResult::SetBarWidth() {
    engine::RectTransform* bar = mStarProgress.Get();
    // 170 tenths of 200 give 212.5 units. The test on mStarMax keeps the division away from zero.
    if (bar && mStarMax > 0) bar->SetWidth(float(mStar0) * kBarWidth / float(mStarMax));
}

void CommonGameResult::SetButtonsInteractable(bool on) {
    for (engine::Button* b : {mRestart.Get(), mNextLevel.Get()})
        if (b) b->SetInteractable(on);
}

void CommonGameResult::ShowBonus(int bonus) {
    // Locked here and unlocked only by the delayed InteractableBtns, so each branch below has to
    // schedule it.
    SetButtonsInteractable(false);
    if (!QuovaApp::GamesData::isTV() && bonus > 0) {
        CallLater("ShowBonusPanel", 1.2f);
        CallLater("InteractableBtns", 1.5f);
    } else {
        // On TV no pop-up and so no bonus gold; the store still counts the bonus.
        CallLater("InteractableBtns", 1.2f);
    }
}

void CommonGameResult::ShowStars(int count) {
    // Clears the stars of an earlier show first. A count below 1 leaves them all hidden, and one
    // above 3 acts like 3.
    HideStars();
    if (count >= 1) CallLater("ShowStar0", 0.2f);
    if (count >= 2) CallLater("ShowStar1", 0.5f);
    if (count >= 3) CallLater("ShowStar2", 0.8f);
}

void CommonGameResult::ShowBonusLabel(int stars) {
    if (engine::Text* label = mBonusProgress.Get()) label->SetText(BonusLabel(stars));
}

void CommonGameResult::ShowBonusAnimation(int from, int to) {
    // A value outside the bar's range would never be reached and keep the bar running.
    const auto tenths = [this](int stars) {
        // 17 stars become 170, 25 are cut to 200 and -3 becomes 0. The product is formed in 64
        // bits so a huge count cannot overflow, and the inner maximum keeps the upper bound from
        // falling below the lower one, which std::clamp requires.
        return int(std::clamp<int64_t>(int64_t{stars} * 10, 0, std::max(mStarMax, 0)));
    };
    mStar0 = tenths(from);
    mStar1 = tenths(to);
    // Draws the start value now, because OnFrame returns early when both ends are equal.
    SetBarWidth();
}

void CommonGameResult::ShowDesc(const std::string& desc) {
    if (engine::Text* text = mDesc.Get()) text->SetText(desc);
}

// Replaces both callbacks, also with empty ones, so none is left over from an earlier show.
void CommonGameResult::SetCallback(callback cb, callback cb2) {
    restart = std::move(cb);
    nextlevel = std::move(cb2);
}

void CommonGameResult::OnShown() {
    ++mShows;
    // Enabling it (or showing its object) pushes; it is already on the stack when the panel was
    // shown again without a button press.
    if (auto* focus = Owner().GetComponent<TVFocusPanel>()) focus->SetEnabled(true);
}

void CommonGameResult::HideStars() {
    for (const auto* star : {&Star0, &Star1, &Star2})
        if (engine::SceneObject* o = star->Get()) o->SetActive(false);
}

void CommonGameResult::ShowStar(const engine::Ref<engine::SceneObject>& star, size_t index) {
    engine::SceneObject* o = star.Get();
    if (!o) return;
    o->SetActive(true);
    if (auto* pop = o->GetComponent<engine::Animator>()) pop->Play(kPopClip);
    // With two clips the third star (index 2) plays clip 1. The test for an empty list comes
    // first, since size() - 1 would wrap around there.
    if (AudioManager::instance && !mStarClips.empty())
        AudioManager::instance->PlaySound(mStarClips[std::min(index, mStarClips.size() - 1)]);
}

// CallLater is given only a name and a delay, so each star has its own method without parameters.
void CommonGameResult::ShowStar0() {
    ShowStar(Star0, 0);
}
void CommonGameResult::ShowStar1() {
    ShowStar(Star1, 1);
}
void CommonGameResult::ShowStar2() {
    ShowStar(Star2, 2);
}

void CommonGameResult::InteractableBtns() {
    SetButtonsInteractable(true);
}

void CommonGameResult::ShowBonusPanel() {
    engine::SceneObject* bonus = mBonusPanel.Get();
    if (!bonus) return;
    bonus->SetActive(true);
    if (auto* pop = bonus->GetComponentInChildren<engine::Animator>()) pop->Play(kPopClip);
}

void CommonGameResult::RunButton(callback& slot) {
    // Taken out before it runs: the callback may show the panel again with new callbacks.
    callback cb = std::move(slot);
    // A moved-from std::function is left in an unspecified state; clearing it makes sure a second
    // press finds nothing to run.
    slot = nullptr;
    // If the callback shows the panel again, OnShown raises the count, say from 3 to 4, and the
    // return below leaves the new show's focus table enabled.
    const int show = mShows;
    if (cb) cb();
    if (mShows != show) return;
    // Disabling takes the table off unless the callback's hide already did; a second press
    // finds it disabled and takes nothing more.
    if (auto* focus = Owner().GetComponent<TVFocusPanel>()) focus->SetEnabled(false);
}

void CommonGameResult::OnRestart() {
    RunButton(restart);
}
void CommonGameResult::OnNextLevel() {
    RunButton(nextlevel);
}

// Pays the fixed amount whatever number ShowBonus was given; that number only decides whether the
// pop-up appears.
void CommonGameResult::ClaimBonus1X() {
    if (AppManager::instance) AppManager::instance->ChangeGold(kBonusGold);
    if (engine::SceneObject* bonus = mBonusPanel.Get()) bonus->SetActive(false);
}

void CommonGameResult::Register() {
    // The names of the three star methods, InteractableBtns and ShowBonusPanel must match the
    // strings given to CallLater.
    engine::TypeRegistry::Global()
        .Add<CommonGameResult>("App.CommonGameResult")
        .Field("mDai", &CommonGameResult::mDai)
        .Field("mPanel", &CommonGameResult::mPanel)
        .Field("mRestart", &CommonGameResult::mRestart)
        .Field("mNextLevel", &CommonGameResult::mNextLevel)
        .Field("mDesc", &CommonGameResult::mDesc)
        .Field("Star0", &CommonGameResult::Star0)
        .Field("Star1", &CommonGameResult::Star1)
        .Field("Star2", &CommonGameResult::Star2)
        .Field("mBonusProgress", &CommonGameResult::mBonusProgress)
        .Field("mStarProgress", &CommonGameResult::mStarProgress)
        .Field("mStarClips", &CommonGameResult::mStarClips)
        .Field("mBonusPanel", &CommonGameResult::mBonusPanel)
        .Field("mStar0", &CommonGameResult::mStar0)
        .Field("mStar1", &CommonGameResult::mStar1)
        .Field("mStarMax", &CommonGameResult::mStarMax)
        .Method("ShowStar0", &CommonGameResult::ShowStar0)
        .Method("ShowStar1", &CommonGameResult::ShowStar1)
        .Method("ShowStar2", &CommonGameResult::ShowStar2)
        .Method("InteractableBtns", &CommonGameResult::InteractableBtns)
        .Method("ShowBonusPanel", &CommonGameResult::ShowBonusPanel)
        .Method("OnRestart", &CommonGameResult::OnRestart)
        .Method("OnNextLevel", &CommonGameResult::OnNextLevel)
        .Method("ClaimBonus1X", &CommonGameResult::ClaimBonus1X);
}

}  // namespace App
