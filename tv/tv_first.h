#pragma once
// The first-run consent panel: agree (remembered under "TVFirst" as 2, so the panel never comes
// back), quit the app, or open the privacy reader. Its buttons are bound to the three methods in
// the scene; its focus table is the TVFocusPanel beside it, which comes off the stack when the
// panel hides. Shown by AppManager::TryShowTVFirst.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace App {

class TVFirst : public engine::Behaviour {
public:
    static inline const char* kStoredKey = "TVFirst";
    static constexpr int kAgreed = 2;

    // The privacy reader.
    engine::Ref<engine::SceneObject> mTVPrivacy;

    // Stores and flushes the consent, then hides the panel.
    void OnAgree();
    // Ends the app; nothing is stored, so the panel shows again on the next start.
    void OnQuit();
    // Opens the reader over the panel.
    void onPrivacy();

    static void Register();
};

}  // namespace App
