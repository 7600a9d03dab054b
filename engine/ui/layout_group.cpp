/*
 * Keeps children placed by comparing the present state with a snapshot of the last placement and
 * arranging again when they differ. LayoutSystem calls Refresh on each registered layout every
 * frame; Refresh settles inner layouts, asks Changed, and calls Rebuild if needed. Rebuild
 * collects the children, lets the subclass arrange them, fits its own rectangle and then records
 * the snapshot that Changed reads. A busy flag stops layouts that reach each other from recursing.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Anchors measure y upwards, so 1 is the top edge.
constexpr Vec2 kTopLeft{0, 1};

// Same order as UIAlignment, whose values index this table.
constexpr std::array<const char*, 9> kAlignmentNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace

// The enum runs row by row in threes, so MiddleRight (5) gives column 2 and row 1, that is {1,
// 0.5}. Reordering the enum would break this.
Vec2 AlignmentFraction(UIAlignment a) {
    const int i = int(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

// --- LayoutGroup

void LayoutGroup::OnEnable() { GetEngine().GetSubsystem<LayoutSystem>().Add(this); }

void LayoutGroup::OnDisable() {
    // At shutdown the scene goes before the subsystems; never make one while leaving.
    if (auto* s = GetEngine().FindSubsystem<LayoutSystem>()) s->Remove(this);
}

// Caches a handle instead of a pointer, so a RectTransform that has gone is looked up afresh. When
// there is none the lookup repeats on each call.
RectTransform* LayoutGroup::OwnRect() {
    if (auto* rt = static_cast<RectTransform*>(Object::Resolve(mOwnRect))) return rt;
    RectTransform* rt = Owner().GetComponent<RectTransform>();
    mOwnRect = rt ? rt->GetHandle() : Handle{};
    return rt;
}

void LayoutGroup::Settings(SettingsKey& key) const {
    // Clears the slots no subclass writes. Changed passes an uninitialised key, and leftover
    // values there would look like a change.
    key.fill(0);
    key[0] = padding.left;
    key[1] = padding.right;
    key[2] = padding.top;
    key[3] = padding.bottom;
    key[4] = float(childAlignment);
    key[5] = fitContent ? 1.0f : 0.0f;
    key[6] = fitCrossAxis ? 1.0f : 0.0f;
    WriteSettings(key);
}

// An element takes precedence over a text. `out` is untouched when the result is false.
bool LayoutGroup::Preferred(const Item& item, Vec2& out) {
    if (item.element) {
        out = item.element->PreferredLayoutSize();
        return true;
    }
    if (item.text) {
        out = {item.text->PreferredWidth(), item.text->PreferredHeight()};
        return true;
    }
    return false;
}

// With both anchors on one point, sizeDelta is the size itself. The position is that of the pivot,
// with y negated because anchored positions grow upwards: a 100x40 child with a centred pivot and
// its corner at (10, 20) gets (60, -40).
void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    child.anchorMin = kTopLeft;
    child.anchorMax = kTopLeft;
    child.sizeDelta = size;
    child.SetAnchoredPosition({topLeft.x + child.pivot.x * size.x,
                               -(topLeft.y + (1.0f - child.pivot.y) * size.y)});
}

Vec2 LayoutGroup::SizeOf(RectTransform& child) {
    if (child.anchorMin != kTopLeft || child.anchorMax != kTopLeft) {
        // A stretched child keeps the size it had when it joins the layout.
        const Vec2 size = child.Size();
        // The size had to be read first, because moving the anchors changes what sizeDelta means.
        child.anchorMin = kTopLeft;
        child.anchorMax = kTopLeft;
        child.sizeDelta = size;
    }
    return child.sizeDelta;
}

// Compares sizes, pivots, anchors and preferred sizes but not positions, so a child moved by code
// stays there until something else causes a placement.
bool LayoutGroup::Changed() {
    RectTransform* own = OwnRect();
    if (!own) return false;
    if (!mPlaced) return true;
    if (own->Size() != mOwnSize) return true;
    SettingsKey key;
    Settings(key);
    if (key != mSettings) return true;
    const SceneObject& o = Owner();
    // Must come before the loop, which uses the snapshot's indices to fetch children.
    if (o.ChildCount() != mWatched.size()) return true;
    for (size_t i = 0; i < mWatched.size(); ++i) {
        const SceneObject& child = *o.Child(i);
        const Watch& w = mWatched[i];
        // Comparing handles slot by slot also catches reordered siblings and a child swapped for
        // another.
        if (child.GetHandle() != w.object) return true;
        const bool active = child.IsAlive() && child.ActiveSelf();
        if (active != w.active) return true;
        if (!active || !w.rect) continue;
        const auto* rt = static_cast<const RectTransform*>(Object::Resolve(w.rect));
        if (!rt) return true;
        if (rt->sizeDelta != w.sizeDelta || rt->pivot != w.pivot || rt->anchorMin != kTopLeft ||
            rt->anchorMax != kTopLeft)
            return true;
        if (w.element) {
            Vec2 preferred;
            // `sizer` holds raw pointers, so the handle has to prove the component still exists
            // before Preferred uses them.
            if (!Object::Resolve(w.element)) return true;
            if (Preferred(w.sizer, preferred) && preferred != w.preferred) return true;
        }
    }
    return false;
}

// Works from the children recorded in mWatched, so before the first placement it does nothing.
// Handles are resolved again because an inner layout may have been removed since.
void LayoutGroup::RefreshInnerLayouts() {
    for (const Watch& w : mWatched) {
        if (!w.active || !w.group) continue;
        auto* g = static_cast<LayoutGroup*>(Object::Resolve(w.group));
        if (g && g->IsEnabled()) g->Refresh();
    }
}

bool LayoutGroup::Refresh() {
    if (mBusy) return false;
    mBusy = true;
    // Runs before Changed so that an inner layout's new fitted size shows up as a changed child in
    // this same call.
    RefreshInnerLayouts();
    // Released before Rebuild, which returns at once while the flag is set.
    mBusy = false;
    if (!Changed()) return false;
    Rebuild();
    return true;
}

// Does nothing without a RectTransform or when re-entered from an inner layout.
void LayoutGroup::Rebuild() {
    RectTransform* own = OwnRect();
    if (mBusy || !own) return;
    mBusy = true;

    const SceneObject& o = Owner();
    mItems.clear();
    // One slot per child, placed or not, so that slot i always stands for child i in Changed.
    mWatched.resize(o.ChildCount());
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject& child = *o.Child(i);
        Watch& w = mWatched[i];
        // The slot may still describe a different child from the last placement.
        w = Watch{};
        w.object = child.GetHandle();
        w.active = child.IsAlive() && child.ActiveSelf();
        if (!w.active) continue;
        Item item;
        for (size_t c = 0; c < child.ComponentCount(); ++c) {
            Component* comp = child.ComponentAt(c);
            if (!comp->IsAlive()) continue;
            // The first live component of each kind wins. Rectangle and layout are tested ahead of
            // the `continue` below, so they are found even when they follow the element or text.
            if (auto* rt = dynamic_cast<RectTransform*>(comp); rt && !item.rect) item.rect = rt;
            if (auto* g = dynamic_cast<LayoutGroup*>(comp); g && !w.group) w.group = g->GetHandle();
            if (w.element) continue;
            if (auto* e = dynamic_cast<const LayoutElement*>(comp)) {
                item.element = e;
                w.element = comp->GetHandle();
            } else if (auto* t = dynamic_cast<const Text*>(comp)) {
                item.text = t;
                w.element = comp->GetHandle();
            }
        }
        // Stays watched but is not arranged, as there is no rectangle to place.
        if (!item.rect) continue;
        w.rect = item.rect->GetHandle();
        w.sizer = item;
        mItems.push_back(item);
    }

    // Inner layouts first: their fitted sizes are what this one places.
    RefreshInnerLayouts();
    const Vec2 size = own->Size();
    const Vec2 needed = Arrange(mItems, size);
    // `fitContent` follows the growing axis: for a grid with fixed columns it fits the height, and
    // `fitCrossAxis` the width.
    const bool fitY = GrowsVertically() ? fitContent : fitCrossAxis;
    const bool fitX = GrowsVertically() ? fitCrossAxis : fitContent;
    const Vec2 fitted{fitX ? needed.x : size.x, fitY ? needed.y : size.y};
    if (fitted != size) {
        own->SetSize(fitted);
        // Alignment inside the old size left slack that the fitted size no longer has.
        Arrange(mItems, fitted);
    }
    // Again, for the sizes this placement gave them (a stack's stretched width).
    RefreshInnerLayouts();

    // Recorded after fitting, so the layout's own resize does not count as a change next frame.
    mOwnSize = own->Size();
    Settings(mSettings);
    // A separate pass, because arranging and the inner layouts have only now settled the
    // children's sizes. Recording them earlier would make the next check see a difference and
    // place again.
    for (Watch& w : mWatched) {
        const auto* rt = static_cast<const RectTransform*>(Object::Resolve(w.rect));
        if (!rt) continue;
        w.sizeDelta = rt->sizeDelta;
        w.pivot = rt->pivot;
        // Asked again at the final size, since an element's preferred height may depend on its
        // width.
        if (w.element) Preferred(w.sizer, w.preferred);
    }
    mPlaced = true;
    mBusy = false;
}

// --- LayoutSystem

void LayoutSystem::AfterFrame(float) {
    // By index: a layout's placement never adds layouts, but stay safe if one does.
    for (size_t i = 0; i < mLayouts.size(); ++i) mLayouts[i]->Refresh();
}

// Adding a layout twice keeps one entry, so it is not checked twice a frame.
void LayoutSystem::Add(LayoutGroup* layout) {
    if (std::find(mLayouts.begin(), mLayouts.end(), layout) == mLayouts.end())
        mLayouts.push_back(layout);
}

// The list holds plain pointers, so a layout must leave it before it is destroyed. Removing one
// that is not listed does nothing.
void LayoutSystem::Remove(LayoutGroup* layout) { std::erase(mLayouts, layout); }

// --- Field codecs

void FieldCodec<Padding>::Read(const Json& j, Padding& out, LoadContext&) {
    // A single number sets all four sides; anything else goes through the four-number form.
    if (j.is_number()) {
        const float v = j.get<float>();
        out = {v, v, v, v};
        return;
    }
    float v[4] = {0, 0, 0, 0};
    detail::ReadFloats(j, v, 4, 4, "a number or [left, right, top, bottom]");
    out = {v[0], v[1], v[2], v[3]};
}

// Always writes the long form, so a padding read as 10 is written back as [10, 10, 10, 10].
Json FieldCodec<Padding>::Write(const Padding& p) {
    return Json::array({p.left, p.right, p.top, p.bottom});
}

void FieldCodec<UIAlignment>::Read(const Json& j, UIAlignment& out, LoadContext&) {
    detail::ReadEnumName(j, out, kAlignmentNames);
}

Json FieldCodec<UIAlignment>::Write(UIAlignment a) { return kAlignmentNames[size_t(a)]; }

}  // namespace engine
