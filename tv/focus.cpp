/*
 * Keeps the focused item of one table as cell text and turns it into a scene object on each query.
 * A move asks NextFocusItem for the next cell and passes FindGUI as the reachability test, so a
 * cell without a RectTransform is refused. The scene is held as a bare pointer and must outlive
 * the Focus.
 */
#include "tv/focus.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace App {

Focus::Focus(engine::Scene& scene, std::shared_ptr<const FocusTable> data, std::string basepath)
    : mData(std::move(data)), mBasePath(std::move(basepath)), mScene(&scene) {
    // A null or empty table leaves mCurr empty, and the getters then return nullptr.
    if (mData && !mData->empty()) mCurr = (*mData)[0][0];
}

std::string Focus::GetCurrFull(const std::string& path0) const {
    const std::string& name = path0.empty() ? mCurr : path0;
    if (!name.empty() && name[0] == '/') return name;
    return mBasePath + name;
}

engine::RectTransform* Focus::FindGUI(const std::string& cell) const {
    engine::SceneObject* o = mScene->Find(GetCurrFull(cell));
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* Focus::GetCurrGUI() const {
    // Without this check an empty mCurr would resolve to the bare base path and look up that
    // object instead.
    return mCurr.empty() ? nullptr : FindGUI("");
}

engine::Button* Focus::GetCurrButton() const {
    if (mCurr.empty()) return nullptr;
    engine::SceneObject* o = mScene->Find(GetCurrFull(""));
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

void Focus::MoveFocus(int ori) {
    if (!mData) return;
    const std::string* next = NextFocusItem(
        *mData, mCurr, ori, [this](const std::string& cell) { return FindGUI(cell) != nullptr; });
    if (next) mCurr = *next;
}

}  // namespace App
