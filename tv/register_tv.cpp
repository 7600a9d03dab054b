/*
 * Calls the static Register of each TV type in turn, the focus manager's first.
 */
#include "tv/register_tv.h"

#include "tv/tv_first.h"
#include "tv/tv_focus_manager.h"
#include "tv/tv_focus_panel.h"
#include "tv/tv_privacy.h"

namespace App {

void RegisterTVTypes() {
    TVFocusManager::Register();
    TVFocusPanel::Register();
    TVFirst::Register();
    TVPrivacy::Register();
}

}  // namespace App
