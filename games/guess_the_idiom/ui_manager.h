#pragma once
// The idiom game's screens: the main menu and the playing screen of the game's template, loaded
// by the shell under "GameContainer". Turns clicks into calls on the rules (GameManager) and uses
// the shell's shared panels through App::AppManager::instance: the level selector, the result
// panel with the gold, and the message box.
//
// Every field is set on the template's objects. IdiomResults holds exactly the four answer-box
// texts in answer order, each directly inside its box object; IdiomPrefab is a character face
// (a UI text somewhere inside, no button), instantiated under IdiomContainer, whose grid lays the
// buttons out 8 columns of 4, filled column by column, as the focus table expects.
//
// Feel, all started by clicks and never holding input back: a picked character flies from its
// button into its box (a copy of its face, kFlySeconds); a wrong full answer shakes the boxes
// (kShakeSeconds); a right one lights them, and the result panel opens kPassSeconds later. The
// level is recorded at once; the reward is paid when the panel opens, or when the player leaves
// the screen before that, so a solved level is always paid exactly once.
//
// Main thread only; needs the shell for the panels and gold (without it those steps do nothing).

#include <memory>
#include <string>
#include <vector>

#include "app/save_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace RavedOdoDaded {

class UIManager : public engine::Behaviour {
public:
    // What a hint costs, in gold.
    static constexpr int kHintPrice = 50;
    // Gold per difficulty number (1, 2 or 3) for a solved level.
    static constexpr int kGoldPerDifficulty = 10;
    static constexpr float kFlySeconds = 0.25f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kPassSeconds = 0.3f;
    static inline const std::string kHintTitle = "答案提示";

    engine::Ref<engine::SceneObject> MainMenuRoot;
    engine::Ref<engine::SceneObject> GameRoot;
    engine::Ref<engine::Text> LevelInfo;
    engine::Ref<engine::Text> BonusInfo;
    std::shared_ptr<engine::Template> IdiomPrefab;
    engine::Ref<engine::SceneObject> IdiomContainer;
    engine::Ref<engine::Text> LevelNum;
    engine::Ref<engine::Image> IdiomImage;
    engine::Ref<engine::Text> DiffInfo;
    std::vector<engine::Ref<engine::Text>> IdiomResults;
    // Optional. The label on the placeholder card, shown while the level has no picture (the
    // card is IdiomImage's authored sprite); the main menu's all-solved badge; the layer the
    // flying copies move in (full size over the playing screen); the boxes' lit sprite; the
    // level-selection button, hidden on TV, whose remote cannot reach the selector.
    engine::Ref<engine::Text> PlaceholderLabel;
    engine::Ref<engine::SceneObject> AllSolvedInfo;
    engine::Ref<engine::SceneObject> LevelSelectButton;
    engine::Ref<engine::RectTransform> FlyLayer;
    std::shared_ptr<engine::Sprite> BoxLitSprite;
    // Optional sounds, played through the shell's sound switch: a character put into a box, one
    // taken back out, a right answer (as the boxes light), a hint bought.
    std::shared_ptr<engine::AudioClip> PickClip;
    std::shared_ptr<engine::AudioClip> RemoveClip;
    std::shared_ptr<engine::AudioClip> RightClip;
    std::shared_ptr<engine::AudioClip> HintClip;

    // The main-menu texts: "<color=yellow>N</color>/134" and the bonuses "/6" (count / 20).
    static std::string LevelInfoText(int levelNumMax, int levelCount);
    static std::string BonusInfoText(int bonus, int levelCount);
    // "第12关".
    static std::string LevelLabel(int levelNum);
    // "首字: 一\n尾字: 断\n\n" + hint, for the idiom's characters (UTF-8, four of them).
    static std::string HintText(const std::string& idiom, const std::string& hint);

    // Buttons of the template.
    void InitMainMenu();
    void onClickStartGame();
    void onSelectLevel();
    void onCastGoldHint();
    void onTestNext();
    void OnRestart();
    // Callbacks handed to the shell's panels.
    void OnUserSelectLevel(int levelNum);
    void OnNextLevel();

    // Steps, public for the buttons they are bound to and for tests.
    void ShowGameFocus();
    void InitResult();
    void ClearResult();
    void FillIdiomImage();
    void FillIdioms();
    void OnClickChr(const std::string& text);
    void CheckPass();
    // The four box texts in box order ("" for an empty box).
    std::vector<std::string> ResultTexts() const;
    // True between a right answer and the result panel opening.
    bool PassPending() const { return mPassPending; }

    void OnCreate() override;
    // The first frame: the main menu, then the TV consent when it is due.
    void OnStart() override;

    static void Register();

private:
    // Opens the result panel and pays for the level passed last, once.
    void FinishPass(bool showPanel);
    // Shows the playing screen for the current level with empty boxes and a new grid.
    void EnterLevel();
    void SetBoxesLit(bool lit);
    void StartFly(engine::SceneObject& button, size_t box);
    engine::Routine Fly(engine::Handle copy, engine::Vec2 from, engine::Vec2 to, size_t box);
    engine::Routine Shake();
    engine::Routine OpenResultLater(int serial);
    engine::RectTransform* BoxRow() const;
    void Play(const std::shared_ptr<engine::AudioClip>& clip) const;

    std::shared_ptr<engine::Sprite> mCardSprite;
    std::vector<std::shared_ptr<engine::Sprite>> mBoxSprites;
    std::vector<engine::Color> mBoxTextColors;
    std::vector<int> mFlying;  // flights under way per box
    App::LevelOutcome mPassOutcome;
    std::string mPassIdiom;
    int mPassGold = 0;
    int mPassSerial = 0;
    bool mPassPending = false;
    double mShakeUntil = 0;
    bool mShaking = false;
    engine::Vec2 mBoxRowRest;
};

}  // namespace RavedOdoDaded
