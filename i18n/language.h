#pragma once
// The language selection panel. Its region buttons are bound in the scene to OnSelectRegion with
// their own region code as the argument; its close button to OnClose.

#include <string>

#include "engine/core/behaviour.h"

namespace App {

class Language : public engine::Behaviour {
public:
    // Makes `region` current through the language manager (when there is one), then closes.
    void OnSelectRegion(const std::string& region);
    // Deactivates the panel's own scene object.
    void OnClose();

    static void Register();
};

}  // namespace App
