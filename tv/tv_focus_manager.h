#pragma once
// Remote-control navigation: the focus stack of the screen and the panels over it, arrow keys
// moving the focus, the confirm key clicking the focused button, and a highlight that glides to
// the focused item and takes its size.
//
// Active only on TV builds (GamesData::isTV()). Elsewhere the highlight is hidden, pushes and
// replaces change nothing and the keys are not read here; pops lower the index in every mode.
//
// Ten slots (0 to 9) form a stack whose top is mIndex. A screen writes its own table into the
// current slot by ReplaceFocusData (slot 0 while no panel is open); each panel pushes its table
// when shown and pops it when closed. Pushes and replaces land 0.1 s after the call, in the order
// they were made; a pop takes effect at once. A pop only lowers the index, so the table below
// keeps the item it had and the player returns to the button that opened the panel.
// While a push or replace is on its way the confirm key clicks nothing: a quick second press
// would open the screen's button under the panel that is opening.
//
// `instance` is set on the first frame and cleared when the manager is destroyed. Main thread
// only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "tv/focus.h"

namespace App {

// Names one push or replace in flight, so that a panel closed before it landed can call it off.
using FocusTicket = uint64_t;

class TVFocusManager : public engine::Behaviour {
public:
    static TVFocusManager* instance;
    static constexpr int kSlots = 10;
    // Units per second the highlight travels.
    static constexpr float kGlideSpeed = 3000;

    // The highlight's rectangle; shown and hidden through its object's active flag.
    engine::Ref<engine::RectTransform> mTVFocus;
    std::array<std::optional<Focus>, kSlots> mFocusList;
    // The top of the stack; below 0 there is no current focus.
    int mIndex = 0;
    // How much larger than the focused item the highlight is, in width and in height.
    float mFocusMargin = 30;

    // The table goes into the next slot 0.1 s from now. A push past slot 9 (or from an index
    // below -1) is refused then with an error line; the stack stays as it was.
    FocusTicket PushFocusData(FocusTable data, std::string basepath);
    FocusTicket PushFocusData(std::shared_ptr<const FocusTable> data, std::string basepath);
    // The table takes the current slot's place 0.1 s from now (refused while the index is below
    // 0).
    FocusTicket ReplaceFocusData(FocusTable data, std::string basepath);
    FocusTicket ReplaceFocusData(std::shared_ptr<const FocusTable> data, std::string basepath);
    // Lowers the index by one, at once, in every mode.
    void PopFocusData();
    // Calls off a push or replace that has not landed yet; false when it already has (or was
    // refused or called off before).
    bool CancelFocusData(FocusTicket ticket);
    // What a closing panel does with the ticket of its push: calls it off if it has not landed,
    // pops it if it landed, and nothing if it was refused (or outside TV mode). So a panel closed
    // within the 0.1 s leaves the stack as it found it.
    void EndFocusData(FocusTicket ticket);

    // The focus in slot mIndex, or nullptr when the index is below 0 or the slot is empty.
    Focus* GetFocus();
    // In TV mode, one step of the current focus (1 up, 2 down, 3 left, 4 right).
    void MoveTVFocus(int ori);
    // The full path of the focused item, "" when nothing is focused (for dumps and tests).
    std::string FocusedPath() const;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();

private:
    engine::Routine AddFocusData(std::shared_ptr<const FocusTable> data, std::string basepath,
                                 bool replace, FocusTicket ticket);
    FocusTicket StartAdd(std::shared_ptr<const FocusTable> data, std::string basepath,
                         bool replace);
    void HandleKeys(Focus& focus);
    void Glide(const engine::RectTransform& item);
    void SetHighlightSize(const engine::RectTransform& item);
    void ShowHighlight(bool on);

    std::vector<FocusTicket> mPending;  // in flight, in the order they were made
    std::vector<FocusTicket> mLanded;   // pushes on the stack whose panel has not closed
    FocusTicket mNextTicket = 1;
};

}  // namespace App
