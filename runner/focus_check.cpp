/*
 * Fails once a wrong focus count has lasted more than mGrace consecutive frames; a right one
 * restarts the count.
 */
#include "runner/focus_check.h"

namespace runner {

bool FocusCheck::Observe(int focused, const std::string& where, std::string& error) {
    if (focused < 0 || focused == 1) {
        mWrongFor = 0;
        return true;
    }
    // With mGrace 3, three wrong frames pass and the fourth fails.
    if (++mWrongFor <= mGrace) return true;
    error = "focus: " + std::to_string(focused) + " focused items for " + std::to_string(mWrongFor) +
            " frames while a focus table is current (" + where + "); there must be exactly one";
    return false;
}

}  // namespace runner
