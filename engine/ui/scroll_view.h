#pragma once
// A scrolling window onto content larger than itself (a long text, a grid of level buttons).
//
// Objects: the scroll view's object holds this component and a RectTransform; `viewport` is the
// visible window (this object's RectTransform when not set) and should carry a RectMask and a
// raycast-target graphic, so content is clipped and a drag anywhere in the window scrolls;
// `content` is the moving rectangle, usually a child of the viewport, often sized by a layout
// with fitContent.
//
// The player drags the content (the UI system hands the gesture over once the finger has moved
// past its threshold, so a drag that starts on a button scrolls and does not click). While
// dragged the content follows the finger exactly inside its range and is pulled ever more
// weakly past an end; released, it keeps the speed it had and slows down (`decelerationRate`:
// the fraction of speed left after one second), and content past an end springs back to it
// without overshooting (`elasticity` is the spring's smoothing time: at the default 0.1 s a
// pull is over 85% undone after 0.2 s and over 97% after 0.3 s). Real time is used, so a
// paused game still scrolls.
//
// Normalized positions run 0..1 over the content's range: vertical 1 = top shown, 0 = bottom
// shown; horizontal 0 = left edge shown, 1 = right edge shown. Content no larger than the window
// does not scroll; it rests with its top (and left) edge at the window's, and reads 1
// (horizontal 0). A new scroll view shows the top left: it places its content there at its first
// frame unless code or the scene file set a position before. Setting a position (clamped to
// 0..1) stops any coasting on that axis; it places the content's own layout first, so it is
// right even just after code added items.
//
// Positions and speeds are in the content's parent's units (canvas units unless scaled).

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace engine {

class RectTransform;

class ScrollView : public Behaviour, public UIDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Past an end: true springs back; false stops the content at the end.
    bool elastic = true;
    // Seconds a spring-back takes to mostly settle.
    float elasticity = 0.1f;
    // Coast after release.
    bool inertia = true;
    float decelerationRate = 0.135f;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    // Content speed in units per second (after a release it decays toward 0).
    Vec2 Velocity() const { return mVelocity; }
    void StopMovement() {
        mVelocity = {};
        mRevealing = false;
    }
    // Glides the content (about kRevealTime seconds, eased, never past an end) until `item`, a
    // rectangle inside the content, lies in the window with `margin` canvas units to spare; when
    // the item is longer than the window, its top (or left) edge is shown. Nothing moves when it
    // already lies there. A drag, a set position or StopMovement ends the glide. For a focus
    // moved by the remote.
    void ScrollIntoView(const RectTransform& item, float margin = 0);
    // Gliding toward an item.
    bool IsRevealing() const { return mRevealing; }
    static constexpr float kRevealTime = 0.12f;
    bool IsDragging() const { return mDragging; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    void OnBeginDrag(Vec2 screen) override;
    void OnDrag(Vec2 screen, Vec2 delta) override;
    void OnEndDrag(Vec2 screen) override;

private:
    // The content's allowed anchored positions along one axis, lo..hi (lo == hi when it does not
    // scroll); `pos` is where it is; `window` is the viewport's length in the same units;
    // `scale` is canvas units per such unit.
    struct Range {
        float lo = 0, hi = 0, pos = 0, window = 0, scale = 1;
    };
    bool AxisRange(int axis, Range& out) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    RectTransform* Viewport() const;
    void RefreshContentLayout();
    void FollowFinger(Vec2 screen);
    void SetAxis(int axis, float value);

    Vec2 mVelocity;
    Vec2 mLastPosition;      // content's anchored position at the last frame
    Vec2 mDragStartContent;  // content's anchored position when the drag began
    Vec2 mDragStartPointer;  // the finger then, in canvas units
    Vec2 mPending{0, 1};     // normalized position to apply at the first frame
    bool mPendingApply = false;  // not yet applied
    bool mCreated = false;
    bool mDragging = false;
    bool mReleased = false;  // the drag ended this frame: its last motion still counts
    bool mRevealing = false;  // gliding toward mRevealTarget
    Vec2 mRevealTarget;       // content's anchored position that shows the item
};

}  // namespace engine
