/*
 * Runs a button's click handlers and keeps its graphic's tint in step with its state. Click checks
 * the interactable flag and hands over to Invoke, which calls the scene-bound methods by name and
 * then the run-time listeners. State changes made through the methods end in ApplyLook, which
 * picks the tint. The codec at the end reads and writes the bindings in scene files.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable = on;
    // Drops a press in progress, so the button does not come back looking pressed when it is made
    // interactable again.
    if (!on) mPressed = false;
    ApplyLook();
}

int Button::AddListener(std::function<void()> handler) {
    mListeners.push_back({mNextListener, std::move(handler)});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    return mNextListener++;
}

void Button::RemoveListener(int id) {
    std::erase_if(mListeners, [id](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() { mListeners.clear(); }

void Button::Click() {
    if (interactable) Invoke();
}

void Button::Invoke() {
    Ref<Button> self = this;
    // Copies: a handler may add or remove handlers, or destroy this button.
    const std::vector<ButtonBinding> bindings = onClick;
    for (const ButtonBinding& b : bindings) {
        SceneObject* target = b.target.Get();
        if (!target) continue;
        if (!CallMethod(*target, b.method, b.argument, b.component))
            Log::Error("button " + Owner().Path() + ": no " + b.component + "." + b.method +
                       " on " + target->Path());
    }
    if (!self) return;
    // Taken after the bound methods, so a listener they add runs in this same click; one added or
    // removed by a listener takes effect from the next.
    const std::vector<Listener> listeners = mListeners;
    for (const Listener& l : listeners) l.handler();
}

void Button::SetPressed(bool pressed) {
    mPressed = pressed && interactable;
    ApplyLook();
}

void Button::OnEnable() {
    // A press held when the button was disabled may never see its release, so it starts unpressed.
    mPressed = false;
    ApplyLook();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return Owner().GetComponent<Graphic>();
}

void Button::ApplyLook() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Disabled wins over pressed; white is the normal look.
    g->SetStateTint(!interactable ? disabledTint : mPressed ? pressedTint : Color{1, 1, 1, 1});
}

void FieldCodec<ButtonBinding>::Read(const Json& j, ButtonBinding& out, LoadContext& ctx) {
    if (!j.is_object()) throw LoadError("expected {\"target\", \"component\", \"method\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "argument")
            throw LoadError("unknown key '" + it.key() + "' in a click binding");
    if (!j.contains("target")) throw LoadError("a click binding needs a \"target\"");
    FieldCodec<Ref<SceneObject>>::Read(j["target"], out.target, ctx);
    if (!j.contains("component") || !j["component"].is_string() || !j.contains("method") ||
        !j["method"].is_string())
        throw LoadError("a click binding needs \"component\" and \"method\" names");
    out.component = j["component"].get<std::string>();
    out.method = j["method"].get<std::string>();
    // Checks only that the type has the method, so component types must be registered before
    // scenes load. Whether the target carries that component shows up in Invoke.
    const TypeInfo* type = TypeRegistry::Global().Find(out.component);
    if (!type) throw LoadError("unknown component type '" + out.component + "'");
    if (!type->FindMethod(out.method))
        throw LoadError(out.component + " has no method '" + out.method + "'");
    out.argument = j.contains("argument") ? j["argument"] : Json();
}

Json FieldCodec<ButtonBinding>::Write(const ButtonBinding& b) {
    Json j{{"target", FieldCodec<Ref<SceneObject>>::Write(b.target)},
           {"component", b.component},
           {"method", b.method}};
    // Left out when null, which Read restores as null, so the binding survives a round trip.
    if (!b.argument.is_null()) j["argument"] = b.argument;
    return j;
}

void Button::Dump(nlohmann::json& out) const {
    out["type"] = TypeName();
    out["interactable"] = interactable;
    out["enabled"] = IsEnabled();
}

}  // namespace engine
