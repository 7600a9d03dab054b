#pragma once
// A localised label: shows the text of mKey in the current region in the engine Text on the same
// object, follows region changes through the language manager, and shrinks its font when the text
// is wider than mMaxWidth.
//
// First frame: mFontSize := the Text's font size; if LanguageManager::instance exists then, the
// label registers ResetText as a listener (owned by this behaviour, removed in OnDestroy) and
// shows its text at once; without a manager it neither translates nor listens.
//
// The resize runs once per ResetText, in the next frame: the width w is measured at the authored
// size mFontSize (so a text shrunk before is judged afresh), and the font size becomes
// ceil(mMaxWidth * mFontSize / w) when w > mMaxWidth, else mFontSize. Rounding up can leave the
// text a little wider than mMaxWidth. Units are canvas units. Main thread only.

#include <string>

#include "engine/core/behaviour.h"

namespace App {

class i18n_Text : public engine::Behaviour {
public:
    // The key to show; "" shows "".
    std::string mKey;
    // The widest the text may be, in canvas units; 0 never resizes.
    float mMaxWidth = 0;
    // The Text's font size as authored, read on the first frame.
    int mFontSize = 0;
    // A resize is pending for the next frame.
    bool mNeedResize = false;

    // mKey := key, then ResetText.
    void SetKey(const std::string& key);
    // Puts the text of mKey into the Text (when there are a Text and a manager), then asks for a
    // resize when mMaxWidth > 0.
    void ResetText();
    // Fits the font size to mMaxWidth (see above) and clears mNeedResize.
    void ResizeText();

    // The font size for a text `width` wide at `fontSize` that may be `maxWidth` wide.
    static int FittedFontSize(float maxWidth, int fontSize, float width);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();
};

}  // namespace App
