#pragma once
// One tab of the level selector: a range of levels ("1~100") whose label is its own text and
// whose rectangle is as wide as that label and 80 canvas units high. The active tab's label is
// yellow (255, 235, 4), the others white. Clicking another tab shows its levels; clicking the
// active one does nothing.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace App {

class LevelSelector : public engine::Behaviour {
public:
    static constexpr float kHeight = 80;
    static constexpr engine::Color kActiveColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kIdleColor{1, 1, 1, 1};

    int mStart = 0;
    int mEnd = 0;
    bool mIsAct = false;

    // "start~end", the tab's label.
    static std::string Label(int start, int end);

    // Takes the range, shows its label and sizes the tab to it; returns the tab's width.
    float SetRange(int start, int end);
    // Becomes the active tab when `start` is its first level; returns whether it is.
    bool SetTabActive(int start);
    int GetStart() const { return mStart; }
    int GetEnd() const { return mEnd; }
    // The tab's button.
    void onClickSelect();

    static void Register();
};

}  // namespace App
