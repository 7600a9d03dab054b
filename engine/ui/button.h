#pragma once
// A pressable UI element. A click is a press and a release on the same button while it is
// interactable. Handlers are added at run time (AddListener) or bound in scene files to a method
// by name, with an optional argument:
//   "onClick": [{"target": {"$ref": "/Managers"}, "component": "App.AppManager",
//                "method": "JumpToDashboard"}, ...]
// When not interactable the button's graphic is greyed (its visible disabled state).

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/field_codecs.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine {

class SceneObject;

struct ButtonBinding {
    Ref<SceneObject> target;
    std::string component;  // registered type name
    std::string method;
    nlohmann::json argument;  // null: none
};

class Button : public Behaviour {
public:
    bool interactable = true;
    // The graphic tinted for the pressed and disabled looks; the first Graphic on this object
    // when not set.
    Ref<Graphic> targetGraphic;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.55f};
    std::vector<ButtonBinding> onClick;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool on);

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> handler);
    void RemoveListener(int id);
    void RemoveAllListeners();

    // Runs the click when interactable (Invoke); otherwise does nothing.
    void Click();
    // Runs the bound methods in order, then the run-time handlers, whatever the interactable
    // flag (the remote's confirm on the focused button). A binding whose target is gone is
    // skipped; one whose component or method is missing is an error line. The run-time handlers
    // are skipped when a bound method destroyed this button.
    void Invoke();
    // Pressed look while a finger is down on it.
    void SetPressed(bool pressed);

    void OnEnable() override;
    void Dump(nlohmann::json& out) const override;

private:
    void ApplyLook();
    Graphic* TargetGraphic() const;

    struct Listener {
        int id;
        std::function<void()> handler;
    };
    std::vector<Listener> mListeners;
    int mNextListener = 1;
    bool mPressed = false;
};

// {"target": {"$ref": ...}, "component": "Type.Name", "method": "Name", "argument": value}; the
// type must have the method, so a misspelt binding is a load error rather than a dead button.
template <>
struct FieldCodec<ButtonBinding> {
    static void Read(const Json& j, ButtonBinding& out, LoadContext& ctx);
    static Json Write(const ButtonBinding& b);
};

}  // namespace engine
