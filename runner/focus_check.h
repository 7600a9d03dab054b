#pragma once
// The soak's focus check on TV: whenever a focus table is current, exactly one item has the
// remote's focus. A push lands 0.1 s after its panel shows, so a screen change may briefly leave
// none; a count other than one fails only when it lasts longer than the grace.

#include <string>

namespace runner {

class FocusCheck {
public:
    // graceFrames: how many frames in a row a wrong count may last.
    explicit FocusCheck(int graceFrames) : mGrace(graceFrames) {}

    // One frame's count of focused items (-1: no table current). False with `error` set (one
    // line, naming `where`) when the count has been wrong for longer than the grace.
    bool Observe(int focused, const std::string& where, std::string& error);

private:
    int mGrace;
    int mWrongFor = 0;
};

}  // namespace runner
