/*
 * Computes where a UI element lies from its anchors, pivot, sizeDelta and its object's local
 * position and scale. Nothing is cached: sizes and frames are worked out on each call by walking
 * up the parents, so they follow any change above. ChildFrame is the single step from parent to
 * child, and Frame repeats it from the canvas down.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const { return Owner().LocalPosition().XY(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 old = Owner().LocalPosition();
    // Depth is carried over, since only x and y belong to the layout.
    Owner().SetLocalPosition({p.x, p.y, old.z});
}

Vec2 RectTransform::ParentSize() const {
    // Ancestors with neither component are skipped. The size is the local one, before the
    // ancestor's own scale.
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) {
            const UIFrame f = rt->Frame();
            return {f.local.w, f.local.h};
        }
        if (auto* c = p->GetComponent<Canvas>()) {
            const UIRect r = c->Rect();
            return {r.w, r.h};
        }
    }
    // With no parent rectangle the anchors add nothing, and Size() equals sizeDelta.
    return {0, 0};
}

Vec2 RectTransform::Size() const {
    const Vec2 parent = ParentSize();
    // A parent 400 wide, anchors 0.25 to 0.75 and sizeDelta 20 give 400 * 0.5 + 20 = 220.
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    const Vec2 parent = ParentSize();
    // Inverse of Size(): asking for 220 in that parent stores 220 - 200 = 20.
    sizeDelta = {size.x - parent.x * (anchorMax.x - anchorMin.x),
                 size.y - parent.y * (anchorMax.y - anchorMin.y)};
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const RectTransform& child) {
    const UIRect& p = parent.local;
    const Vec2 size{p.w * (child.anchorMax.x - child.anchorMin.x) + child.sizeDelta.x,
                    p.h * (child.anchorMax.y - child.anchorMin.y) + child.sizeDelta.y};
    const Vec2 anchored = child.AnchoredPosition();
    // The pivot's place in the parent's local coordinates. With p.x = -200, p.w = 400, anchors
    // 0.25 to 0.75, pivot 0.5 and anchored 10: -200 + 400 * 0.5 + 10 = 10.
    const Vec2 pivotLocal{
        p.x + p.w * Lerp(child.anchorMin.x, child.anchorMax.x, child.pivot.x) + anchored.x,
        p.y + p.h * Lerp(child.anchorMin.y, child.anchorMax.y, child.pivot.y) + anchored.y};
    const Vec3 s = child.Owner().LocalScale();
    UIFrame f;
    // Only the parent's scale moves the origin; the child's own enters below, so scaling leaves
    // its pivot in place.
    f.origin = {parent.origin.x + parent.scale.x * pivotLocal.x,
                parent.origin.y + parent.scale.y * pivotLocal.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.local = {-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y};
    return f;
}

Canvas* RectTransform::GetCanvas() const {
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

UIFrame RectTransform::Frame() const {
    // Collect the chain of rectangles up to the canvas, then compose them downwards.
    const RectTransform* chain[64];
    int n = 0;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &Owner(); o && n < 64; o = o->Parent()) {
        // Tested before RectTransform, so a rectangle on the canvas's own object stays out of the
        // chain.
        if (auto* c = o->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        if (auto* rt = o->GetComponent<RectTransform>()) chain[n++] = rt;
    }
    UIFrame f;
    // Without a canvas the root stays zero-sized at scale 1.
    if (canvas) {
        const UIRect r = canvas->Rect();
        f.local = {0, 0, r.w, r.h};
    }
    // The chain runs from this element upwards, so the outermost rectangle comes first here.
    for (int i = n - 1; i >= 0; --i) f = ChildFrame(f, *chain[i]);
    return f;
}

void RectTransform::Dump(nlohmann::json& out) const {
    const Vec2 size = Size();
    const Vec2 pos = AnchoredPosition();
    out["type"] = TypeName();
    out["size"] = {size.x, size.y};
    out["position"] = {pos.x, pos.y};
    out["anchorMin"] = {anchorMin.x, anchorMin.y};
    out["anchorMax"] = {anchorMax.x, anchorMax.y};
    out["pivot"] = {pivot.x, pivot.y};
}

}  // namespace engine
