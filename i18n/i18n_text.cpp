#include "i18n/i18n_text.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "i18n/language_manager.h"

namespace App {

int i18n_Text::FittedFontSize(float maxWidth, int fontSize, float width) {
    if (!(width > maxWidth) || fontSize <= 0) return fontSize;
    // In double, so that an exact quotient such as 300 * 40 / 400 is not pushed up by rounding.
    return int(std::ceil(double(maxWidth) * fontSize / double(width)));
}

void i18n_Text::OnStart() {
    if (const auto* text = Owner().GetComponent<engine::Text>())
        mFontSize = int(std::lround(text->GetFontSize()));
    if (LanguageManager* manager = LanguageManager::instance)
        manager->AddListener(
            GetHandle(), [this] { ResetText(); }, true);
}

void i18n_Text::OnFrame() {
    if (mNeedResize) ResizeText();
}

void i18n_Text::OnDestroy() {
    if (LanguageManager* manager = LanguageManager::instance) manager->RemoveListeners(GetHandle());
}

void i18n_Text::SetKey(const std::string& key) {
    mKey = key;
    ResetText();
}

void i18n_Text::ResetText() {
    if (auto* text = Owner().GetComponent<engine::Text>()) {
        if (const LanguageManager* manager = LanguageManager::instance)
            text->SetText(manager->TransTextRef(mKey));
    }
    if (mMaxWidth > 0) mNeedResize = true;
}

void i18n_Text::ResizeText() {
    mNeedResize = false;
    auto* text = Owner().GetComponent<engine::Text>();
    if (!text || mFontSize <= 0) return;
    // Measured at the authored size: measuring at a size shrunk for an earlier text would grow a
    // text that is still too wide back to full size.
    text->SetFontSize(float(mFontSize));
    text->SetFontSize(float(FittedFontSize(mMaxWidth, mFontSize, text->PreferredWidth())));
}

void i18n_Text::Register() {
    // Starts after the language manager (-250), so that it finds `instance` on its first frame.
    engine::TypeRegistry::Global()
        .Add<i18n_Text>("App.i18n_Text")
        .RunOrder(100)
        .Field("mKey", &i18n_Text::mKey)
        .Field("mMaxWidth", &i18n_Text::mMaxWidth)
        .Field("mFontSize", &i18n_Text::mFontSize)
        .Field("mNeedResize", &i18n_Text::mNeedResize)
        .Method("SetKey", &i18n_Text::SetKey)
        .Method("ResetText", &i18n_Text::ResetText);
}

}  // namespace App
