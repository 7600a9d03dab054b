#pragma once
// The privacy reader: the policy text in a scroll view, paged with "Prev" and "Next" (a fortieth
// of the scrollable range a press) and closed with "Close". The view glides towards the target a
// tenth of the gap each frame, so a drag by touch drifts back to where the buttons put it.
// Reopened, it continues where it was left. Its focus table is the TVFocusPanel beside it.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace App {

class TVPrivacy : public engine::Behaviour {
public:
    static constexpr float kPageStep = 0.025f;

    // The policy text, authored in the scene (through its string key); never written here.
    engine::Ref<engine::Text> mContent;
    engine::Ref<engine::ScrollView> mScroller;
    // Target vertical position: 1 top, 0 bottom.
    float mScrollY = 1;

    void OnNext();
    void OnPrev();
    void OnClose();

    void OnFrame() override;

    static void Register();
};

}  // namespace App
