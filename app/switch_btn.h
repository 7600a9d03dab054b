#pragma once
// An on/off switch: its button flips the value, its animator shows it ("SwitchBtnOn" slides the
// ball right and lights the track, "SwitchBtnOff" the reverse), and the owner is told the new
// value through its callback. Setting the value from code shows it without calling back.

#include <functional>

#include "engine/core/behaviour.h"

namespace App {

class SwitchBtn : public engine::Behaviour {
public:
    using callback = std::function<void(bool)>;

    bool mOn = false;
    callback mCB;

    // Shows `on` without calling back.
    void SetValue(bool on);
    void SetCallback(callback cb) { mCB = std::move(cb); }
    // The switch's button: flips, shows and calls back.
    void SwitchValue();
    // Plays the clip of the current value on this object's animator.
    void ResetBall();

    void OnStart() override;

    static void Register();
};

}  // namespace App
