/*
 * Keeps a stack of focus tables with mIndex as its top, and draws a highlight over the focused
 * item. A push or replace starts a routine that waits before filling a slot. Its ticket sits in
 * mPending meanwhile, and a push then moves it to mLanded, so a closing panel can end its table at
 * either stage. On each frame the top slot is read, keys are handled, the slot is read again, and
 * the highlight is moved and sized.
 */
#include "tv/tv_focus_manager.h"

#include <algorithm>

#include "app/games_data.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace App {

TVFocusManager* TVFocusManager::instance = nullptr;

namespace {

// The arrow of a direction: a key, or the d-pad of pads 1 to 3.
bool DirectionPressed(const engine::Input& in, engine::Key key, engine::PadButton pad) {
    if (in.KeyPressed(key)) return true;
    for (int p = 1; p <= 3; ++p)
        if (in.PadButtonPressed(p, pad)) return true;
    return false;
}

// Canvas units per local unit of the highlight's parent.
engine::Vec2 ParentScale(const engine::RectTransform& rt) {
    const engine::UIFrame f = rt.Frame();
    const engine::Vec3 own = rt.Owner().LocalScale();
    // Dividing the object's own scale out of its frame scale leaves the parent's: a frame scale of
    // 3 with an own scale of 1.5 gives 2.
    const engine::Vec2 s{own.x != 0 ? f.scale.x / own.x : 1, own.y != 0 ? f.scale.y / own.y : 1};
    // Callers divide by this result, so a zero scale is replaced by 1.
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

}  // namespace

FocusTicket TVFocusManager::PushFocusData(FocusTable data, std::string basepath) {
    return PushFocusData(std::make_shared<const FocusTable>(std::move(data)), std::move(basepath));
}

FocusTicket TVFocusManager::PushFocusData(std::shared_ptr<const FocusTable> data,
                                          std::string basepath) {
    return StartAdd(std::move(data), std::move(basepath), false);
}

FocusTicket TVFocusManager::ReplaceFocusData(FocusTable data, std::string basepath) {
    return ReplaceFocusData(std::make_shared<const FocusTable>(std::move(data)),
                            std::move(basepath));
}

FocusTicket TVFocusManager::ReplaceFocusData(std::shared_ptr<const FocusTable> data,
                                             std::string basepath) {
    return StartAdd(std::move(data), std::move(basepath), true);
}

void TVFocusManager::PopFocusData() {
    // Only the index drops; the old Focus stays in its slot until a later table overwrites it.
    // Below 0, GetFocus returns nullptr.
    --mIndex;
}

bool TVFocusManager::CancelFocusData(FocusTicket ticket) {
    // Removing the ticket is the whole cancellation: the routine still wakes, finds its ticket
    // gone and ends. The routine claims its own ticket through this same call.
    return std::erase(mPending, ticket) > 0;
}

void TVFocusManager::EndFocusData(FocusTicket ticket) {
    // A pending table holds no slot yet, so popping here would remove the table of another panel.
    if (CancelFocusData(ticket)) return;
    // The pop takes whatever is on top, so tables must end in the reverse order of landing. Ending
    // the same ticket twice pops once, because the first call erased it.
    if (std::erase(mLanded, ticket) > 0) PopFocusData();
}

FocusTicket TVFocusManager::StartAdd(std::shared_ptr<const FocusTable> data, std::string basepath,
                                     bool replace) {
    const FocusTicket ticket = mNextTicket++;
    // The ticket has to be listed before the routine looks for it, since a missing ticket counts
    // as cancelled.
    mPending.push_back(ticket);
    StartRoutine(AddFocusData(std::move(data), std::move(basepath), replace, ticket));
    return ticket;
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// its frame must own them across the wait.
engine::Routine TVFocusManager::AddFocusData(std::shared_ptr<const FocusTable> data,
                                             std::string basepath, bool replace,
                                             FocusTicket ticket) {
    co_await engine::WaitSeconds(0.1f);
    if (!CancelFocusData(ticket)) co_return;  // called off by its panel
    // The ticket has already left mPending, so a table dropped here no longer blocks Confirm. It
    // never reaches mLanded either, so EndFocusData pops nothing for it.
    if (!QuovaApp::GamesData::isTV() || !data || data->empty()) co_return;
    // Worked out after the wait, so pushes and pops made meanwhile count. With mIndex at -1 a push
    // fills slot 0, while a replace gets slot -1 and is refused.
    const int slot = replace ? mIndex : mIndex + 1;
    if (slot < 0 || slot >= kSlots) {
        engine::Log::Error(std::string(replace ? "ReplaceFocusData" : "PushFocusData") + ": slot " +
                           std::to_string(slot) +
                           " is outside the focus stack (0 to 9); the table for " + basepath +
                           (replace ? " needs a pushed panel below it popped first"
                                    : " needs a panel closed first") +
                           "; the stack stays as it was");
        co_return;
    }
    mIndex = slot;
    // A replacement takes over an occupied level instead of adding one, so its ticket is not
    // recorded and ending it pops nothing.
    if (!replace) mLanded.push_back(ticket);
    mFocusList[size_t(slot)].emplace(GetScene(), std::move(data), std::move(basepath));
    // When the item is not found the table still keeps its slot, and OnFrame hides the highlight
    // until the lookup succeeds.
    if (engine::RectTransform* item = mFocusList[size_t(slot)]->GetCurrGUI()) {
        SetHighlightSize(*item);
    } else {
        engine::Log::Error("ReplaceFocusData no gui!");
    }
}

Focus* TVFocusManager::GetFocus() {
    // Pops can take mIndex below 0, and it is also a registered field, so the range is checked
    // before the array is read.
    if (mIndex < 0 || mIndex >= kSlots) return nullptr;
    std::optional<Focus>& slot = mFocusList[size_t(mIndex)];
    return slot ? &*slot : nullptr;
}

void TVFocusManager::MoveTVFocus(int ori) {
    if (!QuovaApp::GamesData::isTV()) return;
    if (Focus* f = GetFocus()) f->MoveFocus(ori);
}

std::string TVFocusManager::FocusedPath() const {
    if (mIndex < 0 || mIndex >= kSlots || !mFocusList[size_t(mIndex)]) return "";
    return mFocusList[size_t(mIndex)]->GetCurrFull("");
}

void TVFocusManager::OnStart() {
    instance = this;
}

void TVFocusManager::OnDestroy() {
    // If another manager has started since, instance points to that one and must be left alone.
    if (instance == this) instance = nullptr;
}

void TVFocusManager::ShowHighlight(bool on) {
    engine::RectTransform* hl = mTVFocus.Get();
    // SetActive is called only on a change, although OnFrame asks for a state every frame.
    if (hl && hl->Owner().ActiveSelf() != on) hl->Owner().SetActive(on);
}

void TVFocusManager::OnFrame() {
    Focus* focus = QuovaApp::GamesData::isTV() ? GetFocus() : nullptr;
    // Returning here also skips HandleKeys, so keys do nothing while the focused item cannot be
    // found.
    if (!focus || !focus->GetCurrGUI()) {
        ShowHighlight(false);
        return;
    }
    ShowHighlight(true);
    HandleKeys(*focus);
    // The click may have opened or closed a panel.
    focus = GetFocus();
    engine::RectTransform* item = focus ? focus->GetCurrGUI() : nullptr;
    if (!item) return;
    Glide(*item);
    SetHighlightSize(*item);
}

void TVFocusManager::HandleKeys(Focus& focus) {
    using engine::Key;
    using engine::PadButton;
    const engine::Input& in = GetInput();
    // One action is taken per frame, and Confirm wins over an arrow pressed at the same time.
    if (in.ConfirmPressed()) {
        // The remote clicks even a button that a finger could not. Not while a panel's table is
        // on its way: the button below would open a screen under the panel, whose table would
        // then land in the panel's slot and be popped with it.
        if (!mPending.empty()) return;
        if (engine::Button* b = focus.GetCurrButton()) b->Invoke();
    } else if (DirectionPressed(in, Key::Up, PadButton::DpadUp)) {
        MoveTVFocus(kFocusUp);
    } else if (DirectionPressed(in, Key::Down, PadButton::DpadDown)) {
        MoveTVFocus(kFocusDown);
    } else if (DirectionPressed(in, Key::Left, PadButton::DpadLeft)) {
        MoveTVFocus(kFocusLeft);
    } else if (DirectionPressed(in, Key::Right, PadButton::DpadRight)) {
        MoveTVFocus(kFocusRight);
    }
}

void TVFocusManager::Glide(const engine::RectTransform& item) {
    engine::RectTransform* hl = mTVFocus.Get();
    if (!hl) return;
    const engine::Vec2 target = item.CanvasRect().Center();
    const engine::Vec2 gap = target - hl->CanvasRect().Center();
    const float dist = gap.Length();
    const float step = GetTime().deltaTime * kGlideSpeed;
    // With a gap of 50 and a step of 20 the highlight covers 0.4 of the gap. Once the gap fits in
    // the step it is closed exactly, which prevents overshoot and a division by zero when dist is
    // 0.
    const engine::Vec2 move = dist <= step ? gap : gap * (step / dist);
    const engine::Vec2 scale = ParentScale(*hl);
    // The move is in canvas units but the anchored position is in the parent's: 20 units under a
    // parent scale of 2 add 10.
    hl->SetAnchoredPosition(hl->AnchoredPosition() +
                            engine::Vec2{move.x / scale.x, move.y / scale.y});
}

void TVFocusManager::SetHighlightSize(const engine::RectTransform& item) {
    engine::RectTransform* hl = mTVFocus.Get();
    if (!hl) return;
    const engine::UIRect r = item.CanvasRect();
    const engine::Vec2 scale = ParentScale(*hl);
    // The margin is a total for both sides, added before scaling: width 200, margin 20 and scale 2
    // give 110.
    hl->SetSize({(r.w + mFocusMargin) / scale.x, (r.h + mFocusMargin) / scale.y});
}

// Of the stack operations only PopFocusData is registered by name; pushes and replaces are made
// from code, which receives the ticket.
void TVFocusManager::Register() {
    // After the save, language and audio managers; before the app manager and the screens.
    engine::TypeRegistry::Global()
        .Add<TVFocusManager>("App.TVFocusManager")
        .RunOrder(-100)
        .Field("mTVFocus", &TVFocusManager::mTVFocus)
        .Field("mIndex", &TVFocusManager::mIndex)
        .Field("mFocusMargin", &TVFocusManager::mFocusMargin)
        .ReadOnly("focused", &TVFocusManager::FocusedPath)
        .Method("PopFocusData", &TVFocusManager::PopFocusData);
}

}  // namespace App
