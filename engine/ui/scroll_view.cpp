#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

constexpr int kX = 0;
constexpr int kY = 1;

float& At(Vec2& v, int axis) { return axis == kX ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == kX ? v.x : v.y; }

// How far content pulled `over` past an end moves: the same at first, ever less after, and
// never more than a window's length, so a long pull cannot lose the content.
float RubberBand(float over, float window) {
    if (window <= 0) return 0;
    return (1.0f - 1.0f / (over * 0.55f / window + 1.0f)) * window;
}

// A critically damped spring from `current` toward `target` taking about `smoothTime` seconds;
// it never overshoots the target, so content springing back stops exactly at the end.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Pulled-past distance below which a spring-back counts as done (canvas units).
constexpr float kSettled = 0.05f;
// Closer to an end than this counts as on it (canvas units).
constexpr float kAtEnd = 0.001f;
// Speeds below this stop coasting (units per second).
constexpr float kStopSpeed = 1.0f;

}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return Owner().GetComponent<RectTransform>();
}

void ScrollView::RefreshContentLayout() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (auto* layout = c->Owner().GetComponent<LayoutGroup>(); layout && layout->IsEnabled())
        layout->Refresh();
}

bool ScrollView::AxisRange(int axis, Range& out) const {
    const RectTransform* c = content.Get();
    const RectTransform* vp = Viewport();
    if (!c || !vp) return false;
    const UIRect view = vp->CanvasRect();
    const UIFrame frame = c->Frame();
    const UIRect rect = frame.OnCanvas();
    // Anchored positions are in the parent's units: the content's scale on the canvas without
    // its own local scale.
    const Vec3 own = c->Owner().LocalScale();
    const float ownScale = axis == kX ? own.x : own.y;
    float scale = ownScale != 0 ? At(frame.scale, axis) / ownScale : 1.0f;
    if (scale <= 0) scale = 1.0f;

    const float contentLen = axis == kX ? rect.w : rect.h;
    const float viewLen = axis == kX ? view.w : view.h;
    const float current = axis == kX ? rect.x : rect.y;
    float lo, hi;  // allowed left or bottom edge of the content, canvas units
    if (contentLen > viewLen) {
        lo = (axis == kX ? view.x : view.y) - (contentLen - viewLen);
        hi = axis == kX ? view.x : view.y;
    } else {
        // Too small to scroll: rest at the left edge, or with the top edge at the window's.
        lo = hi = axis == kX ? view.x : view.y + view.h - contentLen;
    }
    out.pos = At(c->AnchoredPosition(), axis);
    out.lo = out.pos + (lo - current) / scale;
    out.hi = out.pos + (hi - current) / scale;
    out.window = viewLen / scale;
    out.scale = scale;
    return true;
}

float ScrollView::Normalized(int axis) const {
    const float rest = axis == kX ? 0.0f : 1.0f;
    if (mPendingApply || !mCreated) return At(mPending, axis);
    Range r;
    if (!AxisRange(axis, r) || r.hi - r.lo < 0.001f) return rest;
    // Vertical: lo is the top shown (1). Horizontal: lo is the right edge shown (1).
    return std::clamp((r.hi - r.pos) / (r.hi - r.lo), 0.0f, 1.0f);
}

void ScrollView::SetNormalized(int axis, float value) {
    if (!(value >= 0.0f)) value = 0.0f;  // also NaN
    value = std::min(value, 1.0f);
    // Kept for the first frame's placement, so that it repeats rather than undoes this.
    At(mPending, axis) = value;
    if (!mCreated) return;
    RefreshContentLayout();
    Range r;
    if (!AxisRange(axis, r)) return;
    SetAxis(axis, r.hi - value * (r.hi - r.lo));
    At(mVelocity, axis) = 0;
    mRevealing = false;
    At(mLastPosition, axis) = At(content->AnchoredPosition(), axis);
}

float ScrollView::VerticalNormalizedPosition() const { return Normalized(kY); }
void ScrollView::SetVerticalNormalizedPosition(float v) { SetNormalized(kY, v); }
float ScrollView::HorizontalNormalizedPosition() const { return Normalized(kX); }
void ScrollView::SetHorizontalNormalizedPosition(float v) { SetNormalized(kX, v); }

void ScrollView::SetAxis(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 p = c->AnchoredPosition();
    if (At(p, axis) == value) return;
    At(p, axis) = value;
    c->SetAnchoredPosition(p);
}

void ScrollView::ScrollIntoView(const RectTransform& item, float margin) {
    RectTransform* c = content.Get();
    const RectTransform* vp = Viewport();
    if (!c || !vp) return;
    RefreshContentLayout();
    const UIRect view = vp->CanvasRect();
    const UIRect box = item.CanvasRect();
    Vec2 target = c->AnchoredPosition();
    bool moves = false;
    for (int axis = kX; axis <= kY; ++axis) {
        if (!(axis == kX ? horizontal : vertical)) continue;
        Range r;
        if (!AxisRange(axis, r)) continue;
        const float lo = axis == kX ? view.x : view.y;
        const float hi = lo + (axis == kX ? view.w : view.h);
        const float a = axis == kX ? box.x : box.y;
        const float b = a + (axis == kX ? box.w : box.h);
        const float raiseLow = lo + margin - a;   // > 0: the low edge lies outside
        const float raiseHigh = hi - margin - b;  // < 0: the high edge lies outside
        float shift = 0;
        if (axis == kY) {
            // The top (high) edge wins when the item is longer than the window.
            if (raiseHigh < 0) shift = raiseHigh;
            else if (raiseLow > 0) shift = std::min(raiseLow, raiseHigh);
        } else {
            if (raiseLow > 0) shift = raiseLow;
            else if (raiseHigh < 0) shift = std::max(raiseHigh, raiseLow);
        }
        const float to = std::clamp(r.pos + shift / r.scale, r.lo, r.hi);
        At(target, axis) = to;
        if (std::fabs(to - r.pos) * r.scale > kAtEnd) moves = true;
    }
    if (!moves) return;
    mRevealTarget = target;
    mRevealing = true;
    mVelocity = {};
}

void ScrollView::OnCreate() {
    mCreated = true;
    mPendingApply = true;
}

void ScrollView::OnDisable() {
    mDragging = false;
    mRevealing = false;
    mReleased = false;
    mVelocity = {};
}

void ScrollView::OnFrame() {
    RectTransform* c = content.Get();
    if (!c) return;
    RefreshContentLayout();
    if (mPendingApply) {
        mPendingApply = false;
        if (horizontal) SetNormalized(kX, mPending.x);
        if (vertical) SetNormalized(kY, mPending.y);
        mLastPosition = c->AnchoredPosition();
        return;
    }
    const float dt = GetTime().unscaledDeltaTime;
    bool revealed = true;
    for (int axis = kX; axis <= kY; ++axis) {
        float& v = At(mVelocity, axis);
        if (!(axis == kX ? horizontal : vertical)) {
            v = 0;
            continue;
        }
        Range r;
        if (!AxisRange(axis, r)) continue;
        if (mDragging || mReleased) {
            // The finger moves the content; measure its speed for the coast after release,
            // half new and half old per 1/60 s so a pause before lifting leaves little speed.
            if (dt > 0) {
                const float instant = (r.pos - At(mLastPosition, axis)) / dt;
                v = Lerp(v, instant, 1.0f - std::pow(0.5f, dt * 60.0f));
            }
            continue;
        }
        float p = r.pos;
        if (mRevealing) {
            // Kept inside the range, which may have changed since the glide began.
            const float to = std::clamp(At(mRevealTarget, axis), r.lo, r.hi);
            p = SmoothDamp(p, to, v, kRevealTime, dt);
            if (std::fabs(p - to) * r.scale < kSettled) {
                p = to;
                v = 0;
            } else {
                revealed = false;
            }
            SetAxis(axis, p);
            continue;
        }
        const float end = std::clamp(p, r.lo, r.hi);
        // The range comes from rectangles on the canvas, so content resting on an end may read
        // a hair outside it; that is not a pull to spring back from.
        if (std::fabs(p - end) * r.scale > kAtEnd) {
            if (elastic) {
                p = SmoothDamp(p, end, v, elasticity, dt);
                if (std::fabs(p - end) * r.scale < kSettled) {
                    p = end;
                    v = 0;
                }
            } else {
                p = end;
                v = 0;
            }
        } else if (inertia && v != 0) {
            v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::fabs(v) < kStopSpeed) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
        SetAxis(axis, p);
    }
    if (revealed) mRevealing = false;
    mReleased = false;
    mLastPosition = c->AnchoredPosition();
}

void ScrollView::FollowFinger(Vec2 screen) {
    RectTransform* c = content.Get();
    const Canvas* canvas = c ? c->GetCanvas() : nullptr;
    if (!canvas) return;
    const Vec2 moved = canvas->ScreenToCanvas(screen) - mDragStartPointer;
    for (int axis = kX; axis <= kY; ++axis) {
        if (!(axis == kX ? horizontal : vertical)) continue;
        Range r;
        if (!AxisRange(axis, r)) continue;
        float target = At(mDragStartContent, axis) + At(moved, axis) / r.scale;
        if (elastic) {
            if (target > r.hi) target = r.hi + RubberBand(target - r.hi, r.window);
            if (target < r.lo) target = r.lo - RubberBand(r.lo - target, r.window);
        } else {
            target = std::clamp(target, r.lo, r.hi);
        }
        SetAxis(axis, target);
    }
}

void ScrollView::OnBeginDrag(Vec2 screen) {
    RectTransform* c = content.Get();
    const Canvas* canvas = c ? c->GetCanvas() : nullptr;
    if (!canvas || !IsActiveAndEnabled()) return;
    mDragging = true;
    mReleased = false;
    mRevealing = false;
    mVelocity = {};
    mDragStartPointer = canvas->ScreenToCanvas(screen);
    mDragStartContent = c->AnchoredPosition();
    mLastPosition = mDragStartContent;
}

void ScrollView::OnDrag(Vec2 screen, Vec2) {
    // Placed from where the drag began rather than by summed deltas, so the content stays
    // exactly under the finger.
    if (mDragging) FollowFinger(screen);
}

void ScrollView::OnEndDrag(Vec2 screen) {
    if (!mDragging) return;
    // The release may arrive without a last move: its position still counts.
    FollowFinger(screen);
    mDragging = false;
    mReleased = true;
}

}  // namespace engine
