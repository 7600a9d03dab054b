/*
 * Takes the player from the launcher to the dashboard or a game and back, and opens the panels
 * they share. OnStart picks the path: InitGame tries the entry game, and a failure there makes
 * mShowDashboard() true for the steps after it. OnFrame then fills the launcher bar and hands over
 * to JumpToNext. LoadGame only reports success or failure; its callers decide what stays on
 * screen. Scene references may be empty and are checked before use. CallLater names its methods by
 * string, so renaming one means changing both the call and Register.
 */
#include "app/app_manager.h"

#include <cstdint>
#include <cstdlib>

#include "app/audio_manager.h"
#include "app/common_level_selector.h"
#include "app/common_game_result.h"
#include "app/confirm.h"
#include "app/save_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace App {
namespace {

using engine::SceneObject;

// An empty reference is skipped, so callers can switch optional panels on and off without checking
// them first.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get()) p->SetActive(active);
}

}  // namespace

AppManager* AppManager::instance = nullptr;

// Chosen anew at each call and null when the scene leaves that launcher unassigned, so callers
// check the result.
SceneObject* AppManager::mLauncher() const {
    return QuovaApp::GamesData::isLandscape() ? mLauncher_H.Get() : mLauncher_V.Get();
}

engine::RectTransform* AppManager::mProgressBar() const {
    return QuovaApp::GamesData::isLandscape() ? mProgressBar_H.Get() : mProgressBar_V.Get();
}

bool AppManager::mShowDashboard() const {
    // The second half can turn true during OnStart, when InitGame fails, so start-up code has to
    // ask only after InitGame has run.
    return QuovaApp::GamesData::EntryType == "*" || mEntryFellBack;
}

void AppManager::OnCreate() {
    GetEngine().GetTime().targetFrameRate = 60;
    // Only landscape overrides the reference resolution; in portrait the canvas keeps the one it
    // already has.
    if (QuovaApp::GamesData::isLandscape() && mCanvas)
        mCanvas->SetReferenceResolution({1334, 750});
}

void AppManager::OnStart() {
    // Init comes first because it hides everything the later steps fill. PrepareShell comes last
    // because it needs the final answer of mShowDashboard() and the objects of a loaded entry
    // game.
    Init();
    InitGold();
    InitGame();  // before the dashboard: an entry that cannot open falls back to it
    InitDashBoard();
    PrepareShell();
    instance = this;
}

void AppManager::PrepareShell() {
    // What the launcher's end shows is made ready now, so that frame creates no texture and
    // lays out no text. Hidden panels (settings, confirm, result, level selector) open on a
    // player's action, not in the launcher's counted frames, and would lengthen start-up.
    // The dashboard only when it will show: an entry game's pictures are drawn from frame 0.
    // The pictures of the launcher and of an entry game decode together with them, so that
    // frame 0 finds all of its pictures decoded; their textures are made by their first draw,
    // which then lets the pixels go.
    std::vector<SceneObject*> parts{mGoldGroup.Get(), mRTBtnGroup.Get()};
    if (mShowDashboard()) parts.push_back(mDashboard.Get());
    // Unassigned references gave null entries, and the loop below dereferences each part.
    std::erase(parts, nullptr);
    std::vector<const engine::ImageData*> pictures;
    for (SceneObject* part : parts) engine::UISystem::CollectPictures(*part, false, pictures);
    if (SceneObject* launcher = mLauncher())
        engine::UISystem::CollectPictures(*launcher, true, pictures);
    // InitGame has already run, so the objects of an entry game are under the container by now.
    if (SceneObject* game = GetScene().FindByName("GameContainer"))
        engine::UISystem::CollectPictures(*game, true, pictures);
    // Comes before Prepare, so the pictures of the parts are decoded by the time it readies them.
    engine::ImageData::DecodeTogether(pictures);
    GetEngine().GetSubsystem<engine::UISystem>().Prepare(parts);
}

void AppManager::Init() {
    // One scene serves both shapes (the runner may override the device), so the launcher this
    // build does not use is put away here as well.
    const bool landscape = QuovaApp::GamesData::isLandscape();
    SetActive(landscape ? mLauncher_V : mLauncher_H, false);
    // OnFrame moves on only while this launcher is active itself; one saved inactive in the scene
    // would keep the shell from ever reaching JumpToNext.
    if (SceneObject* launcher = mLauncher()) launcher->SetActive(true);
    // mTVFirst is left out on purpose of this list's effect: its state stays as the scene has it
    // until TryShowTVFirst activates it.
    for (const auto* o : {&mGoldGroup, &mGoldAnima, &mRTBtnGroup, &mDashboard, &mCommonGameResult,
                          &mCommonLevelSelector, &mSetting, &mConfirm})
        SetActive(*o, false);
}

void AppManager::InitGold() {
    SceneObject* group = mGoldGroup.Get();
    // Init has just hidden the group, so the search is made with true to take in inactive objects.
    // Without a text or a save manager the counter keeps what the scene gave it.
    auto* text = group ? group->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (text && SaveManager::instance) text->SetText(std::to_string(SaveManager::instance->GetGold()));
}

void AppManager::InitDashBoard() {
    if (!mShowDashboard()) return;
    RenderDashboard();
    // Raising the target is what starts the bar: with the default target of 0 and a start of 40,
    // OnFrame sees nothing to do. Runs for entry "*" and after a failed entry; a loaded entry game
    // gets the same line in InitGame.
    mProgressTarget = mProgressMax;
}

void AppManager::InitGame() {
    if (QuovaApp::GamesData::EntryType == "*") return;
    const QuovaApp::Game* game = QuovaApp::GamesData::FindEntryGame();
    if (!game) {
        engine::Log::Error("the entry " + QuovaApp::GamesData::EntryType + "/" +
                           QuovaApp::GamesData::EntryName +
                           " names no game of the catalogue; showing the dashboard instead");
        // Read by InitDashBoard through mShowDashboard(), which then renders the dashboard and
        // sets the bar's target; that is why this path returns without touching mProgressTarget.
        mEntryFellBack = true;
        return;
    }
    if (!LoadGame(*game)) {
        mEntryFellBack = true;
        return;
    }
    mProgressTarget = mProgressMax;
}

void AppManager::RenderDashboard() {
    // Set even when the dashboard reference is empty. JumpToDashboard reads it to render only on
    // the first way home after an entry game.
    mDashboardInited = true;
    // By name, so the shell does not depend on the dashboard renderer's class.
    if (SceneObject* dashboard = mDashboard.Get()) engine::CallMethod(*dashboard, "DoRender");
}

bool AppManager::LoadGame(const QuovaApp::Game& game) {
    // For a game of type "Mini" named "Foo" this gives "Games/Mini/Foo/Prefab/Game".
    const std::string path = "Games/" + game.GetTypeName() + "/" + game.GetName() + "/Prefab/Game";
    std::string error;
    auto tmpl = GetResources().TryLoad<engine::Template>(path, error);
    SceneObject* container = GetScene().FindByName("GameContainer");
    // Both conditions are tested before any state changes, so a failed load leaves mToyOpen,
    // mOpenGame and the music as they were. The container is emptied by JumpToDashboard, not here.
    if (!tmpl || !container) {
        engine::Log::Error("cannot open the game " + game.GetTypeName() + "/" + game.GetName() +
                           ": " + (tmpl ? "the scene has no GameContainer" : error) +
                           "; showing the dashboard instead");
        return false;
    }
    if (!engine::Instantiate(GetEngine(), *tmpl, container)) {
        // Instantiate has said what is wrong with the file, in its one error line.
        engine::Log::Info("cannot open the game " + game.GetTypeName() + "/" + game.GetName() +
                          "; showing the dashboard instead");
        return false;
    }
    // Only type "Mini" counts as a toy. Games of other types still set mOpenGame, but the back key
    // does not close them and the music is not stopped for them.
    mToyOpen = game.GetTypeName() == "Mini";
    mOpenGame = game.GetName();
    if (mToyOpen && AudioManager::instance) AudioManager::instance->StopMusic();
    return true;
}

void AppManager::OnFrame() {
    // With the default values the bar goes from 40 to 300 in steps of 5, which takes 52 frames.
    // The minimum cuts a last step that would overshoot, such as 298 + 5, to exactly 300.
    if (mProgressCurr < mProgressTarget) {
        mProgressCurr = std::min(mProgressCurr + mProgressStep, mProgressMax);
        if (engine::RectTransform* bar = mProgressBar()) bar->SetWidth(mProgressCurr);
    }
    SceneObject* launcher = mLauncher();
    // The launcher's own active flag makes this happen once: JumpToNext switches it off, so later
    // frames fail the test although the bar stays full. Tested after the step above, so it fires
    // in the same frame the bar fills.
    if (launcher && launcher->ActiveSelf() && mProgressCurr >= mProgressMax) JumpToNext();
    // The back key leaves a toy for the dashboard, as the home button does, and the dashboard
    // for the system (on Android the activity ends with the program).
    if (GetInput().BackPressed()) {
        // An open toy is tested first. A game of another type matches neither branch, because its
        // dashboard is hidden, and under the launcher the dashboard is still hidden by Init, so
        // the key does not quit there.
        if (mToyOpen) {
            JumpToDashboard();
        } else if (AtDashboard()) {
            engine::Log::Info("back at the dashboard: leaving");
            GetEngine().RequestQuit();
        }
    }
}

bool AppManager::AtDashboard() const {
    const SceneObject* dashboard = mDashboard.Get();
    // Tests the whole hierarchy, so a dashboard under an inactive parent does not count as being
    // on screen.
    if (!dashboard || !dashboard->ActiveInHierarchy()) return false;
    // A panel missing from this list would let the back key quit the program while that panel is
    // open. The floating gold label is no panel and does not block leaving; an unassigned panel
    // counts as closed.
    for (const auto* panel : {&mCommonGameResult, &mCommonLevelSelector, &mSetting, &mConfirm,
                              &mTVFirst}) {
        if (const SceneObject* p = panel->Get(); p && p->ActiveInHierarchy()) return false;
    }
    return true;
}

void AppManager::JumpToNext() {
    if (SceneObject* launcher = mLauncher()) launcher->SetActive(false);
    SetActive(mGoldGroup, true);
    SetActive(mRTBtnGroup, true);
    // Set from the condition rather than simply switched on, so an entry game is not covered by
    // the dashboard.
    SetActive(mDashboard, mShowDashboard());
}

void AppManager::TryShowTVFirst() {
    // An absent setting reads as 0 and so shows the panel; only a stored 2 keeps it away.
    if (QuovaApp::GamesData::ShowPrivacy && Settings().GetInt("TVFirst", 0) != 2)
        SetActive(mTVFirst, true);
}

void AppManager::ShowSetting() {
    // PlayBtnSound tests the stored sound switch itself, so no test is needed here.
    if (AudioManager::instance) AudioManager::instance->PlayBtnSound();
    SetActive(mSetting, true);
}

void AppManager::HideSetting() {
    if (AudioManager::instance) AudioManager::instance->PlayBtnSound();
    SetActive(mSetting, false);
}

void AppManager::ShowConfirm(const std::string& title, const std::string& desc,
                             std::function<void()> close) {
    SceneObject* box = mConfirm.Get();
    if (!box) return;
    box->SetActive(true);
    auto* confirm = box->GetComponent<Confirm>();
    if (!confirm) return;
    confirm->SetTitle(title);
    confirm->SetDesc(desc);
    // Handed over even when empty, so each message states its own callback.
    confirm->SetCloseCallback(std::move(close));
}

void AppManager::HideConfirm() {
    SceneObject* box = mConfirm.Get();
    if (!box) return;
    // Hidden before the callback runs: a callback that opens the box again through ShowConfirm
    // would otherwise have its new message hidden at once.
    box->SetActive(false);
    if (auto* confirm = box->GetComponent<Confirm>()) confirm->TriggerCloseCB();
}

// The level selector.

void AppManager::ShowCommonLevelSelector(const std::string& key, int count,
                                         std::function<void(int)> cb) {
    SceneObject* panel = mCommonLevelSelector.Get();
    // Without a panel nothing is stored either, and the callback of an earlier opening stays.
    if (!panel) return;
    panel->SetActive(true);
    if (auto* selector = panel->GetComponent<CommonLevelSelector>()) {
        selector->SetGameKey(key);
        selector->ShowTabs(count);
    }
    mLevelSelectCB = std::move(cb);
}

void AppManager::ActiveLevelTab(int start) {
    SceneObject* panel = mCommonLevelSelector.Get();
    if (auto* selector = panel ? panel->GetComponent<CommonLevelSelector>() : nullptr)
        selector->ActiveNewTab(start);
}

void AppManager::OnSelectLevel(int levelNum) {
    // Without a callback the panel stays open, as the hide is only reached after one has run.
    if (!mLevelSelectCB) return;
    // Runs a copy, because the callback may call ShowCommonLevelSelector, which assigns
    // mLevelSelectCB; replacing a std::function while it is executing would destroy what it is
    // running from.
    const std::function<void(int)> cb = mLevelSelectCB;
    cb(levelNum);
    HideCommonLevelSelector();
}

void AppManager::HideCommonLevelSelector() { SetActive(mCommonLevelSelector, false); }

void AppManager::JumpToGame(const QuovaApp::Game& game) {
    // Static, so it works through the instance, which is null until OnStart has finished; a call
    // before that does nothing.
    if (!instance) return;
    // A tile of a game that cannot open keeps the dashboard up.
    if (instance->LoadGame(game)) SetActive(instance->mDashboard, false);
}

// --- The result panel and gold

void AppManager::ShowCommonGameResult(const LevelOutcome& data, std::function<void()> restart,
                                      std::function<void()> nextlevel, const std::string& desc) {
    SceneObject* panel = mCommonGameResult.Get();
    if (!panel) return;
    panel->SetActive(true);
    auto* result = panel->GetComponent<CommonGameResult>();
    if (!result) {
        engine::Log::Error("ShowCommonGameResult: " + panel->Path() +
                           " has no App.CommonGameResult; add it to the panel's object");
        return;
    }
    result->ShowDesc(desc);
    result->ShowBonus(data.bonus);
    result->ShowStars(data.stars);
    // The label shows the final total at once while the bar still travels. From 15 to 17 stars the
    // label reads "17/20" from the start, and the bar needs 20 frames to go from 150 to 170
    // tenths.
    result->ShowBonusLabel(data.totalAfter);
    result->ShowBonusAnimation(data.totalBefore, data.totalAfter);
    result->SetCallback(std::move(restart), std::move(nextlevel));
    // Counts this show, which is how a button whose callback is still running learns that the
    // panel was opened again.
    result->OnShown();
}

void AppManager::HideCommonGameResult() {
    SetActive(mCommonGameResult, false);
}

// `gold` arrives with the sign ChangeGold was given, and the text wants the amount without it. For
// -2147483648 the widened value prints 2147483648, which an int could not hold.
std::string AppManager::GoldShortageText(int balance, int gold) {
    // In 64 bits: the smallest int has no positive counterpart.
    return "当前金币:" + std::to_string(balance) +
           ", 需要金币: " + std::to_string(std::llabs(int64_t{gold}));
}

std::string AppManager::GoldChangeText(int gold) {
    // Only a positive number needs its sign added; std::to_string writes the minus of a negative
    // one itself.
    return gold > 0 ? "+" + std::to_string(gold) : std::to_string(gold);
}

bool AppManager::ChangeGold(int gold) {
    SaveManager* save = SaveManager::instance;
    if (!save) {
        engine::Log::Error("ChangeGold: there is no SaveManager on the shell scene");
        return false;
    }
    // A refusal is answered here with the message box, so callers only need the returned false to
    // stop a purchase.
    if (!save->ChangeGold(gold)) {
        ShowConfirm(GoldShortageTitle, GoldShortageText(save->GetGold(), gold));
        return false;
    }
    SceneObject* group = mGoldGroup.Get();
    // Searched with true so the counter is also brought up to date while its group is hidden, as
    // it is under the launcher.
    if (auto* counter = group ? group->GetComponentInChildren<engine::Text>(true) : nullptr)
        counter->SetText(std::to_string(save->GetGold()));
    // The text is set before the label is activated, so it does not appear with the amount of the
    // previous change.
    if (SceneObject* label = mGoldAnima.Get()) {
        if (auto* text = label->GetComponentInChildren<engine::Text>(true))
            text->SetText(GoldChangeText(gold));
        label->SetActive(true);
        if (auto* floatUp = label->GetComponent<engine::Animator>()) floatUp->Play(kGoldFloatClip);
    }
    // Not cancelled by a later change: the first hide ends the label for both.
    CallLater("HideGoldAnima", 2);
    return true;
}

void AppManager::HideGoldAnima() {
    SetActive(mGoldAnima, false);
}

void AppManager::JumpToDashboard() {
    // Cleared first, so the back key and OpenGameName() no longer refer to the game that is being
    // left.
    mToyOpen = false;
    mOpenGame.clear();
    // After an entry game the dashboard has not been rendered yet, so the first way home does it;
    // later returns show it as it stands.
    if (!mDashboardInited) RenderDashboard();
    SetActive(mDashboard, true);
    // Counts down, so a child leaving the list would not shift those still to be visited. Testing
    // before the decrement also ends the unsigned index cleanly at 0, including for an empty
    // container.
    if (SceneObject* container = GetScene().FindByName("GameContainer"))
        for (size_t i = container->ChildCount(); i-- > 0;) GetScene().Destroy(container->Child(i));
    // The destroyed game goes at the end of this frame; what it alone held is freed then too.
    CallLater("FreeUnusedAssets", 0);
    // Hidden directly rather than through HideSetting, which would play the tap sound.
    SetActive(mSetting, false);
    // Brings back the music LoadGame stopped for a toy, provided the stored switch is on.
    if (AudioManager::instance) AudioManager::instance->PlayOrStopMusic();
}

void AppManager::FreeUnusedAssets() { GetResources().UnloadUnused(); }

void AppManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so destroying an old manager does not
    // drop a newer one.
    if (instance == this) instance = nullptr;
}

void AppManager::Register() {
    // Run order 0 comes after the audio manager's -200, so AudioManager::instance is set when an
    // entry toy stops the music in InitGame. "HideGoldAnima" and "FreeUnusedAssets" must match the
    // strings given to CallLater.
    engine::TypeRegistry::Global()
        .Add<AppManager>("App.AppManager")
        .RunOrder(0)
        .Field("mCanvas", &AppManager::mCanvas)
        .Field("mLauncher_V", &AppManager::mLauncher_V)
        .Field("mLauncher_H", &AppManager::mLauncher_H)
        .Field("mGoldGroup", &AppManager::mGoldGroup)
        .Field("mGoldAnima", &AppManager::mGoldAnima)
        .Field("mRTBtnGroup", &AppManager::mRTBtnGroup)
        .Field("mDashboard", &AppManager::mDashboard)
        .Field("mCommonGameResult", &AppManager::mCommonGameResult)
        .Field("mCommonLevelSelector", &AppManager::mCommonLevelSelector)
        .Field("mSetting", &AppManager::mSetting)
        .Field("mConfirm", &AppManager::mConfirm)
        .Field("mTVFirst", &AppManager::mTVFirst)
        .Field("mProgressBar_V", &AppManager::mProgressBar_V)
        .Field("mProgressBar_H", &AppManager::mProgressBar_H)
        .Field("mProgressCurr", &AppManager::mProgressCurr)
        .Field("mProgressTarget", &AppManager::mProgressTarget)
        .Field("mProgressStep", &AppManager::mProgressStep)
        .Field("mDashboardInited", &AppManager::mDashboardInited)
        .Method("JumpToDashboard", &AppManager::JumpToDashboard)
        .Method("ShowSetting", &AppManager::ShowSetting)
        .Method("HideSetting", &AppManager::HideSetting)
        .Method("HideConfirm", &AppManager::HideConfirm)
        .Method("HideCommonGameResult", &AppManager::HideCommonGameResult)
        .Method("HideGoldAnima", &AppManager::HideGoldAnima)
        .Method("TryShowTVFirst", &AppManager::TryShowTVFirst)
        .Method("ActiveLevelTab", &AppManager::ActiveLevelTab)
        .Method("OnSelectLevel", &AppManager::OnSelectLevel)
        .Method("HideCommonLevelSelector", &AppManager::HideCommonLevelSelector)
        .Method("FreeUnusedAssets", &AppManager::FreeUnusedAssets);
}

}  // namespace App
