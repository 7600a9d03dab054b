#pragma once
// The ping-pong cup toy: the player drags the ball up from the bottom of the view and flings it
// at a cup (Mini::DragGame; only a dynamic body is grabbed, any other kind ends the touch's step
// before a joint is made). The release line (Line) drops the ball from the finger, the cup's
// mouth (PreTrigger) squeezes its picture and the cup's bottom (Trigger) counts the throw by
// calling NextCup 1.2 s after the ball lands.
//
// NextCup, unless a count happened less than kResetLock seconds ago: the score (mCupIndex) goes
// up by one and shows in mScore, the ball is stopped (velocity only: its spin is kept) and put
// back at kBallStart with its picture at its normal scale, and the cup moves to the next place.
// Places and world rotations come from mCupPositionList and mCupRotationList in turn (0, 1, 2,
// 3, 4, 0, ...): top centre, top right tilted 15 degrees, top left tilted -15, low right, low
// left. The score starts at 0 each time the toy opens and is not stored.
//
// The camera is fitted to the screen's shape so that at least mViewSize (world units, centred on
// the camera) is in view; the side walls and the ceiling move onto the visible edges and the
// background grows to cover the view, so the ball can never be flung out of sight. The score
// moves to suit the shape (mScoreAnchorTall, mScoreAnchorWide).

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "games/mini/drag/drag_game.h"

namespace MiniPingPongCup {

class Game : public Mini::DragGame {
public:
    // Set on the toy's first frame (cleared when it goes): the toy Trigger reports to.
    static Game* instance;

    static constexpr float kResetLock = 0.5f;  // seconds after a count before the next may count
    static constexpr engine::Vec3 kBallStart{0, -3.5f, 0};
    static constexpr engine::Vec3 kBallScale{1.666f, 1.666f, 1.666f};
    static constexpr float kWallHalfThickness = 0.5f;

    // The release line (Line does the work; kept for the scene).
    engine::Ref<engine::SceneObject> mLine;
    // The cup, placed by ResetCup; positions are local to its parent.
    engine::Ref<engine::SceneObject> mCup;
    // The ball: a body, a Ball, and its picture as first child.
    engine::Ref<engine::SceneObject> mBall;
    // Shows the score.
    engine::Ref<engine::Text> mScore;
    // Throws scored so far; also selects the cup place.
    int mCupIndex = 0;
    std::vector<engine::Vec3> mCupPositionList{{0, 3.64f, 0},
                                               {2.12f, 3.64f, 0},
                                               {-2.12f, 3.64f, 0},
                                               {2.27f, 0.15f, 0},
                                               {-2.27f, 0.15f, 0}};
    // Euler angles in degrees, world.
    std::vector<engine::Vec3> mCupRotationList{
        {0, 0, 0}, {0, 0, 15}, {0, 0, -15}, {0, 0, 0}, {0, 0, 0}};
    // A new throw may be counted.
    bool mResetEnable = true;

    // Played when a throw counts, and a burst of confetti from the cup it landed in (both may be
    // empty).
    engine::Ref<engine::AudioSource> mScoreSound;
    engine::Ref<engine::ParticleEmitter> mScoreBurst;
    // World width and height that stay in view in every screen shape (0 leaves the camera).
    engine::Vec2 mViewSize{7.5f, 11.6f};
    // Static colliders whose inner faces are put on the view's left, right and top edges; each is
    // 2 * kWallHalfThickness thick across its edge. The floor is the table, which does not move.
    engine::Ref<engine::SceneObject> mWallLeft;
    engine::Ref<engine::SceneObject> mWallRight;
    engine::Ref<engine::SceneObject> mWallTop;
    // Scaled up (never down) around its own position to cover the visible area.
    engine::Ref<engine::SpriteRenderer> mBackground;
    // Where the score's rectangle is anchored (canvas fractions, y up): on tall screens above
    // the cups, between the shell's top-bar groups; on wide ones beside the cups, where the top
    // centre would cover the highest cup.
    engine::Vec2 mScoreAnchorTall{0.5f, 1};
    engine::Vec2 mScoreAnchorWide{0.17f, 0.62f};

    // Puts the cup at place mCupIndex modulo the number of places (nothing without places).
    void ResetCup();
    // Counts a throw (see above). Public: Trigger calls it.
    void NextCup();
    // Ends the lock after a count (the target of a delayed call).
    void ReviveResetEnable();

    // Half the visible width and height of an orthographic camera that shows at least `view` on
    // a screen of `aspect` (width / height); the view's own halves for a bad aspect, (0, 0) for a
    // bad view.
    static engine::Vec2 VisibleHalfSize(engine::Vec2 view, float aspect);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();

protected:
    Hit Accept(engine::Collider2D& hit, engine::Body2D& body) override;

private:
    void FitView();
    float mFittedAspect = 0;
    float mBackgroundGrow = 1;
};

}  // namespace MiniPingPongCup
