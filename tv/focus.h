#pragma once
// One focus table on the focus stack, with the item that has the focus in it.
//
// A plain class: it holds no scene object, and looks items up in the scene each time (only
// active objects are found), so a hidden panel's buttons cannot take the focus.

#include <memory>
#include <string>

#include "tv/focus_table.h"

namespace engine {
class Scene;
class RectTransform;
class Button;
}  // namespace engine

namespace App {

class Focus {
public:
    // The current item starts as the table's first item. `data` is shared, never changed.
    Focus(engine::Scene& scene, std::shared_ptr<const FocusTable> data, std::string basepath);

    std::shared_ptr<const FocusTable> mData;
    std::string mBasePath;
    // The cell text of the focused item (not its full path); changed only by MoveFocus.
    std::string mCurr;

    // The full path of `path0` ("" stands for mCurr): names beginning with "/" as they are,
    // others after the base path.
    std::string GetCurrFull(const std::string& path0) const;
    // The focused item's rectangle or button, when its object is active; nullptr otherwise.
    engine::RectTransform* GetCurrGUI() const;
    engine::Button* GetCurrButton() const;
    // One step in direction ori (1 up, 2 down, 3 left, 4 right); see NextFocusItem.
    void MoveFocus(int ori);

private:
    engine::RectTransform* FindGUI(const std::string& cell) const;
    engine::Scene* mScene;
};

}  // namespace App
