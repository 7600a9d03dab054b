#pragma once
// The steel-ball toy: a tray of balls seen from above that the finger picks up and flings
// (Mini::DragGame, any collider with a body can be grabbed). On its first frame it fills the
// tray: rows of 6, 5, 6, 5 and 6 slots, each slot left empty when the shared random source
// (App::Utils) draws above 0.9, every ball an instance of mBallPrefab under mBallContainer.
//
// The camera is fitted to the screen's shape so that the mViewSize rectangle (world units,
// centred on the camera) is always in view: the tray's walls then keep every ball on screen.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "games/mini/drag/drag_game.h"

namespace MiniSteelBall {

class Game : public Mini::DragGame {
public:
    static constexpr int kRows = 5;
    static constexpr int kSlots = 28;          // 6 + 5 + 6 + 5 + 6
    static constexpr float kSlotStep = 1.16f;  // between balls of a row
    static constexpr float kRowStep = 1.06f;   // between rows
    // A draw above this leaves its slot empty.
    static constexpr float kEmptyAbove = 0.9f;

    // One steel ball: a rigid body, a collider and a Ball.
    std::shared_ptr<engine::Template> mBallPrefab;
    // The balls' parent; their positions are local to it.
    engine::Ref<engine::SceneObject> mBallContainer;
    // World width and height that stay visible whatever the screen's shape (0 leaves the camera).
    engine::Vec2 mViewSize{9.4f, 11.8f};

    // Slots in row `row` (0 to 4): 6 in even rows, 5 in odd ones.
    static int RowLength(int row);
    // The local position of slot `slot` of row `row` under mBallContainer.
    static engine::Vec3 SlotPosition(int row, int slot);
    // The orthographic size (half height) that shows `view` on a screen of `aspect` (w / h).
    static float FitSize(engine::Vec2 view, float aspect);

    // Lays out the balls (see above). Without a template or a container nothing is made; without
    // the shared random source every slot is filled.
    void FillBalls();

    void OnStart() override;
    void OnFrame() override;

    static void Register();

private:
    void FitCamera();
    float mFittedAspect = 0;
};

}  // namespace MiniSteelBall
