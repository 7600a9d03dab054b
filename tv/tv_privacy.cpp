/*
 * Scrolls a text view smoothly: the buttons only move the target mScrollY, and OnFrame carries the
 * view towards it.
 */
#include "tv/tv_privacy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace App {

void TVPrivacy::OnNext() {
    // The top is 1, so going forward subtracts; the clamp stops at the bottom, 0.
    mScrollY = std::max(mScrollY - kPageStep, 0.0f);
}

void TVPrivacy::OnPrev() {
    mScrollY = std::min(mScrollY + kPageStep, 1.0f);
}

void TVPrivacy::OnClose() {
    Owner().SetActive(false);
}

void TVPrivacy::OnFrame() {
    engine::ScrollView* view = mScroller.Get();
    if (!view) return;
    const float p = view->VerticalNormalizedPosition();
    if (p == mScrollY) return;
    // The last sliver is closed at once: a tenth of it would never quite arrive in floats.
    const float gap = mScrollY - p;
    // After one OnNext from the top the gap is -0.025, so the view goes to 0.9975, then 0.99525,
    // slowing as it nears 0.975.
    view->SetVerticalNormalizedPosition(std::fabs(gap) < 1e-4f ? mScrollY : p + gap / 10);
}

void TVPrivacy::Register() {
    engine::TypeRegistry::Global()
        .Add<TVPrivacy>("App.TVPrivacy")
        .Field("mContent", &TVPrivacy::mContent)
        .Field("mScroller", &TVPrivacy::mScroller)
        .Field("mScrollY", &TVPrivacy::mScrollY)
        .Method("OnNext", &TVPrivacy::OnNext)
        .Method("OnPrev", &TVPrivacy::OnPrev)
        .Method("OnClose", &TVPrivacy::OnClose);
}

}  // namespace App
