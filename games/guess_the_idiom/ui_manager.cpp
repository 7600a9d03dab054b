/*
 * Drives the idiom game's two screens: it swaps the menu and playing roots, fills them from
 * GameManager and reacts to clicks. A click on a character fills the first empty answer box, sends
 * a copy flying there and then checks the row; a full wrong row shakes, a right one is recorded at
 * once and its panel opens after a delay. During that delay mPassPending blocks further picks and
 * removals, and FinishPass() ends it whether the delay runs out or the player leaves. Entering a
 * level runs InitResult() before FillIdioms(), as the flights need the per-box state it sets up.
 */
#include "games/guess_the_idiom/ui_manager.h"

#include <cmath>

#include "app/app_manager.h"
#include "app/audio_manager.h"
#include "app/games_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "games/guess_the_idiom/focus.h"
#include "games/guess_the_idiom/game_manager.h"
#include "support/native_handler.h"
#include "tv/tv_focus_manager.h"

namespace RavedOdoDaded {

namespace {

using engine::SceneObject;

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get()) p->SetActive(active);
}

GameManager& Rules() { return GameManager::GetInstance(); }

// The UTF-8 characters of `s`, one string each.
std::vector<std::string> Utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // Unsigned, because a lead byte such as 0xE4 would be negative in a signed char and fail
        // every comparison. 0xE4 gives n = 3, so a four-character idiom of 12 bytes yields four
        // strings; a stray continuation byte counts as one character.
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A point on the canvas in the local units of `layer`, for a child anchored at its lower left.
engine::Vec2 ToLayer(const engine::RectTransform& layer, engine::Vec2 onCanvas) {
    const engine::UIFrame f = layer.Frame();
    const engine::UIRect r = f.OnCanvas();
    // With the layer's corner at x = 100 and scale 0.5, canvas x = 300 becomes 400. A zero scale
    // counts as 1 to avoid dividing by zero.
    return {(onCanvas.x - r.x) / (f.scale.x != 0 ? f.scale.x : 1),
            (onCanvas.y - r.y) / (f.scale.y != 0 ? f.scale.y : 1)};
}

}  // namespace

std::string UIManager::LevelInfoText(int levelNumMax, int levelCount) {
    return "<color=yellow>" + std::to_string(levelNumMax) + "</color>/" + std::to_string(levelCount);
}

// The division drops the remainder: 134 levels show a total of 6.
std::string UIManager::BonusInfoText(int bonus, int levelCount) {
    return "<color=yellow>" + std::to_string(bonus) + "</color>/" + std::to_string(levelCount / 20);
}

std::string UIManager::LevelLabel(int levelNum) {
    return "第" + std::to_string(levelNum) + "关";
}

// Gives away only the first and fourth characters of the idiom; when it has fewer than four, the
// fourth stays empty.
std::string UIManager::HintText(const std::string& idiom, const std::string& hint) {
    const std::vector<std::string> chars = Utf8Chars(idiom);
    const std::string first = chars.empty() ? "" : chars.front();
    const std::string fourth = chars.size() > 3 ? chars[3] : "";
    return "首字: " + first + "\n" + "尾字: " + fourth + "\n\n" + hint;
}

// Keeps the authored picture before FillIdiomImage() replaces it; levels without a picture get it
// back.
void UIManager::OnCreate() {
    if (engine::Image* image = IdiomImage.Get()) mCardSprite = image->sprite;
}

void UIManager::OnStart() {
    InitMainMenu();
    if (App::AppManager::instance) App::AppManager::instance->TryShowTVFirst();
}

void UIManager::InitMainMenu() {
    // Leaving the screen between a right answer and its panel still pays for it.
    if (mPassPending) FinishPass(false);
    SetActive(MainMenuRoot, true);
    SetActive(GameRoot, false);
    GameManager& rules = Rules();
    const int count = GameManager::GetLevelCount();
    if (engine::Text* t = LevelInfo.Get()) t->SetText(LevelInfoText(rules.GetLevelNumMax(), count));
    if (engine::Text* t = BonusInfo.Get()) t->SetText(BonusInfoText(rules.GetBonusNum(), count));
    SetActive(AllSolvedInfo, rules.AllSolved());
    SetActive(LevelSelectButton, !QuovaApp::GamesData::isTV());
    if (App::TVFocusManager* tv = App::TVFocusManager::instance)
        tv->ReplaceFocusData(Focus::MainMenu, Focus::MainMenuPrev);
}

void UIManager::EnterLevel() {
    if (mPassPending) FinishPass(false);
    SetActive(MainMenuRoot, false);
    SetActive(GameRoot, true);
    InitResult();
    FillIdiomImage();
    FillIdioms();
}

void UIManager::onClickStartGame() {
    Rules().ForceResetLevelNum();
    EnterLevel();
    ShowGameFocus();
}

void UIManager::onSelectLevel() {
    if (!App::AppManager::instance) return;
    // The choice may arrive when this screen is already gone, so the callback holds a Ref and
    // checks it.
    engine::Ref<UIManager> self(this);
    App::AppManager::instance->ShowCommonLevelSelector(
        GameManager::mKey, GameManager::GetLevelCount(), [self](int levelNum) {
            if (UIManager* ui = self.Get()) ui->OnUserSelectLevel(levelNum);
        });
}

void UIManager::OnUserSelectLevel(int levelNum) {
    Rules().ForceSetLevelNum(levelNum);
    EnterLevel();
}

void UIManager::ShowGameFocus() {
    if (App::TVFocusManager* tv = App::TVFocusManager::instance)
        tv->ReplaceFocusData(Focus::Game, Focus::GamePrev);
}

void UIManager::InitResult() {
    // The authored colours and sprites are read on the first call only: later a box may carry the
    // transparent colour of a flight or the lit sprite, and that would be kept as its normal look.
    const bool first = mBoxTextColors.empty();
    engine::Ref<UIManager> self(this);
    for (size_t i = 0; i < IdiomResults.size(); ++i) {
        engine::Text* text = IdiomResults[i].Get();
        if (!text) continue;
        text->SetText("");
        SceneObject* box = text->Owner().Parent();
        if (first) {
            mBoxTextColors.push_back(text->color);
            auto* image = box ? box->GetComponent<engine::Image>() : nullptr;
            mBoxSprites.push_back(image ? image->sprite : nullptr);
        }
        // This runs at each level entry; a box that already has a Button is passed over, so
        // listeners do not pile up on it.
        if (!box || box->GetComponent<engine::Button>()) continue;
        engine::Ref<engine::Text> ref(text);
        box->AddComponent<engine::Button>()->AddListener([self, ref] {
            UIManager* ui = self.Get();
            engine::Text* t = ref.Get();
            // The boxes stay as they are while a right answer is being shown.
            if (!ui || !t || ui->PassPending() || t->text.empty()) return;
            t->SetText("");
            ui->Play(ui->RemoveClip);
        });
    }
    mFlying.assign(IdiomResults.size(), 0);
    SetBoxesLit(false);
}

void UIManager::ClearResult() {
    for (const engine::Ref<engine::Text>& ref : IdiomResults)
        if (engine::Text* text = ref.Get()) text->SetText("");
    SetBoxesLit(false);
}

void UIManager::FillIdiomImage() {
    GameManager& rules = Rules();
    if (engine::Image* image = IdiomImage.Get()) {
        // A level whose picture is missing shows the authored card and its number, never the
        // answer.
        std::shared_ptr<engine::Sprite> picture = rules.FindLevelImage();
        // Tested before the move below, which leaves picture empty.
        const bool have = picture != nullptr;
        image->SetSprite(have ? std::move(picture) : mCardSprite);
        if (engine::Text* label = PlaceholderLabel.Get()) {
            label->Owner().SetActive(!have);
            label->SetText(std::to_string(rules.GetLevelNum()));
        }
    }
    if (engine::Text* t = DiffInfo.Get()) t->SetText(rules.GetLevelDiffLabel());
    if (engine::Text* t = LevelNum.Get()) t->SetText(LevelLabel(rules.GetLevelNum()));
    engine::Log::Info("idiom of level " + std::to_string(rules.GetLevelNum()) + ": " +
                      rules.GetIdiomResult());
}

// Rebuilds the grid from nothing at each fill. The old buttons go from the last index down, so the
// indexes still to come stay valid.
void UIManager::FillIdioms() {
    SceneObject* container = IdiomContainer.Get();
    if (!container) return;
    // At once, so the new buttons are the only ones with their names.
    for (size_t i = container->ChildCount(); i-- > 0;) GetScene().DestroyNow(container->Child(i));
    if (!IdiomPrefab) return;
    const std::vector<std::string> chars = Rules().GetLevelChars();
    engine::Ref<UIManager> self(this);
    for (size_t i = 0; i < chars.size(); ++i) {
        SceneObject* item = engine::Instantiate(GetEngine(), *IdiomPrefab, container);
        if (!item) return;
        // Focus::CharButton() ends its paths with this index, so the names must stay 0, 1, 2 and
        // so on in grid order.
        item->SetName(std::to_string(i));
        engine::Text* face = item->GetComponentInChildren<engine::Text>(true);
        if (face) face->SetText(chars[i]);
        engine::Ref<engine::Text> faceRef(face);
        engine::Ref<SceneObject> itemRef(item);
        item->AddComponent<engine::Button>()->AddListener([self, faceRef, itemRef] {
            UIManager* ui = self.Get();
            engine::Text* t = faceRef.Get();
            if (!ui || !t) return;
            // OnClickChr() does not report which box it filled, so the texts before and after are
            // compared. With a full row nothing differs and no copy flies, but CheckPass() still
            // runs and a wrong row shakes again.
            const std::vector<std::string> before = ui->ResultTexts();
            ui->OnClickChr(t->text);
            // The box this click filled, if any, receives the flying copy.
            const std::vector<std::string> after = ui->ResultTexts();
            for (size_t b = 0; b < after.size(); ++b)
                if (before[b] != after[b] && itemRef.Get()) ui->StartFly(*itemRef.Get(), b);
            ui->CheckPass();
        });
    }
}

// A missing box gives an empty string, so indexes match IdiomResults and the row cannot pass.
std::vector<std::string> UIManager::ResultTexts() const {
    std::vector<std::string> texts;
    for (const engine::Ref<engine::Text>& ref : IdiomResults) {
        const engine::Text* text = ref.Get();
        texts.push_back(text ? text->text : std::string());
    }
    return texts;
}

void UIManager::OnClickChr(const std::string& text) {
    if (mPassPending) return;
    for (const engine::Ref<engine::Text>& ref : IdiomResults) {
        engine::Text* box = ref.Get();
        if (box && box->text.empty()) {
            box->SetText(text);
            Play(PickClip);
            return;
        }
    }
}

void UIManager::CheckPass() {
    if (mPassPending) return;
    const std::vector<std::string> result = ResultTexts();
    GameManager& rules = Rules();
    if (!rules.CheckPass(result)) {
        bool full = !result.empty();
        for (const std::string& r : result) full = full && !r.empty();
        if (full) {
            // Each wrong check moves the end time on. A running Shake() reads it every frame, and
            // a second routine is not started because it would take the shifted position for the
            // rest position.
            mShakeUntil = GetTime().time + kShakeSeconds;
            if (!mShaking) StartRoutine(Shake());
        }
        return;
    }
    // Recorded at once; the panel and the reward follow the lit boxes.
    mPassOutcome = rules.BonusStar();
    // Idiom and gold are copied now, as the current level may change before the panel opens. The
    // gold is 1, 2 or 3 times kGoldPerDifficulty.
    mPassIdiom = rules.GetIdiomResult();
    mPassGold = kGoldPerDifficulty * rules.GetLevelDiffNumber();
    mPassPending = true;
    SetBoxesLit(true);
    Play(RightClip);
    StartRoutine(OpenResultLater(++mPassSerial));
}

engine::Routine UIManager::OpenResultLater(int serial) {
    co_await engine::WaitSeconds(kPassSeconds);
    // If pass 3 was ended early and pass 4 is already waiting, the routine of pass 3 finds a
    // different serial and leaves pass 4 to its own delay.
    if (serial == mPassSerial && mPassPending) FinishPass(true);
}

// Clearing the flag first lets a pass be paid once: a delayed routine that wakes afterwards finds
// nothing pending. The gold is added with or without the panel; without an app manager neither
// happens.
void UIManager::FinishPass(bool showPanel) {
    mPassPending = false;
    App::AppManager* app = App::AppManager::instance;
    if (!app) return;
    if (showPanel) {
        engine::Ref<UIManager> self(this);
        app->ShowCommonGameResult(
            mPassOutcome,
            [self] {
                if (UIManager* ui = self.Get()) ui->OnRestart();
            },
            [self] {
                if (UIManager* ui = self.Get()) ui->OnNextLevel();
            },
            "答案: " + mPassIdiom);
    }
    app->ChangeGold(mPassGold);
}

// Keeps the level and the grid's order; only the boxes are emptied.
void UIManager::OnRestart() {
    if (App::AppManager::instance) App::AppManager::instance->HideCommonGameResult();
    ClearResult();
}

void UIManager::OnNextLevel() {
    if (App::AppManager::instance) App::AppManager::instance->HideCommonGameResult();
    GameManager& rules = Rules();
    // NextLevel() stays on the last level, so an unchanged number means the end: at 134 it is
    // still 134 afterwards.
    const int before = rules.GetLevelNum();
    rules.NextLevel();
    if (rules.GetLevelNum() == before) {
        // There is no next level: the main menu says that every level is solved.
        InitMainMenu();
        return;
    }
    App::NativeHandler::CallNative("LevelNum", std::to_string(rules.GetLevelNum()));
    ClearResult();
    FillIdiomImage();
    FillIdioms();
}

// The price is taken first; if ChangeGold() returns false, neither sound nor text follows. Each
// call charges again, even on the same level.
void UIManager::onCastGoldHint() {
    App::AppManager* app = App::AppManager::instance;
    if (!app || !app->ChangeGold(-kHintPrice)) return;
    Play(HintClip);
    GameManager& rules = Rules();
    app->ShowConfirm(kHintTitle, HintText(rules.GetIdiomResult(), rules.GetLevelHint()));
}

void UIManager::onTestNext() {
    Rules().TestNextLevel();
    FillIdiomImage();
    FillIdioms();
}

// Skips boxes whose look InitResult() has not recorded yet, as when ClearResult() is called before
// any level is entered. Without a lit sprite the boxes keep their authored one.
void UIManager::SetBoxesLit(bool lit) {
    for (size_t i = 0; i < IdiomResults.size() && i < mBoxSprites.size(); ++i) {
        engine::Text* text = IdiomResults[i].Get();
        SceneObject* box = text ? text->Owner().Parent() : nullptr;
        auto* image = box ? box->GetComponent<engine::Image>() : nullptr;
        if (image) image->SetSprite(lit && BoxLitSprite ? BoxLitSprite : mBoxSprites[i]);
    }
}

// Walks up from the first box's text: text, box, row. Moving the row shifts its boxes together.
engine::RectTransform* UIManager::BoxRow() const {
    const engine::Text* text = IdiomResults.empty() ? nullptr : IdiomResults[0].Get();
    SceneObject* box = text ? text->Owner().Parent() : nullptr;
    SceneObject* row = box ? box->Parent() : nullptr;
    return row ? row->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Routine UIManager::Shake() {
    engine::RectTransform* row = BoxRow();
    if (!row) co_return;
    mShaking = true;
    engine::Ref<engine::RectTransform> ref(row);
    const engine::Vec2 rest = row->AnchoredPosition();
    const double start = GetTime().time;
    while (GetTime().time < mShakeUntil) {
        co_await engine::WaitFrames(1);
        engine::RectTransform* r = ref.Get();
        if (!r) break;
        const double t = GetTime().time - start;
        // With half of kShakeSeconds left the swing is 7 of its 14 units. Held at 0 or above
        // because the last frame may wake after the end time.
        const float fade = float(std::max(0.0, mShakeUntil - GetTime().time) / kShakeSeconds);
        r->SetAnchoredPosition({rest.x + 14.0f * fade * float(std::sin(t * 60.0)), rest.y});
    }
    if (engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition(rest);
    mShaking = false;
}

void UIManager::StartFly(SceneObject& button, size_t box) {
    engine::RectTransform* layer = FlyLayer.Get();
    engine::Text* target = box < IdiomResults.size() ? IdiomResults[box].Get() : nullptr;
    auto* from = button.GetComponent<engine::RectTransform>();
    SceneObject* boxObject = target ? target->Owner().Parent() : nullptr;
    auto* to = boxObject ? boxObject->GetComponent<engine::RectTransform>() : nullptr;
    // Checked before anything is created. When a part is missing the character just appears in its
    // box, because OnClickChr() has already written it there.
    if (!layer || !IdiomPrefab || !from || !to || box >= mFlying.size()) return;
    SceneObject* copy = engine::Instantiate(GetEngine(), *IdiomPrefab, &layer->Owner());
    auto* rect = copy ? copy->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        if (copy) GetScene().DestroyNow(copy);
        return;
    }
    copy->SetName("Fly");
    if (auto* face = copy->GetComponentInChildren<engine::Text>(true)) face->SetText(target->text);
    // Anchored at the layer's lower left, the origin ToLayer() measures from; the centred pivot
    // makes the positions below the copy's centre.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->SetSize({from->Size().x, from->Size().y});
    const engine::Vec2 a = ToLayer(*layer, from->CanvasRect().Center());
    const engine::Vec2 b = ToLayer(*layer, to->CanvasRect().Center());
    rect->SetAnchoredPosition(a);
    // The box shows its character when the copy lands.
    engine::Color hidden = mBoxTextColors.size() > box ? mBoxTextColors[box] : target->color;
    hidden.a = 0;
    target->color = hidden;
    // Counted per box, since a box can be emptied and filled again while an earlier copy is in the
    // air; the text reappears when the count falls to 0.
    ++mFlying[box];
    // Passes a handle, not the pointer, as the copy may be destroyed between frames.
    StartRoutine(Fly(copy->GetHandle(), a, b, box));
}

engine::Routine UIManager::Fly(engine::Handle copy, engine::Vec2 from, engine::Vec2 to,
                               size_t box) {
    const double start = GetTime().time;
    for (;;) {
        co_await engine::WaitFrames(1);
        auto* object = static_cast<SceneObject*>(engine::Object::Resolve(copy));
        auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        // Capped at 1, so a late frame lands on the target instead of beyond it. Halfway through
        // the time, k = 0.5 gives e = 0.75.
        const float k = std::min(1.0f, float((GetTime().time - start) / kFlySeconds));
        if (rect) {
            const float e = 1 - (1 - k) * (1 - k);  // eases out
            rect->SetAnchoredPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e});
        }
        // A vanished copy ends the loop as well, so the code below still shows the box's text.
        if (k >= 1 || !rect) break;
    }
    if (auto* object = static_cast<SceneObject*>(engine::Object::Resolve(copy)))
        GetScene().Destroy(object);
    // InitResult() may have zeroed the count in flight: it then drops to -1, is put back to 0, and
    // the text still gets its colour back.
    if (box < mFlying.size() && --mFlying[box] <= 0) {
        mFlying[box] = 0;
        if (engine::Text* text = IdiomResults[box].Get())
            text->color = box < mBoxTextColors.size() ? mBoxTextColors[box] : text->color;
    }
}

void UIManager::Play(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (App::AudioManager::instance) App::AudioManager::instance->PlaySound(clip);
}

void UIManager::Register() {
    engine::TypeRegistry::Global()
        .Add<UIManager>("RavedOdoDaded.UIManager")
        .Field("MainMenuRoot", &UIManager::MainMenuRoot)
        .Field("GameRoot", &UIManager::GameRoot)
        .Field("LevelInfo", &UIManager::LevelInfo)
        .Field("BonusInfo", &UIManager::BonusInfo)
        .Field("IdiomPrefab", &UIManager::IdiomPrefab)
        .Field("IdiomContainer", &UIManager::IdiomContainer)
        .Field("LevelNum", &UIManager::LevelNum)
        .Field("IdiomImage", &UIManager::IdiomImage)
        .Field("DiffInfo", &UIManager::DiffInfo)
        .Field("IdiomResults", &UIManager::IdiomResults)
        .Field("PlaceholderLabel", &UIManager::PlaceholderLabel)
        .Field("AllSolvedInfo", &UIManager::AllSolvedInfo)
        .Field("LevelSelectButton", &UIManager::LevelSelectButton)
        .Field("FlyLayer", &UIManager::FlyLayer)
        .Field("BoxLitSprite", &UIManager::BoxLitSprite)
        .Field("PickClip", &UIManager::PickClip)
        .Field("RemoveClip", &UIManager::RemoveClip)
        .Field("RightClip", &UIManager::RightClip)
        .Field("HintClip", &UIManager::HintClip)
        .Method("InitMainMenu", &UIManager::InitMainMenu)
        .Method("onClickStartGame", &UIManager::onClickStartGame)
        .Method("onSelectLevel", &UIManager::onSelectLevel)
        .Method("onCastGoldHint", &UIManager::onCastGoldHint)
        .Method("onTestNext", &UIManager::onTestNext)
        .Method("OnRestart", &UIManager::OnRestart)
        .Method("OnNextLevel", &UIManager::OnNextLevel)
        .Method("OnUserSelectLevel", &UIManager::OnUserSelectLevel)
        .Method("ClearResult", &UIManager::ClearResult);
}

}  // namespace RavedOdoDaded
