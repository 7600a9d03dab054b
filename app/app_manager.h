#pragma once
// The shell's controller: the launcher at start-up, then moving the player between the entry
// game, the dashboard and the games. Reached by the rest of the system through `instance`, which
// is set at the end of its first-frame start-up (so a game may use it from its own first frame,
// never at its creation).
//
// Start-up (first frame): show the launcher and hide the panels; show the stored gold; render the
// dashboard (entry "*") or load the entry game under "GameContainer". Each frame the launcher bar
// grows by mProgressStep towards 300; in the frame it reaches 300 the launcher closes and the gold
// counter and button group appear (and the dashboard, for entry "*").
//
// The back key (Escape, the system Back, pad B) leaves an open toy for the dashboard; at the
// dashboard with no panel open it ends the run (the app on Android). The idiom game keeps it for
// itself.
//
// An entry that names no game of the catalogue, or a game whose template is missing, is one
// error line naming it; the shell then shows the dashboard instead.

#include <functional>
#include <string>

#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace App {

class AppManager : public engine::Behaviour {
public:
    static AppManager* instance;

    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::SceneObject> mLauncher_V;
    engine::Ref<engine::SceneObject> mLauncher_H;
    engine::Ref<engine::SceneObject> mGoldGroup;
    engine::Ref<engine::SceneObject> mGoldAnima;
    engine::Ref<engine::SceneObject> mRTBtnGroup;
    engine::Ref<engine::SceneObject> mDashboard;
    engine::Ref<engine::SceneObject> mCommonGameResult;
    engine::Ref<engine::SceneObject> mCommonLevelSelector;
    engine::Ref<engine::SceneObject> mSetting;
    engine::Ref<engine::SceneObject> mConfirm;
    engine::Ref<engine::SceneObject> mTVFirst;
    engine::Ref<engine::RectTransform> mProgressBar_V;
    engine::Ref<engine::RectTransform> mProgressBar_H;
    float mProgressCurr = 40;
    float mProgressTarget = 0;
    float mProgressStep = 5;
    bool mDashboardInited = false;
    std::function<void(int)> mLevelSelectCB;

    // The launcher and bar of this build's shape; the bar's full width; whether the dashboard
    // comes after the launcher.
    engine::SceneObject* mLauncher() const;
    engine::RectTransform* mProgressBar() const;
    static constexpr float mProgressMax = 300;
    bool mShowDashboard() const;

    // Offers the first-run consent when the build asks for it and it was not given yet.
    void TryShowTVFirst();
    // Leaves a game for the dashboard (the home button).
    void JumpToDashboard();
    // Frees the assets nothing uses any more (after the way home has destroyed a game).
    void FreeUnusedAssets();
    // The settings panel, with the tap sound (the gear button and the panel's close button). Its
    // focus table goes on and off the stack with the panel.
    void ShowSetting();
    void HideSetting();
    // The message box with a title, a text that sizes it and an optional callback when it closes.
    // No sound. Its focus table goes on and off the stack with it.
    void ShowConfirm(const std::string& title, const std::string& desc,
                     std::function<void()> close = nullptr);
    // Hides the message box, then calls its callback (the box's Close button).
    void HideConfirm();
    // The level selector: opens it on the levels 1..count of game `key`; `cb` receives the chosen
    // level (replacing the last opening's). No focus table: the remote does not reach it.
    void ShowCommonLevelSelector(const std::string& key, int count, std::function<void(int)> cb);
    // Shows the selector's tab whose first level is `start` (a tab's button).
    void ActiveLevelTab(int start);
    // As a solved level's button, without its star test: runs the stored callback, then closes.
    void OnSelectLevel(int levelNum);
    // Hides the selector; the callback stays stored (its close button).
    void HideCommonLevelSelector();
    // A dashboard tile: loads the game and hides the dashboard.
    static void JumpToGame(const QuovaApp::Game& game);
    // The name of the game open under the game container ("" at the dashboard): what a tap,
    // random or not, really opened.
    const std::string& OpenGameName() const { return mOpenGame; }

    // --- The result panel and gold
    // Shows the result panel for one solved level (its steps and timeline: CommonGameResult).
    // The callbacks may be empty; the game's callback is expected to hide the panel.
    void ShowCommonGameResult(const LevelOutcome& data, std::function<void()> restart,
                              std::function<void()> nextlevel, const std::string& desc);
    // Deactivates the panel; callbacks and timed steps stay as they are.
    void HideCommonGameResult();
    // Changes the gold by `gold` (negative to spend) through the save manager. Done: the counter
    // shows the balance and the floating label the change ("+10", "-50", "0") for 2 s; true.
    // Refused for lack of gold: the message box GoldShortageTitle / GoldShortageText; false, and
    // nothing else changes.
    bool ChangeGold(int gold);
    static inline const std::string GoldShortageTitle = "金币不足";
    // "当前金币:30, 需要金币: 50" for a balance of 30 and a spend of 50 (`gold` -50).
    static std::string GoldShortageText(int balance, int gold);
    // The floating label's text for a change of `gold`.
    static std::string GoldChangeText(int gold);
    // The clip the floating label plays each time it appears ("UI/Result/GoldFloat").
    static inline const std::string kGoldFloatClip = "GoldFloat";

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();

private:
    void Init();
    void InitGold();
    void InitDashBoard();
    // Prepares the parts shown when the launcher closes (see engine::UISystem::Prepare).
    void PrepareShell();
    void InitGame();
    void JumpToNext();
    // False, with one error line, when the game's template is missing.
    bool LoadGame(const QuovaApp::Game& game);
    void RenderDashboard();
    // The dashboard is on screen with no panel over it (where the back key leaves the app).
    bool AtDashboard() const;
    // Run 2 s after each successful ChangeGold.
    void HideGoldAnima();

    // Set when the entry could not be opened and the dashboard stands in for it.
    bool mEntryFellBack = false;
    // A toy is open under the game container: the back key leaves it as the home button does.
    bool mToyOpen = false;
    std::string mOpenGame;
};

}  // namespace App
