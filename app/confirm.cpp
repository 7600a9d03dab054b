#include "app/confirm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/ui/canvas.h"

namespace App {

void Confirm::SetTitle(const std::string& title) {
    if (engine::Text* t = mTitle.Get()) t->SetText(title);
}

void Confirm::SetDesc(const std::string& desc) {
    engine::Text* text = mDesc.Get();
    if (!text) return;
    if (mAuthoredFontSize <= 0) mAuthoredFontSize = text->GetFontSize();
    text->SetText(desc);
    text->SetFontSize(mAuthoredFontSize);
    engine::RectTransform* panel = mPanel.Get();
    if (!panel) return;
    float h = text->PreferredHeight();
    // The tallest box the screen holds; a longer text gets a smaller font instead.
    const engine::Canvas* canvas = panel->GetCanvas();
    const float room = canvas ? canvas->Rect().h - 2 * kScreenMargin - kChrome : h;
    while (h > room && text->GetFontSize() > kMinFontSize) {
        const float scaled = std::floor(text->GetFontSize() * std::sqrt(room / h));
        text->SetFontSize(std::max(kMinFontSize, std::min(scaled, text->GetFontSize() - 1)));
        h = text->PreferredHeight();
    }
    panel->SetSize({panel->Size().x, std::min(h, std::max(room, 0.0f)) + kChrome});
}

void Confirm::TriggerCloseCB() {
    // Taken out first: the callback may open the box again with a new one.
    callback cb = std::move(mCloseCB);
    mCloseCB = nullptr;
    if (cb) cb();
}

void Confirm::Register() {
    engine::TypeRegistry::Global()
        .Add<Confirm>("App.Confirm")
        .Field("mPanel", &Confirm::mPanel)
        .Field("mTitle", &Confirm::mTitle)
        .Field("mDesc", &Confirm::mDesc);
}

}  // namespace App
