#pragma once
// A screen's or panel's focus table, declared as data on its object in a scene or template file:
//
//   {"type": "App.TVFocusPanel", "mBasePath": "/Canvas/TVFirst/Panel/",
//    "mTable": [["Agree", "T2", "", "Quit", ""], ["Quit", "T2", "", "", "Agree"], ...]}
//
// A panel (mReplace false) pushes its table each time its object is shown and takes it off the
// stack when hidden, however it is hidden. A screen (mReplace true) writes its table as the base
// of the stack when shown; hiding it leaves the table for the next screen to replace.
// A broken table is one error line naming the object, and the object takes no focus.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "tv/focus_table.h"
#include "tv/tv_focus_manager.h"

namespace App {

class TVFocusPanel : public engine::Behaviour {
public:
    // Rows of five names: item, up, down, left, right.
    std::vector<std::vector<std::string>> mTable;
    std::string mBasePath;
    bool mReplace = false;

    // The table as the focus stack takes it; nullptr when the data is broken.
    std::shared_ptr<const FocusTable> Table();
    // Replaces the table, for items made at run time (a list's tiles). While the object is shown
    // the new table takes the old one's place on the stack at once (as a fresh push or replace),
    // so the focus starts again at its first item.
    void SetTable(const FocusTable& table);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    static void Register();

private:
    void Hand();

    std::shared_ptr<const FocusTable> mBuilt;
    bool mChecked = false;
    bool mWaiting = false;  // shown before the manager was there
    FocusTicket mTicket = 0;
};

}  // namespace App
